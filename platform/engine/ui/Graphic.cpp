/*
 * Reads the colour and the touch flag; the material is not read from fields.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void Graphic::LoadFields(const nlohmann::json& fields) {
    UIFields::Read(fields, "color", color_);
    UIFields::Read(fields, "raycastTarget", raycastTarget_);
}

}  // namespace engine
