/*
 * Shows the item types as a scrolling column with a pool of row nodes that may be smaller than the
 * number of types. OnStart measures the view and the template, OnShow reads the table and has
 * InitContainer build the pool, and OnScroll moves nodes from one end to the other and rebinds
 * them, while a spacer stands in for rows above. Selection travels through the
 * Storage_LeftTypeTab_Change event: a clicked node publishes its id, and the nodes, subscribed
 * since their own OnShow, set their marks from it.
 */
#include "features/items/ui/LeftTabScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

// NaN gives 0 and values beyond the range stop at plus or minus 2147483647, because casting such a
// double straight to int32 is undefined.
std::int32_t ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v <= -std::numeric_limits<std::int32_t>::max()) return -std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Zero stands for no usable template; callers test for a height above 0 before they divide by it.
float LeftTabScrollView::TemplateHeight() const { return template_ ? template_->sizeDelta().y : 0.0f; }

void LeftTabScrollView::OnStart() {
    view_ = gameObject()->GetComponent<engine::RectTransform>();
    scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    content_ = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    if (content_ && content_->transform()->childCount() > 0) {
        template_ = content_->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
    }
    mTakeSpace = content_ ? ui::UIFind::Get<engine::RectTransform>(content_->transform(), "TakeSpace") : nullptr;
    const float h = TemplateHeight();
    // Rounded up, so a partly seen row counts: a view 500 high with rows of 120 gives 5.
    visibleCount = h > 0.0f && view_ ? ToInt(std::ceil(static_cast<double>(view_->sizeDelta().y) / h)) : 0;
    lastHideCount = 0;
    beginIndexByTemplatePool = 0;
    cacheNodes.clear();
}

void LeftTabScrollView::OnShow(const core::BoxedValue&) {
    if (scroll_) {
        std::weak_ptr<LeftTabScrollView> weak = std::static_pointer_cast<LeftTabScrollView>(shared_from_this());
        scroll_->onValueChanged.RemoveAllListeners();
        scroll_->onValueChanged.AddListener([weak](engine::Vector2 p) {
            if (auto s = weak.lock()) s->OnScroll(p);
        }, GetLifeToken());
    }
    std::vector<const ExcelToProtobuf::Item_type*> rows;
    const auto types = app::TableRows::TryGet<ExcelToProtobuf::Table_Item_type>();
    for (std::size_t i = 0; types && i < types.Count(); ++i) rows.push_back(&types.RowAt(i));
    std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->tab_order() < b->tab_order(); });
    dataList.clear();
    for (const auto* row : rows) {
        if (row->tab_show()) dataList.push_back(row->id());
    }
    for (const auto& node : cacheNodes) {
        if (node) engine::EngineObject::Destroy(node->gameObject());
    }
    cacheNodes.clear();
    InitContainer(dataList);
}

void LeftTabScrollView::InitContainer(const std::vector<std::int32_t>& list) {
    const float h = TemplateHeight();
    if (template_ && engine::Alive(template_->gameObject()) && content_) {
        auto tpl = template_->gameObject();
        tpl->SetActive(true);
        const auto n = static_cast<std::int64_t>(list.size());
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, h * static_cast<float>(n)));
        std::int64_t pool = n;
        // Up to five rows get a node each. Beyond that the pool is the number of whole rows that
        // fit, plus two when the content overflows the view: a view of 480, rows of 120 and 10
        // types give 4 + 2 = 6 nodes. The cap at n keeps the binding loop below inside the list.
        if (n > 5 && h > 0.0f) {
            const float viewH = view_ ? view_->sizeDelta().y : 0.0f;
            pool = ToInt(std::trunc(static_cast<double>(viewH) / h)) + (content_->sizeDelta().y > viewH ? 2 : 0);
            pool = std::min(pool, n);
        }
        templatePoolSize = static_cast<std::int32_t>(pool);
        for (std::int32_t i = 0; i < templatePoolSize; ++i) {
            auto copy = engine::GameObject::Instantiate(tpl, content_->transform(), true);
            auto node = copy->GetComponent<LeftTabItemNode>();
            if (!node) continue;
            // The order matters: OnStart finds the images, OnShow sets curType to 1, and
            // UpdateItem then compares curType with the id to set the mark.
            node->OnStart();
            node->OnShow(core::BoxedValue::From<std::int32_t>(1));
            node->UpdateItem(0, list[static_cast<std::size_t>(i)]);
            cacheNodes.push_back(node);
        }
    }
    // Published after the nodes have subscribed, so that they hear it too. The search covers the
    // whole table and not just the tabs shown, so a row with tab_show off can still be announced.
    if (const auto types = app::TableRows::TryGet<ExcelToProtobuf::Table_Item_type>()) {
        for (std::size_t i = 0; i < types.Count(); ++i) {
            if (types.RowAt(i).tab_order() != 1) continue;
            core::EventManager::Instance().Publish<std::int32_t>(core::Storage_LeftTypeTab_Change, types.RowAt(i).id());
            break;
        }
    }
    if (template_ && engine::Alive(template_->gameObject())) {
        template_->gameObject()->SetActive(false);
        // Taken out of the content so that it does not count among the children OnScroll picks by
        // position. It then no longer goes away with the content, which is why OnDestroy destroys
        // it separately.
        template_->transform()->SetParent(nullptr, true);
    }
}

void LeftTabScrollView::OnScroll(const engine::Vector2&) {
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(dataList.size(), 1u << 20));
    if (n < templatePoolSize || !content_) return;
    const float h = TemplateHeight();
    if (!(h > 0.0f)) return;
    const std::int32_t raw = ToInt(std::floor(content_->transform()->localPosition().y / h));
    const std::int32_t hidden = raw < 0 ? 0 : std::min(raw, n - visibleCount - 1);
    if (hidden == lastHideCount) return;
    const float viewW = view_ ? view_->sizeDelta().x : 0.0f;
    // The spacer is one row shorter than the hidden part, because one hidden row keeps its node
    // above the view. With rows of 120, a view of 480, 10 types and the content at y = 370, hidden
    // is 3, the spacer is 240 high and want below is 2, so a pool of 6 holds entries 2 to 7.
    if (mTakeSpace) mTakeSpace->SetSizeDelta(engine::Vector2(viewW, hidden >= 2 ? h * static_cast<float>(hidden - 1) : 0.0f));
    lastHideCount = hidden;
    auto content = content_->transform();
    auto nodeAt = [](const std::shared_ptr<engine::Transform>& t) {
        return t ? t->gameObject()->GetComponent<LeftTabItemNode>() : nullptr;
    };
    if (hidden > 0) {
        const std::int32_t want = std::max(0, std::min(n - templatePoolSize, hidden - 1));
        while (beginIndexByTemplatePool > want) {
            auto last = content->GetChild(content->childCount() - 1);
            last->SetSiblingIndex(0);
            --beginIndexByTemplatePool;
            if (auto node = nodeAt(last)) node->UpdateItem(0, dataList[static_cast<std::size_t>(beginIndexByTemplatePool)]);
        }
        // Child 0 is the spacer, so child 1 is the topmost node. Detaching and attaching it again
        // puts it last, and it takes the entry after the pool's last one: from begin 0 with a pool
        // of 6, that is entry 6.
        while (beginIndexByTemplatePool < want && content->childCount() > 1) {
            auto top = content->GetChild(1);
            top->SetParent(nullptr, true);
            top->SetParent(content, true);
            const auto index = static_cast<std::size_t>(beginIndexByTemplatePool) + static_cast<std::size_t>(templatePoolSize);
            if (auto node = nodeAt(top); node && index < dataList.size()) node->UpdateItem(0, dataList[index]);
            ++beginIndexByTemplatePool;
        }
    }
    if (mTakeSpace) {
        mTakeSpace->transform()->SetParent(content, true);
        // Puts the spacer back at child 0, a place the backward loop takes from it and the forward
        // loop counts on.
        mTakeSpace->transform()->SetAsFirstSibling();
    }
}

void LeftTabScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void LeftTabScrollView::OnDestroy() {
    OnHide();
    if (template_) engine::EngineObject::Destroy(template_->gameObject());
}

void LeftTabItemNode::OnStart() {
    auto root = transform();
    mImg2 = ui::UIFind::Get<engine::Image>(root, "mItemTypeBtn/mImg2");
    mTabImg = ui::UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/mTabImg");
    mItemTypeBtn = ui::UIFind::Get<engine::Button>(root, "mItemTypeBtn");
    root->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void LeftTabItemNode::OnShow(const core::BoxedValue& data) {
    const std::int64_t v = data.IsInteger() ? data.ToLong() : 0;
    curType = v >= INT32_MIN && v <= INT32_MAX ? static_cast<std::int32_t>(v) : 0;
    auto self = std::static_pointer_cast<LeftTabItemNode>(shared_from_this());
    if (mItemTypeBtn) {
        std::weak_ptr<LeftTabItemNode> weak = self;
        mItemTypeBtn->onClick.RemoveAllListeners();
        mItemTypeBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItemTypeBtn();
        }, GetLifeToken());
    }
    core::EventManager::Instance().Subscribe(core::Storage_LeftTypeTab_Change,
                                             core::MyEventAction<std::int32_t>::Bind<&LeftTabItemNode::OnLeftTypeTabChange>(self));
}

void LeftTabItemNode::UpdateItem(std::int32_t, std::int32_t _id) {
    id = _id;
    if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(id)) {
        if (mTabImg) mTabImg->SetSprite(row->icon());
        if (auto inner = mImg2 ? ui::UIFind::Get<engine::Image>(mImg2->transform(), "Img") : nullptr) inner->SetSprite(row->icon());
    }
    // curType follows the change event whichever type the node shows, so a node recycled by
    // scrolling can set its mark without asking the list.
    if (mImg2) mImg2->gameObject()->SetActive(curType == id);
}

void LeftTabItemNode::OnButtonClick_mItemTypeBtn() {
    if (mImg2) mImg2->gameObject()->SetActive(true);
    core::EventManager::Instance().Publish<std::int32_t>(core::Storage_LeftTypeTab_Change, id);
}

void LeftTabItemNode::OnLeftTypeTabChange(std::int32_t _id) {
    if (mImg2) mImg2->gameObject()->SetActive(_id == id);
    curType = _id;
}

void LeftTabItemNode::OnHide() {
    if (mItemTypeBtn) mItemTypeBtn->onClick.RemoveAllListeners();
    // The action is bound afresh from the same method and node, since OnShow keeps no handle to
    // the one it subscribed.
    core::EventManager::Instance().Unsubscribe(
        core::Storage_LeftTypeTab_Change,
        core::MyEventAction<std::int32_t>::Bind<&LeftTabItemNode::OnLeftTypeTabChange>(
            std::static_pointer_cast<LeftTabItemNode>(shared_from_this())));
}

}  // namespace features::itemsui
