#include "features/troops/TroopListScrollView.h"

namespace features::troops {

void TroopListScrollView::OnShow(const core::BoxedValue&) {
    // One entry, the main troop, however often the list is shown while the screen is open.
    dataList.assign(1, 1);
    Fill();
}

}  // namespace features::troops
