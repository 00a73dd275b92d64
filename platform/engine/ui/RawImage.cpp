/*
 * Loads the shared graphic fields first, then the texture name and its UV rectangle.
 */
#include "platform/engine/ui/RawImage.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void RawImage::LoadFields(const nlohmann::json& fields) {
    Graphic::LoadFields(fields);
    UIFields::Read(fields, "texture", texture_);
    UIFields::Read(fields, "uvRect", uvRect_);
}

}  // namespace engine
