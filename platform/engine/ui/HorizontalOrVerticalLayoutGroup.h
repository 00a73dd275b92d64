#pragma once

#include <memory>

#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// A row or column layout: children one after another with the spacing between them. With
// childControlWidth (columns) or childControlHeight (rows) and the matching force-expand flag the
// children are stretched across the group's inner width or height.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Vector2 PreferredSize() const override;

    // For a list that grew by one child at its end: places the last active child after the child
    // the last layout placed last, where SetLayout would put it, and moves nothing else. It does
    // so only when the others cannot have moved: the group enabled and active, its fields (spacing,
    // padding, alignment, the child-control flags) as that layout read them, no fitter, the run
    // aligned to its start, the group's corner and its inner size across the run as at that layout, and the child
    // before the new one still where and as large as that layout left it. Otherwise it returns
    // false and the caller lays the whole group out. The caller vouches that no child before the
    // new one changed its size.
    bool PlaceAppended();

    // LayoutGroup's fields and "spacing", "childControlWidth", "childControlHeight",
    // "childForceExpandWidth", "childForceExpandHeight".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(const RectTransform& own) override;
    void AppendFields(std::vector<float>& key) const override;

private:
    // Where the last layout ended: after `last` (none for an empty run), at `end` along the run.
    struct Run {
        bool valid = false;
        std::weak_ptr<RectTransform> last;
        bool empty = true;
        Vector2 lastSize;
        Vector2 lastPlace;
        float end = 0.0f;
        float left = 0.0f;
        float top = 0.0f;
        Vector2 inner;
    };
    void Put(const RectTransform& own, RectTransform& c, float innerW, float innerH, bool stretch, float& cursor);

    bool vertical_;
    Run run_;
};

}  // namespace engine
