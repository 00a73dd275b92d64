#pragma once

#include <cstdint>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace features::troops {

// The chooser's grid: every hero, chiefs first, then heroes serving in a troop, then by quality,
// each group in the store's order (TroopInstance::SortHeroAll, rebuilt at each show); 3 columns,
// 4 rows, 12 cells at most. Main thread only.
class ChooseHeroScrollView : public ::ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 3;
    static constexpr std::int32_t kRows = 4;

    ChooseHeroScrollView() = default;
    ChooseHeroScrollView(const ChooseHeroScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;
    // Rebuilds the store's sorted snapshot.
    static void SortHeroes();

    std::vector<std::int32_t> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void PrepareNode(engine::GameObject& node) override;
};

}  // namespace features::troops
