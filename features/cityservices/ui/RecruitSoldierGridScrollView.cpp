/*
 * Copies the troop store's slots into a row list at each show and has the base list draw a cell
 * for each bound row, with the entrance wave only during that first fill.
 */
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"

#include <limits>

#include "features/cityservices/ui/RecruitSoldierNode.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "protocol/city.pb.h"

namespace features::cityservices {

void RecruitSoldierGridScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    for (const auto& [key, slot] : heroes::TroopInstance::Instance().DicRecruitSoldierInfo) dataList.emplace_back(key, slot);
    filling_ = true;
    Fill();
    filling_ = false;
}

std::int32_t RecruitSoldierGridScrollView::ItemCount() const {
    const auto n = dataList.size();
    return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                                  : static_cast<std::int32_t>(n);
}

void RecruitSoldierGridScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    auto cell = node.GetComponent<RecruitSoldierNode>();
    if (!cell || index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    const auto& [key, slot] = dataList[static_cast<std::size_t>(index)];
    // Key must be set before OnShow, which draws the check mark and highlight by comparing Key
    // with the store's choice.
    cell->Key = key;
    if (filling_) cell->Creat(index + 1);
    // The cell asks the box for a pointer to a non-const record, so the const is cast away here;
    // the cell itself keeps it as const again.
    cell->OnShow(core::BoxedValue::From(std::const_pointer_cast<msg::city::RecruitSoldierInfo>(slot)));
}

}  // namespace features::cityservices
