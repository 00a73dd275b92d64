/*
 * Places up to three cities of one type in a row of the folding territory list. As with the member
 * row, Locate remembers the row found in the store and FillSlots uses it within the same show. The
 * base class does the folding, header and fading.
 */
#include "features/kingdom/ui/KingdomTerritoryNode.h"

#include "core/GameEventID.h"
#include "features/kingdom/KingdomInstance.h"

namespace features::kingdom {

void KingdomTerritoryNode::OnStart() {
    FindParts("mTerritoryGrade", "mGradeTitle_17b0345234754e1abb4c07408fab0ab7", "mGradeText_201352eaa371453fac2bac83711571d9",
              "mTerritoryNodes",
              {"mTerritoryNodes/mTerritoryNode1", "mTerritoryNodes/mTerritoryNode2", "mTerritoryNodes/mTerritoryNode3"});
}

KingdomFoldRow::Located KingdomTerritoryNode::Locate(std::int32_t index) const {
    Located at;
    const auto row = FindGroupedRow(KingdomInstance::Instance().DicKingdomCityInfoForShow, index);
    // Points into the store's map, or is null outside the list; it must not be used after that map
    // is rebuilt.
    located_ = row.items;
    if (located_) {
        at.found = true;
        at.key = row.key;
        at.first = row.first;
        at.groupCount = row.groupCount;
        at.rowCount = located_->size();
    }
    return at;
}

tsl::ordered_map<std::int32_t, bool>& KingdomTerritoryNode::FoldStates() const {
    return KingdomInstance::Instance().DicKingdomCityShow;
}

std::int32_t KingdomTerritoryNode::ChangeEvent() const { return core::KingdomCityListChange; }

void KingdomTerritoryNode::FillSlots(std::int32_t, std::size_t count) {
    // count is the size of the located row, passed on by OnShow, so the indexes below stay in
    // range. A row of 2 reaches the first two calls only.
    if (count < 1 || count > 3) return;
    const auto* cities = located_;  // the row Locate found in this show
    if (!cities) return;
    ShowCityData1((*cities)[0]);
    if (count >= 2) ShowCityData2((*cities)[1]);
    if (count >= 3) ShowCityData3((*cities)[2]);
}

}  // namespace features::kingdom
