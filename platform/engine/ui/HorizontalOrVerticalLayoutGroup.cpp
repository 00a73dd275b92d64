/*
 * Lays out rows and columns with one implementation: vertical_ picks which axis is "along" the run
 * and which is "across" it. Arrange places the children one after another through Put and records
 * in run_ where the run ended. PlaceAppended uses that record to place one new last child without
 * moving the others, after comparing the settings, the group's corner and the previous last child
 * with it. It therefore depends on an earlier Arrange and returns false without one.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

// Sums the sizes along the run and takes the largest across it. A row of widths 50 and 70 with
// spacing 10 and 20 of horizontal padding asks for 50 + 70 + 10 + 20 = 150.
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

// Places one child at the cursor and moves the cursor past it. Arrange and PlaceAppended share it,
// so an appended child is sized and aligned by the same rules as the others.
void HorizontalOrVerticalLayoutGroup::Put(const RectTransform& own, RectTransform& c, float innerW, float innerH,
                                          bool stretch, float& cursor) {
    AnchorAtCorner(c);  // measured as placed
    if (stretch) {
        Vector2 sd = c.sizeDelta();
        // Relies on the anchoring above: with the anchors on one point, the inner size written
        // here becomes the child's full size across the run.
        if (vertical_) sd.x = innerW; else sd.y = innerH;
        c.SetSizeDelta(sd);
    }
    const Vector2 s = c.size();
    // Negative when the child is larger than the inner area; centring then lets it stick out
    // equally on both sides.
    const float room = vertical_ ? innerW - s.x : innerH - s.y;
    // childAlignment holds row * 3 + column, so 5 means row 1 (middle) and column 2 (right). A
    // vertical group aligns across by the column, a horizontal one by the row.
    const int acrossAlign = vertical_ ? childAlignment % 3 : childAlignment / 3;
    float offset = 0.0f;
    if (acrossAlign == 1) offset = room / 2.0f;
    if (acrossAlign == 2) offset = room;
    if (vertical_) {
        Place(own, c, static_cast<float>(padding.left) + offset, cursor);
        // The spacing is added after the last child too, so the final cursor is the place where a
        // further child would start.
        cursor += s.y + spacing;
    } else {
        Place(own, c, cursor, static_cast<float>(padding.top) + offset);
        cursor += s.x + spacing;
    }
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
    // The preferred size includes the padding, so slack is purely spare room: a 300 wide row that
    // asks for 200 starts 50 further in when centred and 100 when right-aligned. An overfull group
    // has negative slack and starts at its padding.
    if (slack > 0.0f && alongAlign == 1) start = slack / 2.0f;
    if (slack > 0.0f && alongAlign == 2) start = slack;
    float cursor = start + static_cast<float>(vertical_ ? padding.top : padding.left);
    RectTransform* last = nullptr;
    ForEachChild([&](RectTransform& c) {
        Put(own, c, innerW, innerH, stretch, cursor);
        last = &c;
    });
    const Rect pr = own.rect();
    run_ = Run{};
    // An empty group leaves a valid record as well, so its first child can be appended without a
    // full layout.
    run_.valid = true;
    run_.empty = last == nullptr;
    if (last) {
        run_.last = std::static_pointer_cast<RectTransform>(last->shared_from_this());
        run_.lastSize = last->size();
        const Vector3 p = last->transform()->localPosition();
        // Size and place are kept to notice later that this child was resized or moved.
        run_.lastPlace = Vector2(p.x, p.y);
    }
    run_.end = cursor;
    run_.left = pr.x;
    run_.top = pr.y + pr.height;
    run_.inner = Vector2(innerW, innerH);
}

// Each check comes before the first change, so a false result leaves the children as they were and
// a full layout can still follow.
bool HorizontalOrVerticalLayoutGroup::PlaceAppended() {
    if (!run_.valid || !enabled()) return false;
    auto go = gameObject();
    auto t = transform();
    if (!go || !t || !go->activeSelf()) return false;
    // Spacing, padding, alignment across the run and the child-control flags all move the
    // children the last layout placed.
    if (!SettingsAsLaidOut()) return false;
    // With centre or end alignment a longer run starts elsewhere, so each child would have to
    // move.
    if ((vertical_ ? childAlignment / 3 : childAlignment % 3) != 0) return false;
    // An active fitter may resize the group to suit the new child.
    if (auto fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) return false;
    auto own = go->GetComponent<RectTransform>();
    if (!own) return false;
    const Vector2 size = own->size();
    const float innerW = size.x - static_cast<float>(padding.left + padding.right);
    const float innerH = size.y - static_cast<float>(padding.top + padding.bottom);
    const Rect pr = own->rect();
    // Growing along the run moves nothing when the corner stays; across it, the offsets change.
    const bool sameAcross = vertical_ ? innerW == run_.inner.x : innerH == run_.inner.y;
    if (pr.x != run_.left || pr.y + pr.height != run_.top || !sameAcross) return false;
    // The last two active children with a rectangle.
    std::shared_ptr<RectTransform> added;
    std::shared_ptr<RectTransform> before;
    // Searches from the end and stops at two matches, so a long run need not be walked through.
    for (int i = t->childCount() - 1; i >= 0 && !before; --i) {
        auto child = t->GetChild(i)->gameObject();
        if (!child || !child->activeSelf()) continue;
        auto r = child->GetComponent<RectTransform>();
        if (!r) continue;
        if (!added) {
            added = std::move(r);
        } else {
            before = std::move(r);
        }
    }
    if (!added) return false;
    if (before) {
        // The child before the new one must be the one recorded last, with its size unchanged. If
        // two children were added since, the first of them stands here and the check fails.
        if (run_.empty || before != run_.last.lock() || before->size() != run_.lastSize) return false;
        const Vector3 p = before->transform()->localPosition();
        if (Vector2(p.x, p.y) != run_.lastPlace) return false;
    } else if (!run_.empty) {
        return false;
    }
    const bool stretch = vertical_ ? (childControlWidth && childForceExpandWidth)
                                   : (childControlHeight && childForceExpandHeight);
    float cursor = run_.end;
    // If the run ended at 130, a 40 wide child in a row with spacing 10 is placed at 130 and the
    // cursor moves to 180.
    Put(*own, *added, innerW, innerH, stretch, cursor);
    // Brings the record up to date so that the next child can be appended the same way. run_.inner
    // can stay, since only its across part is compared and that was just found equal.
    run_.empty = false;
    run_.last = added;
    run_.lastSize = added->size();
    const Vector3 p = added->transform()->localPosition();
    run_.lastPlace = Vector2(p.x, p.y);
    run_.end = cursor;
    return true;
}

// Flags enter the float key as 1 or 0. A new setting that moves children must be added here to
// take part in the key.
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
