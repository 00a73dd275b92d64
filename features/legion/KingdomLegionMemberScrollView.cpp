/*
 * Builds the member list from the legion held in KingdomInstance, sizes the scroll content to fit
 * and, from the second show on, moves to the bottom. OnShow puts the leader in slot 0 and the
 * members after it; BindNode picks records by that index. With no legion the list is empty and the
 * content keeps its former height.
 */
#include "features/legion/KingdomLegionMemberScrollView.h"

#include "features/kingdom/KingdomInstance.h"
#include "features/legion/KingdomLegionMemberNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Wait.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace features::legion {

void KingdomLegionMemberScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    if (layout_) layout_->childAlignment = 1;  // upper centre
    first = true;
}

void KingdomLegionMemberScrollView::OnShow(const core::BoxedValue&) {
    dataList.clear();
    if (const auto legion = KingdomInstance::Instance().NowShowLegionInfo) {
        // Each row keeps its record: the store replaces the legion when members change.
        // The leader is read, never made: an answer without one leaves the shared record as it came,
        // and its row shows an empty record of its own.
        if (legion->has_simpleinfo() && legion->simpleinfo().has_leader()) {
            // mutable_leader would create a missing leader, hence the check above; the pointer
            // shares ownership of the whole legion.
            dataList.push_back(std::shared_ptr<msg::kingdom::KingdomMemberInfo>(legion, legion->mutable_simpleinfo()->mutable_leader()));
        } else {
            dataList.push_back(std::make_shared<msg::kingdom::KingdomMemberInfo>());
        }
        for (auto& m : *legion->mutable_members()) dataList.push_back(std::shared_ptr<msg::kingdom::KingdomMemberInfo>(legion, &m));
    }
    Fill();
    if (content_ && templateRect_ && !dataList.empty()) {
        // The 10 is added per row: a template 90 high and 4 records give (90 + 10) * 4 = 400.
        const float height = (templateRect_->sizeDelta().y + 10.0f) * static_cast<float>(dataList.size());
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, height));
    }
    if (first) {
        first = false;
        return;
    }
    std::weak_ptr<KingdomLegionMemberScrollView> weak =
        std::static_pointer_cast<KingdomLegionMemberScrollView>(shared_from_this());
    // The weak pointer is a parameter because a coroutine copies its parameters into its own
    // frame, while captures would go with the temporary lambda. It is locked after the wait, since
    // the list may be destroyed meanwhile.
    StartRoutine([](std::weak_ptr<KingdomLegionMemberScrollView> weak) -> engine::Routine {
        co_await engine::Wait::SecondsRealtime(0.01f);
        auto list = weak.lock();
        if (!list) co_return;
        // Brings the layout up to date first, so that 0, the bottom, is measured against the new
        // height.
        engine::Canvas::ForceUpdateCanvases();
        if (list->scroll_) list->scroll_->SetVerticalNormalizedPosition(0.0f);
    }(weak));
}

void KingdomLegionMemberScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto n = node.GetComponent<KingdomLegionMemberNode>()) n->Show(dataList[static_cast<std::size_t>(index)]);
}

}  // namespace features::legion
