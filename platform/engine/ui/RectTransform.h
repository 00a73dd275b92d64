#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

// The size of an interface element beside its transform: the size and the pivot (0..1 on each
// axis, the point of the element that sits at its local position). The anchored position is the
// transform's local x and y.
class RectTransform : public Component {
public:
    RectTransform() { ExcludeFromFramePasses(); }
    RectTransform(const RectTransform&) = default;

    const Vector2& sizeDelta() const { return size_; }
    void SetSizeDelta(const Vector2& size) { size_ = size; }
    const Vector2& pivot() const { return pivot_; }
    void SetPivot(const Vector2& p) { pivot_ = p; }

    // The element's rectangle in its own space: the pivot at the origin.
    Rect rect() const { return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y); }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& p);

    // "size": [w, h], "pivot": [x, y].
    void LoadFields(const nlohmann::json& fields) override;

private:
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
