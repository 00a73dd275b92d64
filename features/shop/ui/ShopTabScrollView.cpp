/*
 * Builds the market's tab column by cloning the content's first child once per item type, sizes
 * the content to fit, then publishes a default type. UIShop hands the ids to Show, which rebuilds
 * all tabs. Each tab subscribes to ShopChooseItemTab while being built, so the default must be
 * published after the last one exists. From then on a tap publishes the same event, and the tabs
 * and UIShop both react to it; the tabs never call each other.
 */
#include "features/shop/ui/ShopTabScrollView.h"

#include <cmath>
#include <cstdint>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/shop/ShopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::shop {

void ShopTabScrollView::OnStart() {
    if (started_) return;
    // Show calls OnStart every time, but the template may be taken only once: after the first
    // build it leaves the content, and child 0 would then be a live tab.
    started_ = true;
    content_ = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    grid_ = content_ ? content_->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    if (content_ && content_->transform()->childCount() > 0) {
        template_ = content_->transform()->GetChild(0)->gameObject();
        template_->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    }
}

void ShopTabScrollView::Show(const std::vector<std::int32_t>& ids) {
    OnStart();
    dataList = ids;
    InitContainer();
}

void ShopTabScrollView::InitContainer() {
    // Old tabs go first, so a rebuild never mixes two id lists.
    for (const auto& node : cacheObjs) {
        if (node) engine::EngineObject::Destroy(node->gameObject());
    }
    cacheObjs.clear();
    if (engine::Alive(template_) && content_) {
        // A clone takes over the template's active state, so the template is switched on for the
        // copying and off again at the end.
        template_->SetActive(true);
        const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
        const engine::Vector2 spacing = grid_ ? grid_->spacing : engine::Vector2();
        const double across = static_cast<double>(cell.x) + spacing.x;
        // Whole cells across the content: width 350 with cell 100 and spacing 10 gives floor(350 /
        // 110) = 3 columns. Without a grid, across is 0 and one column is used.
        double fit = across > 0.0 ? std::floor(static_cast<double>(content_->sizeDelta().x) / across) : 1.0;
        if (!(fit >= 1.0)) fit = 1.0;  // zero columns (or a broken size) count as one
        // The cap keeps the cast to an integer defined even for an infinite width.
        const auto columns = static_cast<std::size_t>(std::min(fit, 1.0e6));
        // Rounds up, so a part-filled last row gets its height: 7 ids in 3 columns make 2 + 1 = 3
        // rows.
        const std::size_t rows = dataList.size() / columns + (dataList.size() % columns != 0 ? 1 : 0);
        content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, static_cast<float>(rows) * (cell.y + spacing.y)));
        for (std::int32_t id : dataList) {
            auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
            copy->transform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            auto node = copy->GetComponent<ShopTabNode>();
            // A copy without the component is dropped, so cacheObjs can be shorter than dataList.
            if (!node) {
                engine::EngineObject::Destroy(copy);
                continue;
            }
            node->OnShow(core::BoxedValue::From<std::int32_t>(id));
            cacheObjs.push_back(node);
        }
    }
    if (const auto types = app::TableRows::TryGet<ExcelToProtobuf::Table_Item_type>()) {
        for (std::size_t i = 0; i < types.Count(); ++i) {
            if (types.RowAt(i).tab_order() != 1) continue;
            core::EventManager::Instance().Publish<std::int32_t>(core::ShopChooseItemTab, types.RowAt(i).id());
            break;
        }
    }
    if (engine::Alive(template_)) {
        template_->SetActive(false);
        // Detached so that the grid gives the template no cell; the content's children are then
        // just the tabs.
        template_->transform()->SetParent(nullptr, true);
    }
}

void ShopTabScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void ShopTabScrollView::OnDestroy() {
    // The template has no parent after a build, so it does not go away with the content and is
    // destroyed here.
    engine::EngineObject::Destroy(template_);
    OnHide();
}

void ShopTabNode::OnStart() {
    auto root = transform();
    mItemTypeBtn = ui::UIFind::Get<engine::Button>(root, "mItemTypeBtn");
    mTabImg = ui::UIFind::Get<engine::Image>(root, "mItemTypeBtn/Img1/mTabImg");
    mImg2 = ui::UIFind::Get<engine::Image>(root, "mItemTypeBtn/mImg2");
}

void ShopTabNode::OnShow(const core::BoxedValue& data) {
    const std::int64_t id = data.IsInteger() ? data.ToLong() : 0;
    // Data that is no integer, or lies outside int32, becomes type 0 instead of being cut to some
    // other type's id.
    Tab = id >= INT32_MIN && id <= INT32_MAX ? static_cast<std::int32_t>(id) : 0;
    OnStart();
    if (mImg2) {
        highlight = mImg2->gameObject()->GetComponent<engine::CanvasGroup>();
        if (!highlight) highlight = mImg2->gameObject()->AddComponent<engine::CanvasGroup>();
    }
    if (mItemTypeBtn) {
        // The button is held by the node, so its listener holds the node weakly; a strong pointer
        // would form a cycle.
        std::weak_ptr<ShopTabNode> weak = std::static_pointer_cast<ShopTabNode>(shared_from_this());
        mItemTypeBtn->onClick.RemoveAllListeners();
        mItemTypeBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItemTypeBtn();
        }, GetLifeToken());
    }
    if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(Tab)) {
        if (mTabImg) mTabImg->SetSprite(row->icon());
        if (auto inner = mImg2 ? ui::UIFind::Get<engine::Image>(mImg2->transform(), "Img") : nullptr) inner->SetSprite(row->icon());
    }
    core::EventManager::Instance().Subscribe(
        core::ShopChooseItemTab,
        core::MyEventAction<std::int32_t>::Bind<&ShopTabNode::OnChooseTab>(std::static_pointer_cast<ShopTabNode>(shared_from_this())));
}

void ShopTabNode::OnChooseTab(std::int32_t tab) {
    if (!highlight) return;
    // Stops a fade still running from an earlier choice, which would otherwise work against the
    // new one.
    engine::TweenEngine::Instance().Kill(*highlight);
    engine::TweenEngine::Fade(highlight, tab == Tab ? 1.0f : 0.0f, 0.45f);
}

void ShopTabNode::OnButtonClick_mItemTypeBtn() {
    auto& store = ShopInstance::Instance();
    // Buy and sell choices are both cleared before publishing, so a listener that reads the store
    // finds no choice from the previous type.
    store.ShopBuyChooseIndex = 0;
    store.ShopSelfItemUid = 0;
    core::EventManager::Instance().Publish<std::int32_t>(core::ShopChooseItemTab, Tab);
}

void ShopTabNode::OnHide() {
    if (mItemTypeBtn) mItemTypeBtn->onClick.RemoveAllListeners();
}

}  // namespace features::shop
