#pragma once

#include <memory>
#include <vector>

#include "protocol/kingdom.pb.h"
#include "ui/RecyclingScrollView.h"

namespace features::legion {

// The legion page's grid of the kingdom's legions, three to a row, in the store's order.
class KingdomLegionScrollView : public ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 3;

    KingdomLegionScrollView() = default;
    KingdomLegionScrollView(const KingdomLegionScrollView&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;

    std::vector<std::shared_ptr<msg::kingdom::LegionSimpleInfo>> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

}  // namespace features::legion
