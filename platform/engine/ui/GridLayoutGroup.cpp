#include "platform/engine/ui/GridLayoutGroup.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void GridLayoutGroup::LoadFields(const nlohmann::json& fields) {
    LayoutGroup::LoadFields(fields);
    UIFields::Read(fields, "cellSize", cellSize);
    UIFields::Read(fields, "spacing", spacing);
    UIFields::Read(fields, "startCorner", startCorner, 0, 3);
    UIFields::Read(fields, "startAxis", startAxis, 0, 1);
    auto c = static_cast<std::int32_t>(constraint);
    UIFields::Read(fields, "constraint", c, 0, 2);
    constraint = static_cast<Constraint>(c);
    UIFields::Read(fields, "constraintCount", constraintCount, 1);
}

}  // namespace engine
