#pragma once

#include <vector>

#include "features/kingdom/ui/KingdomFoldRow.h"

namespace features::kingdom {

// A row of the territory page's row list: up to three owned cities of one type, the type's first
// row with its header. The city slots keep what the layout gives them.
class KingdomTerritoryNode : public KingdomFoldRow {
public:
    KingdomTerritoryNode() = default;
    KingdomTerritoryNode(const KingdomTerritoryNode&) = default;

    void OnStart() override;
    void KingdomCityListChange() { ListChange(); }
    // The slots' cities: nothing to draw yet.
    void ShowCityData1(std::int32_t) {}
    void ShowCityData2(std::int32_t) {}
    void ShowCityData3(std::int32_t) {}

protected:
    Located Locate(std::int32_t index) const override;
    tsl::ordered_map<std::int32_t, bool>& FoldStates() const override;
    std::int32_t ChangeEvent() const override;
    void FillSlots(std::int32_t index, std::size_t count) override;

private:
    mutable const std::vector<std::int32_t>* located_ = nullptr;
};

}  // namespace features::kingdom
