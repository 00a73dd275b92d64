/*
 * Builds the reward rows once, scrolls them so that a chosen Order stands in the middle, and
 * derives the selection from whichever row is nearest the centre. Each scroll change goes through
 * OnHorizontalScrollRectDrag, which updates the shared store, publishes the redraw event for the
 * items and only then runs the base class's recycling step. Node names carry the Order from
 * ArenaGiftItem back to CentreOrder. A show sets the position and confirms the selection after a
 * short delay, while a click only scrolls and lets the passing rows change the selection.
 */
#include "arena/screens/ArenaGiftScrollView.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/tables/TableRows.h"
#include "arena/screens/ArenaGiftItem.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tables/combat/ArenaRows.h"

namespace arena::screens {
namespace {

using engine::TweenEngine;

// A node's name as the Order it shows; 0 for a placeholder or a name that is no number.
std::int32_t NameOrder(const std::string& name) {
    std::int32_t value = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // The whole name must be a number that fits: "12" gives 12, while "12a", an empty name and an
    // overflowing number give 0.
    return ec == std::errc() && ptr == end ? value : 0;
}

}  // namespace

void ArenaGiftScrollView::OnStart() {
    RecyclingScrollView::OnStart();
    // The centre row is chosen before the recycling step, so the list takes the scroll changes.
    if (scroll_) {
        // This must follow the base start, as it drops the listeners present on the scroll view by
        // then. The recycling step is called from OnHorizontalScrollRectDrag instead.
        scroll_->onValueChanged.RemoveAllListeners();
        std::weak_ptr<ArenaGiftScrollView> self = std::static_pointer_cast<ArenaGiftScrollView>(shared_from_this());
        scroll_->onValueChanged.AddListener(
            [self](engine::Vector2 p) {
                if (auto s = self.lock(); s && s->IsAlive()) s->OnHorizontalScrollRectDrag(p);
            },
            GetLifeToken());
    }
    core::EventManager::Instance().Subscribe(
        core::ArenaRewardLevelShowClick,
        core::MyEventAction<std::int32_t>::Bind<&ArenaGiftScrollView::OnArenaRewardClick>(
            std::static_pointer_cast<ArenaGiftScrollView>(shared_from_this())));
}

void ArenaGiftScrollView::BuildDataList() {
    dataList.clear();
    // The two default rows have order 0 and put the first reward row at entry 2. Ten reward rows
    // give 13 entries: 0 and 1 empty, 2 to 11 real, 12 empty.
    dataList.resize(2);
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>();
    if (table) {
        for (const auto* row : tables::ArenaRows::RewardList(table)) dataList.push_back(*row);
    }
    dataList.emplace_back();
}

std::int32_t ArenaGiftScrollView::ItemCount() const {
    const auto n = dataList.size();
    return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(n);
}

void ArenaGiftScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    if (auto item = node.GetComponent<ArenaGiftItem>()) item->ShowRow(dataList[static_cast<std::size_t>(index)]);
}

void ArenaGiftScrollView::OnShow(const core::BoxedValue&) {
    if (scroll_) {
        scroll_->SetEnabled(true);
        scroll_->SetInertia(true);
    }
    // Later shows keep the nodes and rows already made and only move the list.
    if (nodeList.empty()) {
        BuildDataList();
        Fill();
    }
    const auto current = features::ArenaInstance::Instance().findCurrentArena();
    first_index = current ? current->order() : 1;
    SetIndex(first_index, true);
}

float ArenaGiftScrollView::Position(std::int32_t p, std::int32_t n) {
    if (n <= 5) return 0.0f;
    const float divisor = static_cast<float>(n - 5);
    // With n = 13 the divisor is 8: entry 2 gives 0, entry 7 gives 0.625, and entry 11 (n - 2)
    // gives 8 / 8 = 1. Entry 12 would give 1.25 and is clamped to 1.
    const float v = p == n - 2 ? static_cast<float>(p - 3) / divisor : static_cast<float>(p - 2) / divisor;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void ArenaGiftScrollView::SetIndex(std::int32_t index, bool first) {
    const std::int32_t n = ItemCount();
    // Stays the result when no row matches. On an empty list p is -1, which is harmless as
    // Position returns 0 for five entries or fewer.
    std::int32_t p = n - 1;
    for (std::int32_t i = 0; i < n; ++i) {
        if (dataList[static_cast<std::size_t>(i)].order() == index) {
            p = i;
            break;
        }
    }
    const float v = Position(p, n);
    if (!scroll_) return;
    if (first) {
        scroll_->SetHorizontalNormalizedPosition(v);
        // Moving the list can run the scroll listener and, through its event, other code that may
        // end this component.
        if (!IsAlive()) return;
        TweenEngine::Instance().Kill(*scroll_);
        std::weak_ptr<ArenaGiftScrollView> self = std::static_pointer_cast<ArenaGiftScrollView>(shared_from_this());
        // The zero-length tween sets the position once more after 0.1 seconds. Its completion then
        // restores first_index as the selection, whatever row the scroll changes had chosen
        // meanwhile. The weak pointer lets the list go before that.
        TweenEngine::HorizontalNormalizedPos(scroll_, v, 0.0f)->SetDelay(0.1f)->OnComplete([self] {
            auto s = self.lock();
            if (!s || !s->IsAlive()) return;
            features::ArenaInstance::Instance().ArenaRewardLevelShow = s->first_index;
            core::EventManager::Instance().Publish(core::ArenaRewardLevelShow);
        });
    } else {
        // A click during an earlier scroll replaces it, so two tweens do not drive the position at
        // once.
        TweenEngine::Instance().Kill(*scroll_);
        TweenEngine::HorizontalNormalizedPos(scroll_, v, 0.2f)->SetDelay(0.05f);
    }
}

std::int32_t ArenaGiftScrollView::CentreOrder() const {
    const float centre = transform()->position().x;
    // Also the search limit: a node 10000 units or more from the centre is never chosen.
    float best = 10000.0f;
    std::int32_t order = 0;
    for (const auto& node : nodeList) {
        if (!engine::Alive(node)) continue;
        const std::int32_t o = NameOrder(node->gameObject()->GetName());
        if (o == 0) continue;
        const float d = std::fabs(node->transform()->position().x - centre);
        if (d < best) {
            best = d;
            order = o;
        }
    }
    return order;
}

void ArenaGiftScrollView::OnHorizontalScrollRectDrag(const engine::Vector2& position) {
    DragingTime = 0.15f;
    Draging = true;
    const std::int32_t order = CentreOrder();
    auto& store = features::ArenaInstance::Instance();
    // Scroll changes come in quick succession, so the items are redrawn only when the centre row
    // really changes.
    if (order != store.ArenaRewardLevelShow) {
        store.ArenaRewardLevelShow = order;
        core::EventManager::Instance().Publish(core::ArenaRewardLevelShow);
        if (!IsAlive()) return;
    }
    // Comes after the store update, so a node that is given a new row here draws its marks from
    // the new selection.
    OnScrollHorizontal(position);
}

void ArenaGiftScrollView::OnHide() {
    if (!scroll_) return;
    // The nodes and dataList are kept; the next OnShow enables scrolling and inertia again and
    // recentres the list.
    scroll_->SetHorizontalNormalizedPosition(0.0f);
    scroll_->SetInertia(false);
    scroll_->SetEnabled(false);
}

void ArenaGiftScrollView::OnDestroy() {
    RecyclingScrollView::OnDestroy();
    // Every subscriber of the click goes, as the list is the only one that hears it.
    core::EventManager::Instance().RemoveAllSubscribe(core::ArenaRewardLevelShowClick);
}

}  // namespace arena::screens
