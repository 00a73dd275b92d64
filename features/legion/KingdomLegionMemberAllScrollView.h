#pragma once

#include <memory>
#include <vector>

#include "protocol/kingdom.pb.h"
#include "ui/RecyclingScrollView.h"

namespace features::legion {

// The legion screen's grid of the kingdom's members as candidates, two to a row, in the server's
// order.
class KingdomLegionMemberAllScrollView : public ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 2;

    KingdomLegionMemberAllScrollView() = default;
    KingdomLegionMemberAllScrollView(const KingdomLegionMemberAllScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::shared_ptr<msg::kingdom::KingdomMemberInfo>> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;

private:
    std::int32_t visibleRows_ = 0;
};

}  // namespace features::legion
