#pragma once

#include "app/ui/CompositeScrollView.h"

namespace features::kingdom {

// The member page's grouped list: a group per member level (an int32), a node per member id (an
// int64). A header shows "Rank <level>" and the level's current member count from the store; a node
// the member's name (as received for a player), power and avatar as the store has them when it comes into view, or nothing
// when the member has left. An unfolded level without members takes no node row.
class KingdomMemberComScrollView : public app::CompositeScrollView {
public:
    KingdomMemberComScrollView();
    KingdomMemberComScrollView(const KingdomMemberComScrollView&) = default;

protected:
    void ShowGroup(engine::GameObject& ga, const core::BoxedValue& data) override;
    void ShowNode(engine::GameObject& ga, const core::BoxedValue& data) override;
};

}  // namespace features::kingdom
