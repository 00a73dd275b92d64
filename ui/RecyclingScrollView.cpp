/*
 * Shows a long list through a small pool of nodes. OnStart detaches the template and works out how
 * many nodes cover the view, Fill sizes the content for the whole list and makes the pool, and the
 * scroll handlers move nodes from one end of the content to the other and bind them to new
 * indices. Leading space stands in for the items scrolled off in front. The order of the content's
 * children records which node shows which item, so nothing else may reorder them. OnStart must run
 * before Fill, and scrolling does nothing until Fill has made nodes.
 */
#include "ui/RecyclingScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "ui/UIFind.h"

namespace ui {
namespace {

// A double holds this value exactly, so the range tests in ToInt are exact too.
constexpr double kIntMax = std::numeric_limits<std::int32_t>::max();

// Guards the sizes used as divisors; NaN fails the first test.
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

// A float rounded as asked, held within int32 (NaN reads as 0).
std::int32_t ToInt(double v) {
    // NaN is the one value unequal to itself. It and the out-of-range values must be caught before
    // the cast, which is undefined for them.
    if (!(v == v)) return 0;
    if (v >= kIntMax) return std::numeric_limits<std::int32_t>::max();
    if (v <= -kIntMax) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::int32_t Floor(double v) { return ToInt(std::floor(v)); }
std::int32_t Ceil(double v) { return ToInt(std::ceil(v)); }

}  // namespace

// The node's size along the scroll direction; without a template it is 0, which makes LinearStep
// return early.
float RecyclingScrollView::NodeExtent() const {
    if (!templateRect_) return 0.0f;
    const engine::Vector2 s = templateRect_->sizeDelta();
    return cType == ContainerType::Horizontal ? s.x : s.y;
}

void RecyclingScrollView::OnStart() {
    cType = Layout();
    auto own = transform();
    view_ = UIFind::Get<engine::RectTransform>(gameObject());
    content_ = UIFind::Get<engine::RectTransform>(own, "Viewport/Content");
    scroll_ = UIFind::Get<engine::ScrollRect>(gameObject());
    if (content_ && content_->transform()->childCount() > 0) {
        template_ = content_->transform()->GetChild(0)->gameObject();
        templateRect_ = template_->GetComponent<engine::RectTransform>();
        // Detached so that the content holds just the pooled nodes; the scroll steps pick nodes by
        // child position and would otherwise move the template too.
        template_->transform()->SetParent(nullptr, true);
    }
    // Stays false unless the sizes below give workable counts, and Fill then makes no nodes.
    usable_ = false;
    auto contentGo = content_ ? content_->gameObject() : nullptr;
    // The listeners hold a weak pointer, so the scroll view does not keep this list alive.
    std::weak_ptr<RecyclingScrollView> self = std::static_pointer_cast<RecyclingScrollView>(shared_from_this());
    const engine::Vector2 viewSize = view_ ? view_->sizeDelta() : engine::Vector2();
    const engine::Vector2 nodeSize = templateRect_ ? templateRect_->sizeDelta() : engine::Vector2();
    switch (cType) {
        case ContainerType::Grid: {
            grid_ = UIFind::Get<engine::GridLayoutGroup>(contentGo);
            layout_ = grid_;
            const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
            if (scroll_) {
                scroll_->onValueChanged.AddListener([self](engine::Vector2 p) {
                    if (auto s = self.lock()) s->OnScrollGrid(p);
                }, GetLifeToken());
            }
            if (Positive(cell.x) && Positive(cell.y)) {
                // Columns are rounded down so that whole cells fit; rows are rounded up with one
                // spare for the row partly scrolled off. A 300 x 250 view with 100 x 100 cells
                // gives 3 columns and 4 rows.
                xVisibleCount = Floor(static_cast<double>(viewSize.x) / cell.x);
                yVisibleCount = Ceil(static_cast<double>(viewSize.y) / cell.y) + 1;
                usable_ = xVisibleCount > 0 && yVisibleCount > 0;
            }
            break;
        }
        case ContainerType::Horizontal:
        case ContainerType::Vertical: {
            const bool vertical = cType == ContainerType::Vertical;
            if (vertical) {
                layout_ = UIFind::Get<engine::VerticalLayoutGroup>(contentGo);
            } else {
                layout_ = UIFind::Get<engine::HorizontalLayoutGroup>(contentGo);
            }
            if (layout_) layout_->childAlignment = 0;
            if (scroll_) {
                scroll_->onValueChanged.AddListener([self, vertical](engine::Vector2 p) {
                    auto s = self.lock();
                    if (!s) return;
                    if (vertical) s->OnScrollVertical(p); else s->OnScrollHorizontal(p);
                }, GetLifeToken());
            }
            const float node = vertical ? nodeSize.y : nodeSize.x;
            const float viewExtent = vertical ? viewSize.y : viewSize.x;
            if (Positive(node)) {
                // A view of 250 with nodes of 100 gives 3. Zero is accepted, since Fill adds one
                // spare node.
                visibleCount = Ceil(static_cast<double>(viewExtent) / node);
                usable_ = visibleCount >= 0;
            }
            break;
        }
    }
    nodeList.clear();
    lastHideCount = 0;
    beginIndexByTemplatePool = 0;
}

void RecyclingScrollView::OnShow(const core::BoxedValue&) { Fill(); }

// Pads the front of the layout by the size of the hidden items, so the pooled nodes keep their
// place in the content. A subclass may make the space another way.
void RecyclingScrollView::SetLeadingSpace(std::int32_t pixels) {
    if (!layout_) return;
    if (cType == ContainerType::Horizontal) {
        layout_->padding.left = pixels;
    } else {
        layout_->padding.top = pixels;
    }
}

// Called at the end of a vertical step, after the nodes are in their new order; a subclass can
// replace the rebuild.
void RecyclingScrollView::FinishVerticalStep() { Rebuild(); }

// Lays the content out at once, so the new padding and child order take effect together.
void RecyclingScrollView::Rebuild() { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content_); }

void RecyclingScrollView::Bind(const std::shared_ptr<engine::RectTransform>& node, std::int32_t index) {
    if (auto go = node ? node->gameObject() : nullptr) BindNode(*go, index);
}

// A recycled node gets OnShow again with no OnHide in between, so its part must allow repeated
// calls.
void RecyclingScrollView::BindNode(engine::GameObject& node, std::int32_t index) {
    if (auto part = node.GetComponent<app::UIComponent>()) part->OnShow(core::BoxedValue::From<std::int32_t>(index));
}

// Starts over from item 0: the old nodes are destroyed, and the counters and leading space are
// cleared before the early returns, so an empty list keeps no scroll state either.
void RecyclingScrollView::Fill() {
    for (const auto& node : nodeList) {
        if (node) engine::EngineObject::Destroy(node->gameObject());
    }
    nodeList.clear();
    lastHideCount = 0;
    beginIndexByTemplatePool = 0;
    currRow = 0;
    SetLeadingSpace(0);
    const std::int32_t n = ItemCount();
    if (!engine::Alive(template_) || !content_) return;
    if (n <= 0 || !usable_) {
        template_->SetActive(false);
        return;
    }
    const engine::Vector2 view = view_ ? view_->sizeDelta() : engine::Vector2();
    const engine::Vector2 node = templateRect_ ? templateRect_->sizeDelta() : engine::Vector2();
    switch (cType) {
        case ContainerType::Grid: {
            const engine::Vector2 cell = grid_->cellSize;
            // The layout puts as many cells in a row as the list pools and scrolls per row; the
            // content's width (a size offset) does not decide it.
            grid_->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
            grid_->constraintCount = xVisibleCount;
            // Rounds up without a sum that could overflow: 10 items in 3 columns give 3 + 1 = 4
            // rows.
            const std::int32_t rows = n / xVisibleCount + (n % xVisibleCount != 0 ? 1 : 0);
            content_->SetSizeDelta(engine::Vector2(cell.x * static_cast<float>(xVisibleCount) - view.x,
                                                   cell.y * static_cast<float>(rows)));
            // Multiplied in 64 bits, as two int32 counts can overflow, then held at the int32
            // limit.
            templatePoolSize = static_cast<std::int32_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(xVisibleCount) * yVisibleCount, kIntMax));
            rowCount = rows;
            break;
        }
        case ContainerType::Horizontal:
            // The width is an offset from the view's, hence the subtraction: 20 nodes of 100 in a
            // view of 300 give 1700.
            content_->SetSizeDelta(engine::Vector2(node.x * static_cast<float>(n) - view.x, node.y));
            templatePoolSize = visibleCount + 1;
            break;
        case ContainerType::Vertical:
            content_->SetSizeDelta(engine::Vector2(node.x, node.y * static_cast<float>(n)));
            // The spare node covers a partly scrolled view: with nodes of 100 and a view of 250,
            // offset 90 shows 90 to 340, which touches four nodes, not three.
            templatePoolSize = visibleCount + 1;
            break;
    }
    template_->SetActive(true);
    // A short list gets one node per item. The scroll steps then hold the hidden count at 0, so
    // nodes are recycled just when the pool has its full size.
    templatePoolSize = std::min(templatePoolSize, n);
    nodeList.reserve(static_cast<std::size_t>(templatePoolSize));
    for (std::int32_t i = 0; i < templatePoolSize; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        auto rect = copy->GetComponent<engine::RectTransform>();
        nodeList.push_back(rect);
        // The order matters: PrepareNode sets up the node, OnStart lets its part find its
        // children, and BindNode then shows an item using both.
        PrepareNode(*copy);
        if (auto part = copy->GetComponent<app::UIComponent>()) part->OnStart();
        BindNode(*copy, i);
    }
    template_->SetActive(false);
}

// Moves the pool so that it starts at the first item still in view. With nodes of 100,
// visibleCount 3 and 20 items, offset 520 hides 5: the nodes showing 0 to 4 go to the end in turn
// and are bound to 4 to 8, which leaves 5 to 8 in the pool.
void RecyclingScrollView::LinearStep(float offset) {
    const float extent = NodeExtent();
    if (!Positive(extent) || nodeList.empty()) return;
    const std::int32_t n = ItemCount();
    const std::int32_t h = Floor(static_cast<double>(offset) / extent);
    // Capped so that the last pool ends on the last item: 20 - 3 - 1 = 16 leaves 16 to 19. Pulling
    // past the start gives a negative h, read as 0.
    const std::int32_t hidden = h < 0 ? 0 : std::max(0, std::min(n - visibleCount - 1, h));
    // Movement within one node changes nothing, so such scroll events stop here.
    if (hidden == lastHideCount) return;
    lastHideCount = hidden;
    SetLeadingSpace(ToInt(std::trunc(static_cast<double>(hidden) * extent)));
    auto content = content_->transform();
    const std::int32_t first = FirstNodeSlot();
    // Scrolling back: beginIndexByTemplatePool is the item of the first pooled node, so it is
    // lowered before the bind. Slot first, not 0, keeps anything placed ahead of the nodes where
    // it is.
    while (lastHideCount < beginIndexByTemplatePool) {
        auto last = content->GetChild(content->childCount() - 1);
        last->SetSiblingIndex(first);
        --beginIndexByTemplatePool;
        Bind(last->gameObject()->GetComponent<engine::RectTransform>(), beginIndexByTemplatePool);
    }
    while (beginIndexByTemplatePool < lastHideCount) {
        auto head = content->GetChild(first);
        head->SetAsLastSibling();
        // The item just past the pool's end; the start index must be raised after this, not
        // before.
        Bind(head->gameObject()->GetComponent<engine::RectTransform>(), templatePoolSize + beginIndexByTemplatePool);
        ++beginIndexByTemplatePool;
    }
    if (cType == ContainerType::Vertical) {
        FinishVerticalStep();
    } else {
        Rebuild();
    }
}

void RecyclingScrollView::OnScrollVertical(const engine::Vector2&) {
    if (content_) LinearStep(content_->transform()->localPosition().y);
}

void RecyclingScrollView::OnScrollHorizontal(const engine::Vector2&) {
    // The content's x falls as the list scrolls forward, so the sign is turned to give a growing
    // offset.
    if (content_) LinearStep(-content_->transform()->localPosition().x);
}

// The grid form of LinearStep, moving a whole row of nodes at a time. It works from child slot 0
// and does not use FirstNodeSlot, so the content must hold no other children.
void RecyclingScrollView::OnScrollGrid(const engine::Vector2&) {
    if (!content_ || !grid_ || nodeList.empty()) return;
    const float height = templateRect_ ? templateRect_->sizeDelta().y : 0.0f;
    if (!Positive(height)) return;
    const std::int32_t n = ItemCount();
    const std::int32_t h = Floor(static_cast<double>(content_->transform()->localPosition().y) / height);
    // With 10 rows and 4 pooled, at most 6 are hidden, leaving rows 6 to 9.
    const std::int32_t hidden = h < 0 ? 0 : std::max(0, std::min(rowCount - yVisibleCount, h));
    if (hidden == lastHideCount) return;
    lastHideCount = hidden;
    SetLeadingSpace(ToInt(std::trunc(static_cast<double>(hidden) * height)));
    auto content = content_->transform();
    while (lastHideCount < currRow) {
        --currRow;
        // Columns run backwards because each node goes to the front: row 2 of 3 columns binds 8,
        // 7, 6 and so reads 6, 7, 8.
        for (std::int32_t c = xVisibleCount - 1; c >= 0; --c) {
            auto last = content->GetChild(content->childCount() - 1);
            last->SetAsFirstSibling();
            Bind(last->gameObject()->GetComponent<engine::RectTransform>(), c + xVisibleCount * currRow);
            // The node may have been an unused cell of the last row, hidden by the loop below.
            last->gameObject()->SetActive(true);
        }
    }
    while (currRow < lastHideCount) {
        for (std::int32_t c = 0; c < xVisibleCount; ++c) {
            auto head = content->GetChild(0);
            head->SetAsLastSibling();
            // Cells past the last item are hidden but still moved, so that each row keeps its full
            // number of nodes. With 14 items, 3 columns and 4 pooled rows, the first step reaches
            // 12, 13 and 14, and the node for 14 is hidden. The 64-bit index cannot overflow near
            // the int32 limit.
            const std::int64_t index = c + static_cast<std::int64_t>(xVisibleCount) * (yVisibleCount + currRow);
            if (index < n) {
                Bind(head->gameObject()->GetComponent<engine::RectTransform>(), static_cast<std::int32_t>(index));
                head->gameObject()->SetActive(true);
            } else {
                head->gameObject()->SetActive(false);
            }
        }
        ++currRow;
    }
    Rebuild();
}

void RecyclingScrollView::OnDestroy() {
    OnHide();
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
    // The template was detached in OnStart, so destroying the content does not remove it.
    engine::EngineObject::Destroy(template_);
}

}  // namespace ui
