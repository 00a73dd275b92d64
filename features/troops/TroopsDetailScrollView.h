#pragma once

#include <cstdint>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "ui/RecyclingScrollView.h"

namespace features::troops {

// The soldier types of one kind on the detail screen, highest level first (then higher row id),
// as a vertical recycling list of SoldierItem. Showing it keeps the selected type when it is in the
// kind, else selects the first, and announces it (Troop_Soldier_Select_Change); a kind the troop
// has none of announces TroopDetailTabChange instead. Main thread only.
class TroopsDetailScrollView : public ::ui::RecyclingScrollView {
public:
    TroopsDetailScrollView() = default;
    TroopsDetailScrollView(const TroopsDetailScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;
    bool SoldierInfoIsEffect() const;

    std::vector<heroes::TroopInstance::SoldierPtr> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Vertical; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

}  // namespace features::troops
