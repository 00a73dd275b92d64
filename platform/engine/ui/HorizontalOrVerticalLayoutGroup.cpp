#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::LoadFields(const nlohmann::json& fields) {
    LayoutGroup::LoadFields(fields);
    UIFields::Read(fields, "spacing", spacing);
    UIFields::Read(fields, "childControlWidth", childControlWidth);
    UIFields::Read(fields, "childControlHeight", childControlHeight);
    UIFields::Read(fields, "childForceExpandWidth", childForceExpandWidth);
    UIFields::Read(fields, "childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
