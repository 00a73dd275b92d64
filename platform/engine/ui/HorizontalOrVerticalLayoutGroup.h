#pragma once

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

    // LayoutGroup's fields and "spacing", "childControlWidth", "childControlHeight",
    // "childForceExpandWidth", "childForceExpandHeight".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void Arrange(const RectTransform& own) override;
    void AppendFields(std::vector<float>& key) const override;

private:
    bool vertical_;
};

}  // namespace engine
