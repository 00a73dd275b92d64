#include "features/troops/TroopListScrollView.h"

namespace features::troops {

void TroopListScrollView::OnShow(const core::BoxedValue&) {
    dataList.push_back(1);
    Fill();
}

}  // namespace features::troops
