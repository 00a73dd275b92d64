#pragma once

#include <cstdint>
#include <vector>

#include "features/heroes/TroopInstance.h"
#include "ui/RecyclingScrollView.h"

namespace features::troops {

// The order dialog's grid, 7 cells a row, of the heroes that may be picked: in main mode all but
// the current vice heroes (the current main hero stays), in vice mode all but the picked main hero.
class HeroOrderScrollView : public ::ui::RecyclingScrollView {
public:
    static constexpr std::int32_t kColumns = 7;

    HeroOrderScrollView() = default;
    HeroOrderScrollView(const HeroOrderScrollView&) = default;

    void OnShow(const core::BoxedValue& data) override;

    std::vector<heroes::TroopInstance::HeroPtr> dataList;

protected:
    ContainerType Layout() const override { return ContainerType::Grid; }
    std::int32_t ItemCount() const override { return static_cast<std::int32_t>(dataList.size()); }
    void BindNode(engine::GameObject& node, std::int32_t index) override;
};

}  // namespace features::troops
