#pragma once

#include <cstdint>

#include "platform/engine/Vector2.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

// Children in a grid of equal cells, row by row from the upper left corner; each child is given
// the cell size. Columns: the fixed count, or as many as the inner width holds (at least one).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    // 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    std::int32_t startCorner = 0;
    // 0 horizontal, 1 vertical.
    std::int32_t startAxis = 0;
    Constraint constraint = Constraint::Flexible;
    // At least 1.
    std::int32_t constraintCount = 2;

    Vector2 PreferredSize() const override;
    // The columns for the group's current width.
    std::int32_t ColumnCount() const;

    // LayoutGroup's fields and "cellSize", "spacing", "startCorner" (0..3), "startAxis" (0..1),
    // "constraint" (0..2), "constraintCount" (1 or more).
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void Arrange(const RectTransform& own) override;
    void AppendFields(std::vector<float>& key) const override;

private:
    std::int32_t Columns(float innerWidth, std::int32_t children) const;
    std::int32_t ActiveChildren() const;
};

}  // namespace engine
