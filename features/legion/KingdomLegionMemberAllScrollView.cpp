/*
 * Lists the kingdom's members in a two-column grid and hands a cell its record through BindNode.
 * OnStart has to run before OnShow, which sets the row window from the count saved there.
 */
#include "features/legion/KingdomLegionMemberAllScrollView.h"

#include "features/kingdom/KingdomInstance.h"
#include "features/legion/KingdomLegionMemberAllNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace features::legion {

void KingdomLegionMemberAllScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    xVisibleCount = kColumns;
    // Saved once because OnShow overwrites yVisibleCount: 5 here gives 4, and OnShow then sets 6
    // on every call instead of growing.
    visibleRows_ = yVisibleCount > 0 ? yVisibleCount - 1 : 0;  // the rows the area shows
}

void KingdomLegionMemberAllScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    if (const auto info = KingdomInstance::Instance().PlayerKingdomInfo) {
        // Shares ownership of the whole kingdom record, so m stays alive with it.
        for (auto& m : *info->mutable_members()) dataList.push_back(std::shared_ptr<msg::kingdom::KingdomMemberInfo>(info, &m));
    }
    yVisibleCount = visibleRows_ + 2;
    Fill();
    if (!content_ || !grid_ || dataList.empty()) return;
    // Rounds up: 5 members make (5 + 1) / 2 = 3 rows.
    const auto rows = static_cast<float>((dataList.size() + kColumns - 1) / kColumns);
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, rows * (grid_->cellSize.y + grid_->spacing.y)));
}

void KingdomLegionMemberAllScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto n = node.GetComponent<KingdomLegionMemberAllNode>()) n->Show(dataList[static_cast<std::size_t>(index)]);
}

}  // namespace features::legion
