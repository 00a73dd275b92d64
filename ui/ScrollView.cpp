/*
 * Shows a long vertical list through a few reused nodes. OnStart finds the content, spacer and
 * template and measures the view; InitContainer sizes the content for the whole list and creates
 * the nodes; OnScroll then moves nodes from one end to the other and re-binds them.
 * beginIndexByTemplatePool is the data index of the topmost node, and the child order must keep
 * matching it.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "ui/TemplateNode.h"
#include "ui/UIFind.h"

namespace ui {
namespace {

// Converts without the undefined behaviour of an out-of-range cast: NaN gives 0, and larger
// magnitudes stop at plus or minus the int32 maximum.
std::int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v <= -std::numeric_limits<std::int32_t>::max()) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

}  // namespace

float ScrollView::NodeHeight() const { return templateRect_ ? templateRect_->sizeDelta().y : 0.0f; }

void ScrollView::OnStart() {
    auto own = transform();
    view_ = UIFind::Get<engine::RectTransform>(gameObject());
    content_ = UIFind::Get<engine::RectTransform>(own, "Viewport/Content");
    scroll_ = UIFind::Get<engine::ScrollRect>(gameObject());
    if (content_) {
        layout_ = content_->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
        spacer_ = UIFind::Get<engine::RectTransform>(content_->transform(), "TakeSpace");
        auto t = content_->transform();
        // The template is the first child that is not the spacer, whichever of them comes first.
        for (int i = 0; i < t->childCount(); ++i) {
            auto child = t->GetChild(i)->gameObject();
            if (!spacer_ || child != spacer_->gameObject()) {
                template_ = child;
                break;
            }
        }
        templateRect_ = template_ ? template_->GetComponent<engine::RectTransform>() : nullptr;
    }
    const float h = NodeHeight();
    // Rounded up, so a partly visible node counts: a view of 450 with nodes of 100 gives 5. An
    // unusable height gives 0.
    visibleCount = h > 0.0f && std::isfinite(h) && view_ ? ToInt(std::ceil(static_cast<double>(view_->sizeDelta().y) / h)) : 0;
    lastHideCount = 0;
    beginIndexByTemplatePool = 0;
}

void ScrollView::OnShow(const core::BoxedValue&) {
    if (scroll_) {
        std::weak_ptr<ScrollView> self = std::static_pointer_cast<ScrollView>(shared_from_this());
        // Held weakly, because this object owns a reference to the scroll part that stores the
        // handler.
        scroll_->onValueChanged.AddListener([self](engine::Vector2 p) {
            if (auto s = self.lock()) s->OnScroll(p);
        }, GetLifeToken());
    }
    std::vector<std::int32_t> items;
    for (std::int32_t i = 0; i < 17; ++i) items.push_back(i);
    dataList = items;
    InitContainer(dataList);
}

void ScrollView::UpdateNode(engine::GameObject& node, std::int32_t index) {
    if (auto n = node.GetComponent<TemplateNode>()) n->UpdateItem(index);
}

void ScrollView::InitContainer(const std::vector<std::int32_t>& items) {
    dataList = items;
    if (!engine::Alive(template_) || !content_) return;
    const float h = NodeHeight();
    if (!(h > 0.0f) || !std::isfinite(h)) return;
    template_->SetActive(true);
    const auto n = static_cast<std::int64_t>(items.size());
    // The content gets the height of all items, not of the pool, so the scroll range fits the full
    // list.
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, h * static_cast<float>(n)));
    std::int64_t pool = n;
    // Up to 5 items get a node each. Beyond that, the pool is the whole nodes that fit plus 2 if
    // the list overflows the view: 17 items of 100 in a view of 500 give 5 + 2 = 7.
    if (n > 5) {
        const float viewH = view_ ? view_->sizeDelta().y : 0.0f;
        pool = ToInt(std::trunc(static_cast<double>(viewH) / h)) + (h * static_cast<float>(n) > viewH ? 2 : 0);
        pool = std::min(pool, n);
    }
    templatePoolSize = static_cast<std::int32_t>(std::min<std::int64_t>(pool, std::numeric_limits<std::int32_t>::max()));
    for (std::int32_t i = 0; i < templatePoolSize; ++i) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        nodes_.push_back(copy);
        if (auto part = copy->GetComponent<app::UIComponent>()) {
            // OnStart comes before UpdateNode because TemplateNode finds its text there.
            part->OnStart();
            part->OnShow(core::BoxedValue::From<std::int32_t>(1));
        }
        UpdateNode(*copy, i);
    }
    // The template leaves the content so that OnScroll's child positions count only the spacer and
    // the nodes. It is kept for its height.
    template_->SetActive(false);
    template_->transform()->SetParent(nullptr, true);
}

void ScrollView::OnScroll(const engine::Vector2&) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(dataList.size(), INT32_MAX));
    const float h = NodeHeight();
    if (n < templatePoolSize || !(h > 0.0f) || !content_ || templatePoolSize == 0) return;
    const std::int32_t raw = ToInt(std::floor(static_cast<double>(content_->transform()->localPosition().y) / h));
    // Pulling past the top gives a negative count, taken as 0; the other bound limits scrolling
    // past the end.
    const std::int32_t hidden = raw < 0 ? 0 : std::min(n - visibleCount - 1, raw);
    if (hidden == lastHideCount) return;
    const float width = view_ ? view_->sizeDelta().x : 0.0f;
    if (spacer_) {
        // The spacer stands in for the items above the first node. With nodes of 100, a pool of 7
        // and 3 items hidden, it is 200 high and the first node shows item 2.
        spacer_->SetSizeDelta(engine::Vector2(width, hidden >= 2 ? h * static_cast<float>(hidden - 1) : 0.0f));
    }
    lastHideCount = hidden;
    auto content = content_->transform();
    {
        // Back at the top (hidden 0) the nodes go back to the first items as well.
        const std::int32_t first = std::max(0, std::min(n - templatePoolSize, hidden - 1));
        // Nodes go in behind the spacer, which stays first even through a jump longer than the pool.
        while (first < beginIndexByTemplatePool) {
            // Going up, the index drops before the binding, as the moved node becomes the new
            // first.
            auto last = content->GetChild(content->childCount() - 1);
            last->SetSiblingIndex(spacer_ ? 1 : 0);
            --beginIndexByTemplatePool;
            UpdateNode(*last->gameObject(), beginIndexByTemplatePool);
        }
        while (beginIndexByTemplatePool < first && content->childCount() > 1) {
            // Going down, the index rises after the binding: from 0 to 2 with a pool of 7, the two
            // top nodes move to the end and show items 7 and 8.
            auto head = content->GetChild(spacer_ ? 1 : 0);
            head->SetAsLastSibling();
            UpdateNode(*head->gameObject(), templatePoolSize + beginIndexByTemplatePool);
            ++beginIndexByTemplatePool;
        }
    }
    if (spacer_) spacer_->transform()->SetAsFirstSibling();
}

void ScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void ScrollView::OnDestroy() {
    OnHide();
    // The template was detached from the content, so it has to be destroyed separately.
    engine::EngineObject::Destroy(template_);
}

}  // namespace ui
