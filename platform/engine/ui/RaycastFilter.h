#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// Decides, for the graphics of its object, at which screen points they catch touches: a layer that
// covers the screen may let a touch through to what lies beneath (a guide's dark layer over the
// control it points at). The hit test asks every enabled filter of a hit graphic's object; the
// graphic is hit only where each of them answers true. Main thread only.
class RaycastFilter : public Component {
public:
    RaycastFilter() { ExcludeFromFramePasses(); }
    RaycastFilter(const RaycastFilter&) = default;

    // Whether the object's graphics catch a touch at the screen point (pixels, from the bottom left).
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const = 0;
    // Where it lets touches through on purpose (a screen rectangle, pixels from the bottom left):
    // the control beneath that a player is meant to reach. None: nowhere in particular.
    virtual std::optional<Rect> Opening() const { return std::nullopt; }
};

}  // namespace engine
