/*
 * Copies the legion pointers from KingdomInstance into dataList and lets the grid draw them. Cells
 * are bound by index into that copy, so an added or removed legion shows up after the next OnShow.
 */
#include "features/legion/KingdomLegionScrollView.h"

#include "features/kingdom/KingdomInstance.h"
#include "features/legion/KingdomLegionNode.h"
#include "platform/engine/GameObject.h"

namespace features::legion {

void KingdomLegionScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    xVisibleCount = kColumns;  // whatever the viewport's width
}

void KingdomLegionScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    for (const auto& [leader, legion] : KingdomInstance::Instance().DicLegion) dataList.push_back(legion);
    Fill();
}

void KingdomLegionScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    // An index outside the list leaves the cell as it was.
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto n = node.GetComponent<KingdomLegionNode>()) n->Show(dataList[static_cast<std::size_t>(index)]);
}

}  // namespace features::legion
