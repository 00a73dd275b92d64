/*
 * Reads the single culling flag from the fields; the class does nothing else.
 */
#include "platform/engine/ui/CanvasRenderer.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

void CanvasRenderer::LoadFields(const nlohmann::json& fields) {
    UIFields::Read(fields, "cullTransparentMesh", cullTransparentMesh);
}

}  // namespace engine
