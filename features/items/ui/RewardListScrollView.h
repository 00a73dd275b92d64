#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/runtime/Object.h"
#include "ui/RecyclingScrollView.h"

namespace features::itemsui {

// A one-row, horizontally scrolling list of reward cells over RewardItemNode, on the recycling
// list: a player level's rewards (a Player_level row, its Reward column) or a mail's items (an
// ArrayList of ItemSimpleInfo or JSON_Player_level_Reward message objects). Other data and other
// entries show nothing. A list narrower than one
// cell still shows one; a cell of no width shows nothing. Main thread only.
class RewardListScrollView : public ui::RecyclingScrollView {
public:
    RewardListScrollView() = default;
    RewardListScrollView(const RewardListScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;

    // The entries shown, message objects of either kind.
    std::vector<platform::ObjectPtr> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Horizontal; }
    std::int32_t ItemCount() const override {
        return dataList.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                   ? std::numeric_limits<std::int32_t>::max()
                   : static_cast<std::int32_t>(dataList.size());
    }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

}  // namespace features::itemsui
