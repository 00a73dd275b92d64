/*
 * Tells the fold list how many rows each member level has, which levels are unfolded and which
 * event announces a change.
 */
#include "features/kingdom/ui/KingdomMemberScrollView.h"

#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"

namespace features::kingdom {

// Keeps the map's order, the same order in which FindGroupedRow numbers the rows, so that list and
// rows agree on what a row number means.
std::vector<std::pair<std::int32_t, std::size_t>> KingdomMemberScrollView::Groups() const {
    std::vector<std::pair<std::int32_t, std::size_t>> out;
    for (const auto& [level, rows] : KingdomInstance::Instance().DicKingdomMemberInfoForShow) out.emplace_back(level, rows.size());
    return out;
}

const tsl::ordered_map<std::int32_t, bool>& KingdomMemberScrollView::FoldStates() const {
    return KingdomInstance::Instance().DicKingdomMemberShow;
}

std::int32_t KingdomMemberScrollView::ChangeEvent() const { return core::KingdomMemberListChange; }

}  // namespace features::kingdom
