#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Carries an element's drawing to the canvas. State only.
class CanvasRenderer : public Component {
public:
    CanvasRenderer() { ExcludeFromFramePasses(); }
    CanvasRenderer(const CanvasRenderer&) = default;

    // Nothing is drawn for a mesh that is fully transparent.
    bool cullTransparentMesh = false;

    // "cullTransparentMesh".
    void LoadFields(const nlohmann::json& fields) override;
};

}  // namespace engine
