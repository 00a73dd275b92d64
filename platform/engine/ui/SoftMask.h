#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

// A mask with soft edges drawn from the element's own graphic: what lies below it shows through
// where the mask graphic is opaque. State only; the renderer's records read it. A mask below
// another mask is part of it unless it ignores its parent.
class SoftMask : public Component {
public:
    SoftMask() { ExcludeFromFramePasses(); }
    SoftMask(const SoftMask&) = default;

    // The mask's own graphic is drawn as well.
    bool showMaskGraphic = true;
    // Renders at 1 / 2^downSampling of the screen's resolution (0..3).
    std::int32_t downSampling = 0;
    // Takes no part in the mask of its parent.
    bool ignoreParent = false;
    // Part of the mask of the nearest masking parent.
    bool partOfParent = false;

    // "showMaskGraphic", "downSampling", "ignoreParent", "partOfParent".
    void LoadFields(const nlohmann::json& fields) override;
};

}  // namespace engine
