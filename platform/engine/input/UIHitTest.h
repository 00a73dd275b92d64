#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;

// Which interface elements lie under a screen point. Screen-space canvases of the loaded scenes
// are searched (world-space canvases are drawn by a camera and are not hit here): a root canvas's
// own origin is the screen's centre, and an element's screen rectangle is its rectangle carried
// through the transforms up to the canvas. An element is hit when it is an active, enabled
// graphic that catches touches (raycastTarget), no canvas group above it stops touches, the
// point lies in its rectangle and no raycast filter of its object lets the touch through there
// (RaycastFilter). Main thread only.
class UIHitTest {
public:
    // The hit elements, topmost first: a higher canvas sorting order first, then the element
    // drawn later (further down the tree, later sibling).
    static std::vector<std::shared_ptr<Graphic>> RaycastAll(const Vector2& screenPoint);
    static std::shared_ptr<Graphic> Topmost(const Vector2& screenPoint);
    // The topmost element at the point among those drawn over the whole tree of `under`: the trees
    // of the later siblings of it and of each of its ancestors up to its root canvas, and the
    // screen-space canvases on the scenes' top objects that draw after that root canvas. Nested
    // canvases sorted above it from earlier trees are not asked. It visits only those trees, never
    // the whole scene, so it is cheap enough to ask every frame. None when nothing lies over it
    // there, or when `under` is on no screen-space canvas.
    static std::shared_ptr<Graphic> TopmostAbove(const GameObject& under, const Vector2& screenPoint);
    // The axis-aligned screen rectangle (pixels, from the bottom left) of an element under a
    // screen-space canvas; none when it is under none.
    static std::optional<Rect> ScreenRect(const RectTransform& rect);
    // A screen point carried into world space on the plane of the screen-space canvas above an
    // object (the world space its 2-D colliders use); none when it is under none.
    static std::optional<Vector3> ScreenToWorld(const GameObject& under, const Vector2& screenPoint);
};

}  // namespace engine
