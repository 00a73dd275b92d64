/*
 * Scrolls a long soldier grid with a small pool of cells that are moved and bound again. OnStart
 * takes the first child of the content out as the template, and OnShow copies it just often enough
 * to cover the view plus spare rows. While the user drags, OnGridScrollRectDrag works out how many
 * rows lie above the view, widens the top padding by their height and moves whole rows of cells
 * from one end to the other. This relies on the children of the content being in data order,
 * starting at row currRow.
 */
#include "features/troops/TroopSoldierGridScrollView.h"

#include <algorithm>
#include <cmath>

#include "features/heroes/TroopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/Numeric.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {
using ::ui::UIFind;

// Truncates to an int32 and turns a result of INT32_MIN into 0, so that this extreme value doesn't
// enter the row and column arithmetic.
std::int32_t Checked(double v) {
    const std::int32_t r = platform::Numeric::TruncateToInt32(v);
    return r == INT32_MIN ? 0 : r;
}
}  // namespace

void TroopSoldierGridScrollView::OnStart() {
    view_ = UIFind::Get<engine::RectTransform>(gameObject());
    content_ = UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    scroll_ = UIFind::Get<engine::ScrollRect>(gameObject());
    if (content_ && content_->transform()->childCount() > 0) {
        template_ = content_->transform()->GetChild(0)->gameObject();
        // The template leaves the content so that it isn't counted or moved among the live cells.
        template_->transform()->SetParent(nullptr, true);
    }
    grid_ = content_ ? content_->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    if (scroll_) {
        std::weak_ptr<TroopSoldierGridScrollView> weak = std::static_pointer_cast<TroopSoldierGridScrollView>(shared_from_this());
        scroll_->onValueChanged.AddListener([weak](engine::Vector2) {
            if (auto s = weak.lock()) s->OnGridScrollRectDrag();
        }, GetLifeToken());
    }
    nodeList.clear();
    lastHideCount = 0;
}

void TroopSoldierGridScrollView::OnDestroy() {
    OnHide();
    // The scroll listener is added in OnStart, not in OnShow, so it is removed here and not on a
    // hide.
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void TroopSoldierGridScrollView::OnShow(const core::BoxedValue&) {
    for (const auto& cell : nodeList) engine::EngineObject::Destroy(cell);
    nodeList.clear();
    dataList.clear();
    for (const auto& [id, soldier] : heroes::TroopInstance::Instance().DicTroopSoldier) dataList.push_back(id);
    if (!engine::Alive(template_) || !content_ || !grid_ || !view_) return;
    if (dataList.empty()) {
        template_->SetActive(false);
        template_->transform()->SetParent(nullptr, true);
        return;
    }
    const float colPitch = grid_->cellSize.x + grid_->spacing.x;
    const float rowPitch = grid_->cellSize.y + grid_->spacing.y;
    const engine::Vector2 view = view_->sizeDelta();
    // A view narrower than one column still shows one column.
    xVisibleCount = std::max(1, colPitch > 0 ? Checked(std::floor(view.x / colPitch)) : 1);
    // The two extra rows cover one cut at either edge while scrolling: a view of 450 with a pitch
    // of 100 gives 5 + 2 = 7 rows.
    yVisibleCount = (rowPitch > 0 ? Checked(std::ceil(view.y / rowPitch)) : 0) + 2;
    const auto n = static_cast<std::int64_t>(dataList.size());
    // Rounds up, so a part-filled last row counts: 10 soldiers in 4 columns make 2 + 1 = 3 rows.
    // xVisibleCount is at least 1, so the division can't be by zero.
    const std::int64_t rows = n / xVisibleCount + (n % xVisibleCount != 0 ? 1 : 0);
    // The height set is what goes beyond the view: 10 rows of 100 in a view of 450 give 550.
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, static_cast<float>(rows) * rowPitch - view.y));
    // Never more cells than soldiers. The product is taken in 64 bits so that large counts can't
    // overflow before the minimum is applied.
    templatePoolSize = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(xVisibleCount) * yVisibleCount, n));
    rowCount = static_cast<std::int32_t>(rows);
    currRow = 0;
    // Active while it is being copied, so that the copies start out active; it is switched off
    // again after the loop.
    template_->SetActive(true);
    for (std::int32_t i = 0; i < templatePoolSize; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodeList.push_back(copy);
        if (auto part = copy->GetComponent<app::UIComponent>()) {
            // OnStart runs once per copy, ahead of its first OnShow. Later rebinding through Bind
            // calls just OnShow.
            part->OnStart();
            part->OnShow(core::BoxedValue::From<std::int32_t>(dataList[static_cast<std::size_t>(i)]));
        }
    }
    template_->SetActive(false);
}

void TroopSoldierGridScrollView::Bind(const std::shared_ptr<engine::GameObject>& cell, std::int64_t index) {
    if (!cell) return;
    // The last row may have fewer soldiers than columns. Its spare cells are switched off but stay
    // children of the content, so rows keep their full width when they are moved, and the next
    // valid bind switches them on again.
    if (index < 0 || index >= static_cast<std::int64_t>(dataList.size())) {
        cell->SetActive(false);
        return;
    }
    cell->SetActive(true);
    if (auto part = cell->GetComponent<app::UIComponent>()) {
        part->OnShow(core::BoxedValue::From<std::int32_t>(dataList[static_cast<std::size_t>(index)]));
    }
}

void TroopSoldierGridScrollView::OnGridScrollRectDrag() {
    if (!content_ || !grid_ || nodeList.empty()) return;
    const float rowPitch = grid_->cellSize.y + grid_->spacing.y;
    if (!(rowPitch > 0)) return;
    std::int32_t hidden = Checked(std::floor(content_->anchoredPosition().y / rowPitch));
    // Kept between 0 and the last row from which the pool still reaches the end: with 10 rows and
    // a pool of 7, at most 3. When all rows fit in the pool the result is 0, so a part-filled pool
    // is never recycled.
    hidden = hidden < 0 ? 0 : std::max(0, std::min(hidden, rowCount - yVisibleCount));
    if (hidden == lastHideCount) return;
    lastHideCount = hidden;
    // The padding stands in for the rows scrolled away: 2 hidden rows at a pitch of 100 give 200,
    // so the remaining cells keep their places.
    grid_->padding.top = Checked(static_cast<double>(hidden) * rowPitch);
    auto content = content_->transform();
    while (currRow > lastHideCount) {
        --currRow;
        // Scrolling back fills a row from right to left, because each cell is put in front of the
        // one before. Going to row 1 with 4 columns binds 7, 6, 5, 4, which then stand as 4, 5, 6,
        // 7.
        for (std::int32_t c = xVisibleCount - 1; c >= 0; --c) {
            auto last = content->GetChild(content->childCount() - 1);
            last->SetAsFirstSibling();
            Bind(last->gameObject(), c + static_cast<std::int64_t>(xVisibleCount) * currRow);
        }
    }
    while (currRow < lastHideCount) {
        for (std::int32_t c = 0; c < xVisibleCount; ++c) {
            if (content->childCount() == 0) break;
            auto first = content->GetChild(0);
            // Taking the cell out and adding it again puts it last among the children.
            first->SetParent(nullptr, true);
            first->SetParent(content, true);
            // The new row is the one just past the pool. With 4 columns, 7 pool rows and currRow
            // 0, the cells get indices 28 to 31; currRow goes up only after the whole row is
            // moved.
            Bind(first->gameObject(), c + static_cast<std::int64_t>(xVisibleCount) * (yVisibleCount + currRow));
        }
        ++currRow;
    }
    // Applies the new padding and child order at once instead of leaving them to a later layout
    // pass.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content_);
}

}  // namespace features::troops
