#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

class ContentSizeFitter;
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
// left corner. Each frame (LateUpdate) it arranges them again when anything it reads has changed
// since it last did: its fields, its own rectangle and fitter, which children are active and in
// what order, their rectangles and the places it gave them. SetLayout and the LayoutRebuilder
// arrange them at once. A ContentSizeFitter on the same object first resizes it to the preferred
// size.
class LayoutGroup : public Component {
public:
    LayoutGroup() = default;
    // A copy finds its own children and lays them out on its first frame.
    LayoutGroup(const LayoutGroup& other)
        : Component(other), padding(other.padding), childAlignment(other.childAlignment) {}

    RectOffset padding;
    // Where children align: 0 upper left ... 8 lower right, row by row.
    std::int32_t childAlignment = 0;

    // The size that holds every active child with the padding and spacing.
    virtual Vector2 PreferredSize() const = 0;
    // Resizes to the fitter on the object, if any, then places the children.
    void SetLayout();

    // "padding": [left, right, top, bottom], "childAlignment" (0..8).
    void LoadFields(const nlohmann::json& fields) override;

    // Layouts done so far by this group (tests and benchmarks).
    std::int64_t LayoutCount() const { return layouts_; }

protected:
    void LateUpdate() override;
    virtual void Arrange(const RectTransform& own) = 0;
    // Appends the kind's own fields that the layout reads, after padding and alignment.
    virtual void AppendFields(std::vector<float>& key) const = 0;
    // The group's own fields and its fitter's are as the last layout read them (false before
    // any layout).
    bool SettingsAsLaidOut();

    // Anchors the child at the group's upper left corner, as every child ends; its size is then
    // its size offset.
    static void AnchorAtCorner(RectTransform& child);
    // Puts the child's upper left corner at (x, y) from the group's upper left corner (y down).
    static void Place(const RectTransform& own, RectTransform& child, float x, float y);
    // The active children with a RectTransform, one at a time, in child order (with the child's
    // transform too, for a function that takes both).
    template <class F>
    void ForEachChild(F&& f) const;

private:
    // The child's RectTransform, remembered by the child's place so that a frame finds it again
    // without a component search; none for a child without one.
    RectTransform* RectOf(std::size_t at, const std::shared_ptr<GameObject>& child) const;
    // What the layout reads and leaves, in `values` (numbers) and `who` (the elements, by
    // identity), with its own settings in settings_. Marks each child it reads as placed by it.
    void ReadKey(std::vector<float>& values, std::vector<const void*>& who);

    // The group's own rectangle and fitter, looked for again only when the object's components
    // changed.
    struct OwnParts {
        std::shared_ptr<RectTransform> rect;
        std::shared_ptr<ContentSizeFitter> fitter;
    };
    OwnParts Own(const GameObject& go) const;
    // The group's own fields and its fitter's, which no change count covers.
    void ReadSettings(const OwnParts& parts, std::vector<float>& settings) const;
    // The change counts as the key was read: while they stay, the children need not be read.
    void NoteSeen(const GameObject& go);
    mutable std::vector<const Component*> ownSeen_;
    mutable std::weak_ptr<RectTransform> ownRect_;
    mutable std::weak_ptr<ContentSizeFitter> ownFitter_;

    struct KnownRect {
        const GameObject* child = nullptr;
        std::weak_ptr<RectTransform> rect;
    };
    mutable std::vector<KnownRect> rects_;
    std::vector<float> lastValues_;
    std::vector<const void*> lastWho_;
    std::vector<float> values_;
    std::vector<const void*> who_;
    std::vector<float> settings_;
    std::vector<float> lastSettings_;
    std::uint64_t seenChanges_ = 0;
    std::uint64_t seenPlacements_ = 0;
    bool laidOut_ = false;
    std::int64_t layouts_ = 0;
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
        const auto placed = t->GetChild(i);
        auto child = placed->gameObject();
        if (!child || !child->activeSelf()) continue;
        if (auto* r = RectOf(static_cast<std::size_t>(i), child)) {
            if constexpr (std::is_invocable_v<F&, RectTransform&, Transform&>) {
                f(*r, *placed);
            } else {
                f(*r);
            }
        }
    }
}
