#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/RecyclingScrollView.h"

namespace msg::city {
class RecruitSoldierInfo;
}

namespace features::cityservices {

// The recruitment slot grid: a grid recycling list over a copy of the troop store's slot map,
// taken at each show in the store's order. The content is sized for every row and a cell moved by
// scrolling is drawn from the slot of its new position, so every slot can be reached; the cells
// made by a show play the entrance wave. Main thread only.
class RecruitSoldierGridScrollView : public ui::RecyclingScrollView {
public:
    using Slot = std::pair<std::int32_t, std::shared_ptr<const msg::city::RecruitSoldierInfo>>;

    RecruitSoldierGridScrollView() = default;
    RecruitSoldierGridScrollView(const RecruitSoldierGridScrollView&) = default;

    // The data is not read: the slots come from TroopInstance::DicRecruitSoldierInfo.
    void OnShow(const core::BoxedValue& data) override;

    std::vector<Slot> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override;
    void BindNode(engine::GameObject& node, std::int32_t index) override;

private:
    bool filling_ = false;
};

}  // namespace features::cityservices
