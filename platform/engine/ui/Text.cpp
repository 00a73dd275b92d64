#include "platform/engine/ui/Text.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void Text::LoadFields(const nlohmann::json& fields) {
    Graphic::LoadFields(fields);
    UIFields::Read(fields, "text", text_);
    UIFields::Read(fields, "fontSize", fontSize_, 1, 1000);
    UIFields::Read(fields, "richText", richText_);
}

}  // namespace engine
