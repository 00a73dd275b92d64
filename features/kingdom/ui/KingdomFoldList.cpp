/*
 * Runs a list whose rows change height when folded, with the content height calculated from what
 * the derived class reports. OnShow numbers the rows, fills the list, sets the height, subscribes
 * to the change event and starts a delayed scroll to the top. Each change event then runs
 * ListChange, which rebuilds the layout and sets the height again. Both routines hold only a weak
 * pointer while waiting, so the list may be destroyed meanwhile.
 */
#include "features/kingdom/ui/KingdomFoldList.h"

#include "core/EventManager.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Wait.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace features::kingdom {
namespace {

constexpr std::int32_t kUpperCenter = 1;
constexpr float kSettle = 0.01f;

}  // namespace

void KingdomFoldList::OnStart() {
    RecyclingScrollView::OnStart();
    if (layout_) layout_->childAlignment = kUpperCenter;
}

void KingdomFoldList::OnShow(const core::BoxedValue&) {
    dataList.clear();
    std::int32_t n = 0;
    // Numbers run on across groups: groups of 2 and 3 rows give 1 to 5. The INT32_MAX test keeps
    // ++n from overflowing.
    for (const auto& [key, rows] : Groups()) {
        for (std::size_t r = 0; r < rows && n < INT32_MAX; ++r) dataList.push_back(++n);
    }
    // One row object per row: the hidden count of a scroll step stays 0.
    visibleCount = n;
    Fill();
    // An empty list does not subscribe, so change events have no effect on it until a later show
    // finds rows.
    if (n == 0 || nodeList.empty()) return;
    SetContentHeight();
    Subscribe(true);
    std::weak_ptr<KingdomFoldList> weak = std::static_pointer_cast<KingdomFoldList>(shared_from_this());
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine frame,
    // while this temporary lambda and its captures are gone when the routine resumes.
    StartRoutine([](std::weak_ptr<KingdomFoldList> weak) -> engine::Routine {
        auto layout = [&weak]() -> std::shared_ptr<engine::LayoutGroup> {
            auto list = weak.lock();
            return list ? list->layout_ : nullptr;
        };
        if (auto l = layout()) l->SetEnabled(false);
        co_await engine::Wait::SecondsRealtime(kSettle);
        auto list = weak.lock();
        if (!list) co_return;
        // Canvases are updated first so that the position applies to settled sizes; 1 is the top.
        // The layout switched off before the wait comes back on last.
        engine::Canvas::ForceUpdateCanvases();
        if (list->scroll_) list->scroll_->SetVerticalNormalizedPosition(1.0f);
        if (list->layout_) list->layout_->SetEnabled(true);
    }(weak));
}

void KingdomFoldList::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto part = node.GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::From<std::int32_t>(dataList[index]));
}

// With heights 100, 60, 40 and spacing 10, an unfolded group of 3 rows takes 100 + 60 + 60 + 30 =
// 250, a folded one 40 + 30 = 70, as hidden rows still count their spacing. A group without a fold
// state counts as folded. In a view 200 high both together give 120; the folded one alone gives
// -130.
float KingdomFoldList::GetHeight() const {
    const Heights h = RowHeights();
    const auto& states = FoldStates();
    float total = 0.0f;
    for (const auto& [key, rows] : Groups()) {
        auto it = states.find(key);
        const bool unfolded = it != states.end() && it->second;
        for (std::size_t k = 0; k < rows; ++k) {
            if (unfolded) {
                total += k == 0 ? h.headerWithItems : h.itemsAlone;
            } else if (k == 0) {
                total += h.headerAlone;
            }
            total += h.spacing;
        }
    }
    const float own = view_ ? view_->rect().height : 0.0f;
    return total - own;
}

void KingdomFoldList::SetContentHeight() {
    if (!content_) return;
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, GetHeight()));
}

void KingdomFoldList::ListChange() {
    std::weak_ptr<KingdomFoldList> weak = std::static_pointer_cast<KingdomFoldList>(shared_from_this());
    StartRoutine([](std::weak_ptr<KingdomFoldList> weak) -> engine::Routine {
        // The wait lets other listeners of the same event change their rows before these are
        // measured.
        co_await engine::Wait::SecondsRealtime(kSettle);
        auto list = weak.lock();
        if (!list || !list->content_) co_return;
        engine::Canvas::ForceUpdateCanvases();
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list->content_);
        // Set after the rebuild, so that the calculated height is the one that stands.
        list->SetContentHeight();
    }(weak));
}

void KingdomFoldList::Subscribe(bool on) {
    auto& bus = core::EventManager::Instance();
    using Action = core::MyEventAction<>;
    // The action is built anew from the same object and method each time, as none is stored for
    // unsubscribing.
    auto self = std::static_pointer_cast<KingdomFoldList>(shared_from_this());
    if (on) {
        bus.Subscribe(ChangeEvent(), Action::Bind<&KingdomFoldList::ListChange>(self));
    } else {
        bus.Unsubscribe(ChangeEvent(), Action::Bind<&KingdomFoldList::ListChange>(self));
    }
}

void KingdomFoldList::OnHide() { Subscribe(false); }

void KingdomFoldList::OnDestroy() { RecyclingScrollView::OnDestroy(); }

}  // namespace features::kingdom
