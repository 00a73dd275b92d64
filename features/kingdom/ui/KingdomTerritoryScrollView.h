#pragma once

#include "features/kingdom/ui/KingdomFoldList.h"

namespace features::kingdom {

// The territory page's row list over the store's grouped owned cities (KingdomTerritoryNode rows).
class KingdomTerritoryScrollView : public KingdomFoldList {
public:
    KingdomTerritoryScrollView() = default;
    KingdomTerritoryScrollView(const KingdomTerritoryScrollView&) = default;
    void KingdomCityListChange() { ListChange(); }

protected:
    std::vector<std::pair<std::int32_t, std::size_t>> Groups() const override;
    const tsl::ordered_map<std::int32_t, bool>& FoldStates() const override;
    std::int32_t ChangeEvent() const override;
    Heights RowHeights() const override { return {401.7294f, 308.2972f, 73.43219f, 10.0f}; }
};

}  // namespace features::kingdom
