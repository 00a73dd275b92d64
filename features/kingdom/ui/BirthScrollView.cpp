/*
 * Lists the kingdom table's ids in a grid and moves the scroll position to the store's
 * BirthSelectionChoose. OnShow loads the ids, sizes the content, chooses the middle entry and
 * publishes it; later BirthSelection events reach ShowData, which glides to the chosen index. The
 * base class asks for the row count and hands over rows through the overrides, so dataList must be
 * complete before Fill.
 */
#include "features/kingdom/ui/BirthScrollView.h"

#include <cmath>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/BirthItemNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tables/city/Kingdom.pb.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;

}  // namespace

// Five items have four gaps: item 2 lies at 2/4 = 0.5 and item 4 at 1. With one item or none the
// divisor 1 prevents a division by zero.
float BirthScrollView::PositionOf(std::size_t p, std::size_t n) {
    const std::size_t divisor = n > 1 ? n - 1 : 1;
    return static_cast<float>(static_cast<double>(p) / static_cast<double>(divisor));
}

void BirthScrollView::OnStart() {
    // OnShow calls this too, so a live template_ marks that the base start has already run.
    if (engine::Alive(template_)) return;  // starts once
    RecyclingScrollView::OnStart();
}

void BirthScrollView::OnShow(const core::BoxedValue&) {
    OnStart();
    dataList.clear();
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Kingdom>()) {
        for (const auto& row : table.Rows()) dataList.push_back(row.id());
    }
    if (grid_ && view_) {
        const float cellH = grid_->cellSize.y;
        // A view 500 high with cells of 120 gives ceil(4.17) = 5 rows; a cell height of 0 gives 0
        // instead of dividing by it.
        yVisibleCount = cellH > 0.0f ? static_cast<std::int32_t>(std::ceil(view_->sizeDelta().y / cellH)) : 0;  // no extra row
    }
    Fill();
    const std::size_t n = dataList.size();
    // Without kingdoms there is no middle entry to index, so the store's choice stays as it was
    // and nothing is published.
    if (n == 0) return;
    if (content_ && grid_) {
        const float columns = xVisibleCount > 0 ? static_cast<float>(xVisibleCount) : 1.0f;
        const float rows = std::ceil(static_cast<float>(n) / columns);
        content_->SetSizeDelta(engine::Vector2((grid_->cellSize.x + grid_->spacing.x) * static_cast<float>(n),
                                               (grid_->cellSize.y + grid_->spacing.y) * rows));
    }
    // Five entries give index 2, the exact middle; four also give 2, the later of the two middle
    // ones. The store is set before publishing because listeners read it there.
    KingdomInstance::Instance().BirthSelectionChoose = dataList[n / 2];
    core::EventManager::Instance().Publish(core::BirthSelection);
    // Jumps to the centre without a tween. On the first show the list subscribes only after its
    // own publish, so that choice starts no glide.
    if (scroll_) scroll_->SetHorizontalNormalizedPosition(0.5f);
    core::EventManager::Instance().Subscribe(
        core::BirthSelection, Action::Bind<&BirthScrollView::ShowData>(std::static_pointer_cast<BirthScrollView>(shared_from_this())));
}

void BirthScrollView::ShowData() {
    const std::int32_t choose = KingdomInstance::Instance().BirthSelectionChoose;
    // A choice missing from the list leaves p at 0, which glides to the start.
    std::size_t p = 0;
    for (std::size_t i = 0; i < dataList.size(); ++i) {
        if (dataList[i] == choose) p = i;
    }
    if (scroll_) engine::TweenEngine::HorizontalNormalizedPos(scroll_, PositionOf(p, dataList.size()), 0.25f);
}

void BirthScrollView::PrepareNode(engine::GameObject& node) { fresh_ = &node; }

void BirthScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dataList.size()) return;
    auto item = node.GetComponent<BirthItemNode>();
    if (!item) return;
    // The address is only compared, never dereferenced. Clearing it limits numbering to the first
    // bind after the row was made; index 0 gets number 1.
    if (fresh_ == &node) {
        item->SetIndex(index + 1);
        fresh_ = nullptr;
    }
    item->OnShow(core::BoxedValue::From<std::int32_t>(dataList[static_cast<std::size_t>(index)]));
}

// OnHide is empty, so a hidden list goes on following the choice until it is destroyed here.
void BirthScrollView::OnDestroy() {
    core::EventManager::Instance().Unsubscribe(
        core::BirthSelection, Action::Bind<&BirthScrollView::ShowData>(std::static_pointer_cast<BirthScrollView>(shared_from_this())));
    RecyclingScrollView::OnDestroy();
}

}  // namespace features::kingdom
