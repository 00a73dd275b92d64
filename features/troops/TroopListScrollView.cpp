#include "features/troops/TroopListScrollView.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "features/heroes/TroopInstance.h"
#include "tables/city/Player_level.pb.h"

namespace features::troops {

static_assert(TroopListScrollView::kMaxSlots == 1 + static_cast<std::int32_t>(heroes::TroopInstance::kMaxExtTroops),
              "a slot for the main troop and each extra troop the store keeps");

std::int32_t TroopListScrollView::SlotCount() {
    // The highest troop count any player level opens; the table is outside input, so a negative,
    // missing or huge count still gives the main troop's slot and no more than the cap.
    std::int32_t most = 1;
    if (const auto levels = app::TableRows::TryGet<ExcelToProtobuf::Table_Player_level>()) {
        for (const auto& row : levels.Rows()) most = std::max(most, row.troop_num());
    }
    return std::min(most, kMaxSlots);
}

void TroopListScrollView::OnShow(const core::BoxedValue&) {
    // One node a slot: the main troop, then each extra slot, free, locked or holding a troop.
    const std::int32_t slots = SlotCount();
    dataList.clear();
    for (std::int32_t slot = 1; slot <= slots; ++slot) dataList.push_back(slot);
    Fill();
}

}  // namespace features::troops
