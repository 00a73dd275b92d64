#pragma once

#include <memory>
#include <vector>

#include "protocol/kingdom.pb.h"
#include "ui/RecyclingScrollView.h"

namespace features::legion {

// The legion screen's member list: the leader, then the other members as the server listed them.
// Every show after the first scrolls to the end 0.01 s (real time) later.
class KingdomLegionMemberScrollView : public ui::RecyclingScrollView {
public:
    KingdomLegionMemberScrollView() = default;
    KingdomLegionMemberScrollView(const KingdomLegionMemberScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::shared_ptr<msg::kingdom::KingdomMemberInfo>> dataList;
    bool first = true;

protected:
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

}  // namespace features::legion
