#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/ui/UIFields.h"

namespace engine {

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    float along = 0.0f;
    float across = 0.0f;
    int n = 0;
    ForEachChild([&](RectTransform& c) {
        const Vector2 s = c.size();
        along += vertical_ ? s.y : s.x;
        across = std::max(across, vertical_ ? s.x : s.y);
        ++n;
    });
    if (n > 1) along += spacing * static_cast<float>(n - 1);
    const float padX = static_cast<float>(padding.left + padding.right);
    const float padY = static_cast<float>(padding.top + padding.bottom);
    return vertical_ ? Vector2(across + padX, along + padY) : Vector2(along + padX, across + padY);
}

void HorizontalOrVerticalLayoutGroup::Arrange(const RectTransform& own) {
    const Vector2 size = own.size();
    const float innerW = size.x - static_cast<float>(padding.left + padding.right);
    const float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    const bool stretch = vertical_ ? (childControlWidth && childForceExpandWidth)
                                   : (childControlHeight && childForceExpandHeight);
    const Vector2 preferred = PreferredSize();
    const int col = childAlignment % 3;
    const int row = childAlignment / 3;
    // Where the run of children starts when it is shorter than the group.
    float start = 0.0f;
    const float slack = vertical_ ? size.y - preferred.y : size.x - preferred.x;
    const int alongAlign = vertical_ ? row : col;
    if (slack > 0.0f && alongAlign == 1) start = slack / 2.0f;
    if (slack > 0.0f && alongAlign == 2) start = slack;
    float cursor = start + static_cast<float>(vertical_ ? padding.top : padding.left);
    ForEachChild([&](RectTransform& c) {
        if (stretch) {
            Vector2 sd = c.sizeDelta();
            if (vertical_) sd.x = innerW; else sd.y = innerH;
            c.SetSizeDelta(sd);
        }
        const Vector2 s = c.size();
        const float room = vertical_ ? innerW - s.x : innerH - s.y;
        const int acrossAlign = vertical_ ? col : row;
        float offset = 0.0f;
        if (acrossAlign == 1) offset = room / 2.0f;
        if (acrossAlign == 2) offset = room;
        if (vertical_) {
            Place(own, c, static_cast<float>(padding.left) + offset, cursor);
            cursor += s.y + spacing;
        } else {
            Place(own, c, cursor, static_cast<float>(padding.top) + offset);
            cursor += s.x + spacing;
        }
    });
}

void HorizontalOrVerticalLayoutGroup::AppendFields(std::vector<float>& key) const {
    key.push_back(spacing);
    key.push_back(childControlWidth ? 1.0f : 0.0f);
    key.push_back(childControlHeight ? 1.0f : 0.0f);
    key.push_back(childForceExpandWidth ? 1.0f : 0.0f);
    key.push_back(childForceExpandHeight ? 1.0f : 0.0f);
}

void HorizontalOrVerticalLayoutGroup::LoadFields(const nlohmann::json& fields) {
    LayoutGroup::LoadFields(fields);
    UIFields::Read(fields, "spacing", spacing);
    UIFields::Read(fields, "childControlWidth", childControlWidth);
    UIFields::Read(fields, "childControlHeight", childControlHeight);
    UIFields::Read(fields, "childForceExpandWidth", childForceExpandWidth);
    UIFields::Read(fields, "childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
