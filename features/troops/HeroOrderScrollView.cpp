/*
 * Collects the heroes that may be picked in the current mode, sizes the grid and its scroll range,
 * and binds each cell to its hero. OnShow fills dataList before Fill, since ItemCount and BindNode
 * both read it.
 */
#include "features/troops/HeroOrderScrollView.h"

#include <algorithm>
#include <cmath>

#include "features/troops/HeroOrderNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/public_structs.pb.h"

namespace features::troops {

void HeroOrderScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    auto& store = heroes::TroopInstance::Instance();
    const auto& vice = store.ListViceHero;
    for (const auto& [key, hero] : store.DicHeroAll) {
        if (!hero) continue;
        const std::int64_t id = hero->cfgid();
        if (store.UIHeroOrderIsMain) {
            // A current vice hero is skipped in main mode unless it is also the pending main pick.
            if (std::find(vice.begin(), vice.end(), id) != vice.end() && key != store.MainHeroOrder) continue;
        } else if (key == store.MainHeroOrder) {
            continue;
        }
        dataList.push_back(hero);
    }
    if (grid_ && view_ && grid_->cellSize.y > 0.0f) {
        xVisibleCount = kColumns;
        // A view of 500 over cells of 120 gives 5 rows, plus one spare row.
        yVisibleCount = static_cast<std::int32_t>(std::ceil(view_->sizeDelta().y / grid_->cellSize.y)) + 1;
    }
    Fill();
    if (dataList.empty()) {
        if (engine::Alive(template_)) template_->transform()->SetParent(nullptr, true);
        return;
    }
    if (grid_ && content_ && view_) {
        const auto n = static_cast<std::int64_t>(dataList.size());
        const float rows = static_cast<float>(n / kColumns + (n % kColumns != 0 ? 1 : 0));
        // The height is what exceeds the view: 15 heroes make 3 rows, and at 120 plus 10 spacing
        // in a view of 300 that gives 90.
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, (grid_->cellSize.y + grid_->spacing.y) * rows - view_->sizeDelta().y));
    }
}

void HeroOrderScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    auto cell = node.GetComponent<HeroOrderNode>();
    // An index outside dataList leaves the cell as it was.
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    cell->ShowInfo(dataList[static_cast<std::size_t>(index)]);
}

}  // namespace features::troops
