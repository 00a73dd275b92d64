/*
 * Builds a reward grid by cloning a template cell taken out of its own content. Show destroys the
 * old cells, makes sure the setup in _OnStart has run, copies the rewards into dataList, sizes the
 * content and clones one node per pooled reward. The delay step and claimed flag come from values
 * shared by the whole class, so they must be set before Show is called.
 */
#include "features/tasks/ui/ChapterTaskRewardScrollView.h"

#include <cmath>

#include "features/tasks/ui/ChapterTaskRewardItemNode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

// Shared by all grids: a value set for one row stays in force for the next until it is set again.
struct ClassWide {
    std::int32_t index = 0;
    bool geted = false;
};
ClassWide& Shared() { return platform::DroppedOnReset<ClassWide>::Instance("features.tasks.ChapterTaskRewardScrollView"); }

// Whole cells that fit; at least one, so that a small viewport still shows a cell per row and
// column and nothing divides by zero.
std::int32_t Fit(float extent, float cell) {
    // Written as a negated comparison so that a NaN cell size also ends here; the same form below
    // catches a NaN count. An extent of 350 with cells of 100 gives 3.
    if (!(cell > 0.0f) || !std::isfinite(cell)) return 1;
    const double n = std::floor(static_cast<double>(extent) / cell);
    if (!(n >= 1.0)) return 1;
    // The cap keeps the cast within the range of int32.
    return n >= 1e6 ? 1000000 : static_cast<std::int32_t>(n);
}

// Rounds up: 7 cells at 3 per row need 3 rows. The divisors come from Fit, so they are at least 1.
std::int32_t CeilDiv(std::int32_t n, std::int32_t d) { return n / d + (n % d != 0 ? 1 : 0); }

}  // namespace

std::int32_t& ChapterTaskRewardScrollView::Index() { return Shared().index; }
bool& ChapterTaskRewardScrollView::geted() { return Shared().geted; }

void ChapterTaskRewardScrollView::_OnStart() {
    // The template doubles as the setup-done mark. If the content or its first child is not there
    // yet, it stays null and the next showing tries again.
    if (template_) return;
    auto own = transform();
    content_ = ui::UIFind::Get<engine::RectTransform>(own, "Viewport/Content");
    if (!content_ || content_->transform()->childCount() == 0) return;
    template_ = content_->transform()->GetChild(0)->gameObject();
    // Taken out of the content so that it does not occupy a grid place beside its copies. It no
    // longer goes down with this object's children, which is why OnDestroy destroys it explicitly.
    template_->transform()->SetParent(nullptr, true);
    grid_ = content_->gameObject()->GetComponent<engine::GridLayoutGroup>();
    scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    auto view = ui::UIFind::Get<engine::RectTransform>(own, "Viewport");
    if (!view) view = gameObject()->GetComponent<engine::RectTransform>();
    const engine::Vector2 viewSize = view ? view->sizeDelta() : engine::Vector2();
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    xVisibleCount = Fit(viewSize.x, cell.x);
    yVisibleCount = Fit(viewSize.y, cell.y);
    nodeList.clear();
}

void ChapterTaskRewardScrollView::OnShow(const core::BoxedValue&) {
    DestroyNodes();
    _OnStart();
    dataList.clear();
    if (template_) template_->SetActive(false);
}

void ChapterTaskRewardScrollView::DestroyNodes() {
    for (const auto& node : nodeList) {
        // A node may already have been destroyed elsewhere while its pointer is still in the list.
        if (engine::Alive(node)) engine::EngineObject::Destroy(node);
    }
    nodeList.clear();
}

void ChapterTaskRewardScrollView::Show(const RewardList& rewards) {
    DestroyNodes();
    _OnStart();
    dataList.clear();
    for (const auto& r : rewards) dataList.push_back({r.id(), r.count()});
    if (!engine::Alive(template_) || !content_) return;
    const std::int32_t n = static_cast<std::int32_t>(dataList.size());
    if (n == 0) {
        template_->SetActive(false);
        return;
    }
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    const engine::Vector2 spacing = grid_ ? grid_->spacing : engine::Vector2();
    // With 3 columns, 2 rows and 7 rewards, the content is 4 cells wide (7 / 2 rounded up) and 3
    // high (7 / 3 rounded up), each cell counted with its spacing.
    content_->SetSizeDelta(engine::Vector2((cell.x + spacing.x) * static_cast<float>(CeilDiv(n, yVisibleCount)),
                                           (cell.y + spacing.y) * static_cast<float>(CeilDiv(n, xVisibleCount))));
    // In the same example the pool is min(3 x 3, 7) = 7. The product is taken in 64 bits because
    // both counts can reach a million.
    const std::int64_t pool = std::min<std::int64_t>(static_cast<std::int64_t>(xVisibleCount) * (yVisibleCount + 1), n);
    rowCount = CeilDiv(n, xVisibleCount);
    currRow = 0;
    template_->SetActive(true);
    // Read once before the loop, so every cell of this showing gets the same delay step and flag.
    const std::int32_t index = Index();
    const bool claimed = geted();
    for (std::int32_t i = 0; i < pool; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), false);
        nodeList.push_back(copy);
        auto cellPart = copy->GetComponent<ChapterTaskRewardItemNode>();
        if (!cellPart) continue;
        cellPart->OnStart();
        cellPart->Create(i, index);
        ChapterTaskRewardItemNode::Geted(claimed);
        cellPart->Show(dataList[static_cast<std::size_t>(i)]);
    }
    // Goes back to the top of the list and keeps the horizontal position.
    if (scroll_) scroll_->SetNormalizedPosition(engine::Vector2(scroll_->normalizedPosition().x, 1.0f));
    template_->SetActive(false);
}

void ChapterTaskRewardScrollView::OnDestroy() {
    OnHide();
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    if (engine::Alive(template_)) engine::EngineObject::Destroy(template_);
}

}  // namespace features::tasks
