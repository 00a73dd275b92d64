/*
 * Builds a grid by filtering the player's items by type and cloning a template cell for each
 * match, and runs the selection among those cells. The grid's Show fills dataList, destroys the
 * old clones and hands over to InitContainer, which sizes the content and fills each clone. A
 * pressed cell publishes its item on the event bus, and the subscribed cells compare it with their
 * own, so no cell needs to know the others.
 */
#include "features/items/ui/StorageGridScrollView.h"

#include <cmath>

#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void StorageGridScrollView::OnStart() {
    content_ = ui::UIFind::Get<engine::RectTransform>(transform(), "Viewport/Content");
    grid_ = content_ ? content_->gameObject()->GetComponent<engine::GridLayoutGroup>() : nullptr;
    scroll_ = gameObject()->GetComponent<engine::ScrollRect>();
    // The content's first child serves as the template, so it has to be in place before any clone
    // is added.
    if (content_ && content_->transform()->childCount() > 0) template_ = content_->transform()->GetChild(0)->gameObject();
    cacheObjs.clear();
}

void StorageGridScrollView::Show(const BagSelectNew& select) {
    dataList.clear();
    for (const auto& [uid, item] : ItemInstance::Instance().PlayerItems) {
        if (!item) continue;
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
        if (row != nullptr && row->type() == select.curTypeSelect) dataList.push_back(item);
    }
    // Only clones are held in cacheObjs, so the template survives this loop and can be copied
    // again.
    for (const auto& cell : cacheObjs) engine::EngineObject::Destroy(cell);
    cacheObjs.clear();
    InitContainer(dataList);
}

void StorageGridScrollView::InitContainer(const std::vector<BagGridScrollView::ItemPtr>& list) {
    if (!engine::Alive(template_) || !content_) return;
    // A copy takes over the active state of its source, so the template is on while clones are
    // made and off again afterwards.
    template_->SetActive(true);
    const engine::Vector2 cell = grid_ ? grid_->cellSize : engine::Vector2();
    const engine::Vector2 spacing = grid_ ? grid_->spacing : engine::Vector2();
    const double across = static_cast<double>(cell.x) + spacing.x;
    // Columns are the whole steps of cell plus spacing that fit the width: 500 wide with cells of
    // 100 and spacing 20 gives floor(500 / 120) = 4. A step of zero or less gives 1.
    double fit = across > 0.0 ? std::floor(content_->sizeDelta().x / across) : 1.0;
    // The negated test also catches NaN, which fails every comparison. With the cap below, the
    // cast stays in range and the divisor is at least 1.
    if (!(fit >= 1.0)) fit = 1.0;
    const auto columns = static_cast<std::size_t>(std::min(fit, 1.0e6));
    // Rounds up so that a partly filled last row gets its height: 9 items in 4 columns make 2 + 1
    // = 3 rows.
    const std::size_t rows = list.size() / columns + (list.size() % columns != 0 ? 1 : 0);
    content_->SetSizeDelta(engine::Vector2(content_->sizeDelta().x, static_cast<float>(rows) * (cell.y + spacing.y)));
    for (const auto& item : list) {
        auto copy = engine::GameObject::Instantiate(template_, content_->transform(), true);
        if (auto node = copy->GetComponent<StorageItemNode>()) node->Show(item);
        cacheObjs.push_back(copy);
    }
    template_->SetActive(false);
    // Moved out of the content so that it is no child of the grid; OnDestroy therefore has to
    // destroy it by itself.
    template_->transform()->SetParent(nullptr, true);
}

void StorageGridScrollView::OnHide() {
    if (scroll_) scroll_->onValueChanged.RemoveAllListeners();
}

void StorageGridScrollView::OnDestroy() {
    engine::EngineObject::Destroy(template_);
    OnHide();
}

void StorageItemNode::OnStart() {
    auto root = transform();
    mItem = ui::UIFind::Get<engine::Button>(root, "mItem");
    mSelectImg = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mSelectImg"));
    mText = ui::UIFind::Get<engine::Text>(root, "mItem/mText");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
}

void StorageItemNode::Show(const BagGridScrollView::ItemPtr& item) {
    // The lookups run here so that a clone can be filled right after it is created, whether or not
    // its own OnStart has run.
    OnStart();
    auto self = std::static_pointer_cast<StorageItemNode>(shared_from_this());
    if (mItem) {
        std::weak_ptr<StorageItemNode> weak = self;
        mItem->onClick.RemoveAllListeners();
        mItem->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mItem();
        }, GetLifeToken());
    }
    if (mText && item) mText->SetText(std::to_string(item->count()));
    if (mSelectImg) mSelectImg->SetActive(false);
    curItem = item;
    if (const auto* row = item ? app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid()) : nullptr; row && mIcon) {
        mIcon->SetSprite(row->icon());
    }
    core::EventManager::Instance().Subscribe(
        core::Storage_Bag_ItemSel_Change, core::MyEventAction<std::shared_ptr<msg::structs::ItemInfo>>::Bind<&StorageItemNode::OnSelect>(self));
}

void StorageItemNode::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    // The comparison is by pointer, and null turns the mark off. The pressed cell gets its mark
    // through this event too, so one publish lights it and clears the previous one.
    if (mSelectImg) mSelectImg->SetActive(item && item == curItem);
}

void StorageItemNode::OnButtonClick_mItem() {
    core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, curItem);
}

void StorageItemNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
}

}  // namespace features::itemsui
