#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/LayoutChanges.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// The size of an interface element beside its transform: anchors (0..1 of the parent's rectangle),
// the pivot (0..1 on each axis, the point of the element that sits at its local position) and the
// size offset. The element's size is the size offset plus the part of the parent's size that its
// anchors span, so an element anchored at one point has the size offset as its size.
//
// The anchored position is the pivot's place relative to the anchor point, the point that the
// pivot picks between the two anchors in the parent's rectangle; with the default centred anchors
// under a centred parent it equals the transform's local x and y.
class RectTransform : public Component {
public:
    RectTransform() { ExcludeFromFramePasses(); }
    // A copy works its size out anew: it hangs elsewhere.
    RectTransform(const RectTransform& other)
        : Component(other), size_(other.size_), pivot_(other.pivot_), anchorMin_(other.anchorMin_),
          anchorMax_(other.anchorMax_) {}

    const Vector2& sizeDelta() const { return size_; }
    void SetSizeDelta(const Vector2& size) { Set(size_, size); }
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& p) { Set(pivot_, p); }
    const Vector2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& a) { Set(anchorMin_, a); }
    const Vector2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& a) { Set(anchorMax_, a); }

    // The element's size: the size offset plus the anchors' span of the parent's size. Kept until
    // something that layouts see changes anywhere (LayoutChanges), which covers every input.
    Vector2 size() const;
    // The element's rectangle in its own space: the pivot at the origin.
    Rect rect() const;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);

    // The RectTransform of the parent object, or none.
    std::shared_ptr<RectTransform> parentRect() const;

    // "size": [w, h], "pivot": [x, y], "anchorMin": [x, y], "anchorMax": [x, y].
    void LoadFields(const nlohmann::json& fields) override;

private:
    Vector2 AnchorReference() const;
    // A value that differs (a NaN always does) is a change that layouts see.
    static void Set(Vector2& field, const Vector2& v) {
        if (!(field.x == v.x && field.y == v.y)) LayoutChanges::Note();
        field = v;
    }

    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    mutable Vector2 keptSize_;
    mutable std::uint64_t keptAt_ = 0;
    mutable bool sizeKept_ = false;
};

}  // namespace engine
