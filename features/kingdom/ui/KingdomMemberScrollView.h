#pragma once

#include "features/kingdom/ui/KingdomFoldList.h"

namespace features::kingdom {

// The member page's row list over the store's grouped members (KingdomMemberNode rows).
class KingdomMemberScrollView : public KingdomFoldList {
public:
    KingdomMemberScrollView() = default;
    KingdomMemberScrollView(const KingdomMemberScrollView&) = default;
    void KingdomMemberListChange() { ListChange(); }

protected:
    std::vector<std::pair<std::int32_t, std::size_t>> Groups() const override;
    const tsl::ordered_map<std::int32_t, bool>& FoldStates() const override;
    std::int32_t ChangeEvent() const override;
    Heights RowHeights() const override { return {251.7822f, 153.35f, 73.43219f, 12.45f}; }
};

}  // namespace features::kingdom
