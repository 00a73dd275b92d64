#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace features::troops {

// The older troop screen's grid of soldier kinds, in the store's soldier order: a pool of
// columns x (rows that fit + 2) cells, the pitch being the cell size plus the spacing, recycled
// row by row as the content scrolls. Each show rebuilds it from the store. Main thread only.
class TroopSoldierGridScrollView : public app::UIComponent {
public:
    TroopSoldierGridScrollView() = default;
    TroopSoldierGridScrollView(const TroopSoldierGridScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override {}
    void OnGridScrollRectDrag();

    std::vector<std::int32_t> dataList;
    std::vector<std::shared_ptr<engine::GameObject>> nodeList;
    std::int32_t xVisibleCount = 0;
    std::int32_t yVisibleCount = 0;
    std::int32_t rowCount = 0;
    std::int32_t templatePoolSize = 0;
    std::int32_t currRow = 0;
    std::int32_t lastHideCount = 0;

protected:
    void OnDestroy() override;

private:
    void Bind(const std::shared_ptr<engine::GameObject>& cell, std::int64_t index);
    std::shared_ptr<engine::RectTransform> view_, content_;
    std::shared_ptr<engine::GameObject> template_;
    std::shared_ptr<engine::ScrollRect> scroll_;
    std::shared_ptr<engine::GridLayoutGroup> grid_;
};

}  // namespace features::troops
