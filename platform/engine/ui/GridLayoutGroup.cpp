/*
 * Sizes and places children in equal cells. Arrange and PreferredSize both get their column count
 * from Columns, fed with the rectangle's width less the horizontal padding, so the size asked for
 * matches the grid that is laid out. Counting and placing go through the same ForEachChild.
 */
#include "platform/engine/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/engine/ui/UIFields.h"

namespace engine {

std::int32_t GridLayoutGroup::ActiveChildren() const {
    std::int32_t n = 0;
    ForEachChild([&](RectTransform&) { ++n; });
    return n;
}

std::int32_t GridLayoutGroup::Columns(float innerWidth, std::int32_t children) const {
    // The field is public and may hold less than 1; this also keeps the division below from
    // dividing by zero.
    const std::int32_t count = constraintCount < 1 ? 1 : constraintCount;
    if (constraint == Constraint::FixedColumnCount) return count;
    if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        const std::int32_t cols = (children + count - 1) / count;
        return cols < 1 ? 1 : cols;
    }
    const float pitch = cellSize.x + spacing.x;
    // Catches a zero, negative or NaN pitch before the division.
    if (!(pitch > 0.0f)) return 1;
    // The last column needs no gap after it, so one spacing is added to the width: 320 with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3 columns, where 320 / 110 would give 2.
    const float fit = std::floor((innerWidth + spacing.x) / pitch);
    if (!(fit >= 1.0f)) return 1;
    // Capped before the cast, as converting a float beyond the integer's range is undefined.
    return fit > 100000.0f ? 100000 : static_cast<std::int32_t>(fit);
}

std::int32_t GridLayoutGroup::ColumnCount() const {
    auto go = gameObject();
    auto own = go ? go->GetComponent<RectTransform>() : nullptr;
    const float width = own ? own->size().x - static_cast<float>(padding.left + padding.right) : 0.0f;
    return Columns(width, ActiveChildren());
}

Vector2 GridLayoutGroup::PreferredSize() const {
    const std::int32_t n = ActiveChildren();
    const std::int32_t cols = ColumnCount();
    const std::int32_t rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // Only filled columns count: 2 children in 4 columns of 100 with gaps of 10 ask for 210, not
    // 430.
    const std::int32_t shownCols = n < cols ? n : cols;
    const float w = shownCols == 0 ? 0.0f : cellSize.x * shownCols + spacing.x * (shownCols - 1);
    const float h = rows == 0 ? 0.0f : cellSize.y * rows + spacing.y * (rows - 1);
    return Vector2(w + static_cast<float>(padding.left + padding.right),
                   h + static_cast<float>(padding.top + padding.bottom));
}

void GridLayoutGroup::Arrange(const RectTransform& own) {
    const float innerW = own.size().x - static_cast<float>(padding.left + padding.right);
    const std::int32_t cols = Columns(innerW, ActiveChildren());
    std::int32_t i = 0;
    ForEachChild([&](RectTransform& c) {
        // With both anchors on the upper left corner, sizeDelta is the child's full size, not an
        // addition to a stretched one.
        c.SetAnchorMin(Vector2(0.0f, 1.0f));
        c.SetAnchorMax(Vector2(0.0f, 1.0f));
        c.SetSizeDelta(cellSize);
        // With 3 columns, the child with i = 4 goes to column 1, row 1.
        const std::int32_t col = i % cols;
        const std::int32_t row = i / cols;
        Place(own, c, static_cast<float>(padding.left) + (cellSize.x + spacing.x) * static_cast<float>(col),
              static_cast<float>(padding.top) + (cellSize.y + spacing.y) * static_cast<float>(row));
        ++i;
    });
}

// A new setting that affects the layout belongs here too, or a change to it will not show in the
// key.
void GridLayoutGroup::AppendFields(std::vector<float>& key) const {
    key.push_back(cellSize.x);
    key.push_back(cellSize.y);
    key.push_back(spacing.x);
    key.push_back(spacing.y);
    key.push_back(static_cast<float>(startCorner));
    key.push_back(static_cast<float>(startAxis));
    key.push_back(static_cast<float>(constraint));
    key.push_back(static_cast<float>(constraintCount));
}

void GridLayoutGroup::LoadFields(const nlohmann::json& fields) {
    LayoutGroup::LoadFields(fields);
    UIFields::Read(fields, "cellSize", cellSize);
    UIFields::Read(fields, "spacing", spacing);
    UIFields::Read(fields, "startCorner", startCorner, 0, 3);
    UIFields::Read(fields, "startAxis", startAxis, 0, 1);
    auto c = static_cast<std::int32_t>(constraint);
    UIFields::Read(fields, "constraint", c, 0, 2);
    constraint = static_cast<Constraint>(c);
    UIFields::Read(fields, "constraintCount", constraintCount, 1);
}

}  // namespace engine
