/*
 * Feeds the shared fold list from the kingdom store, which keeps both the grouped rows and the
 * fold flags by type.
 */
#include "features/kingdom/ui/KingdomTerritoryScrollView.h"

#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"

namespace features::kingdom {

std::vector<std::pair<std::int32_t, std::size_t>> KingdomTerritoryScrollView::Groups() const {
    std::vector<std::pair<std::int32_t, std::size_t>> out;
    for (const auto& [type, rows] : KingdomInstance::Instance().DicKingdomCityInfoForShow) out.emplace_back(type, rows.size());
    return out;
}

// A reference into the store, so the list sees a changed fold flag without a new copy.
const tsl::ordered_map<std::int32_t, bool>& KingdomTerritoryScrollView::FoldStates() const {
    return KingdomInstance::Instance().DicKingdomCityShow;
}

std::int32_t KingdomTerritoryScrollView::ChangeEvent() const { return core::KingdomCityListChange; }

}  // namespace features::kingdom
