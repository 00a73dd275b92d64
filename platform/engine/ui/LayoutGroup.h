#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class RectTransform;

// Padding of a layout group, in interface units.
struct RectOffset {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// A component that places the active children of its object (those with a RectTransform), in
// child order, inside its own rectangle less the padding; the children are anchored at its upper
// left corner. It arranges them every frame (LateUpdate) and at once through SetLayout or the
// LayoutRebuilder. A ContentSizeFitter on the same object first resizes it to the preferred size.
class LayoutGroup : public Component {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    RectOffset padding;
    // Where children align: 0 upper left ... 8 lower right, row by row.
    std::int32_t childAlignment = 0;

    // The size that holds every active child with the padding and spacing.
    virtual Vector2 PreferredSize() const = 0;
    // Resizes to the fitter on the object, if any, then places the children.
    void SetLayout();

    // "padding": [left, right, top, bottom], "childAlignment" (0..8).
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void LateUpdate() override { SetLayout(); }
    virtual void Arrange(const RectTransform& own) = 0;

    // Puts the child's upper left corner at (x, y) from the group's upper left corner (y down).
    static void Place(const RectTransform& own, RectTransform& child, float x, float y);
    // The active children with a RectTransform, one at a time, in child order.
    template <class F>
    void ForEachChild(F&& f) const;
};

}  // namespace engine

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"

template <class F>
void engine::LayoutGroup::ForEachChild(F&& f) const {
    auto t = transform();
    if (!t) return;
    const int n = t->childCount();
    for (int i = 0; i < n; ++i) {
        auto child = t->GetChild(i)->gameObject();
        if (!child || !child->activeSelf()) continue;
        auto r = child->GetComponent<RectTransform>();
        if (r) f(*r);
    }
}
