/*
 * Fills the market's detail panel for the entry currently chosen in the store. FindShopChosen
 * turns the buy or sell choice into one common record, and both the panel and its item picture
 * call it for themselves, so neither passes the choice to the other. ShopRightInfo::OnShow hides
 * the panel when nothing is chosen; otherwise it shows the picture node, then writes the name and
 * the properties or description. Each OnStart has to run before its OnShow, because it looks up
 * the widgets.
 */
#include "features/shop/ui/ShopRightInfo.h"

#include <cmath>
#include <map>

#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/ItemStar.h"
#include "features/items/ui/PropertyLines.h"
#include "features/shop/ShopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::shop {
namespace {

// Hides by scale 0 rather than by deactivating, so a later call with true is enough to bring the
// part back. Null is ignored.
void Show(const std::shared_ptr<engine::Transform>& t, bool on) {
    if (t) t->SetLocalScale(on ? engine::Vector3(1.0f, 1.0f, 1.0f) : engine::Vector3(0.0f, 0.0f, 0.0f));
}
void Show(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) Show(go->transform(), on);
}

}  // namespace

// Returns false when nothing is chosen or the choice no longer resolves, and writes out only on
// success.
bool FindShopChosen(ShopChosen& out) {
    auto& store = ShopInstance::Instance();
    if (store.IsBuy) {
        const auto entry = store.GetNowChooseItem();
        // Index 0 stands for no choice, even if an entry were found for it.
        if (!entry || store.ShopBuyChooseIndex == 0) return false;
        out = {entry->CfgID, entry->UID, entry->ItemInfo};
        return true;
    }
    if (store.ShopSelfItemUid == 0) return false;
    // Searches the bag by each record's own uid. A sold item is no longer found, and an item
    // without a table row or of type 10 does not count as a choice.
    for (const auto& [uid, item] : ItemInstance::Instance().PlayerItems) {
        if (!item || item->uid() != store.ShopSelfItemUid) continue;
        const auto* row = app::ItemRows::Find(item->cfgid());
        if (row == nullptr || row->type() == 10) continue;
        out = {item->cfgid(), item->uid(), item};
        return true;
    }
    return false;
}

std::string ShopRightInfo::PropertyLines(const msg::structs::EquipInfo& equip) { return itemsui::PropertyLines(equip); }

void ShopRightInfo::OnStart() {
    auto root = transform();
    mShopObjName = ui::UIFind::Get<engine::Text>(root, "TopInfo/mShopObjName");
    mShopRightItemNode = ui::UIFind::Get<ShopRightItemNode>(root, "TopInfo/mShopRightItemNode");
    mInfoDetails = ui::UIFind::Get<engine::Text>(root, "Info/mInfoDetails");
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Info/InfoTitle/mInfoTitleText");
    mBuyBtn = ui::UIFind::Get<engine::Button>(root, "BuyBtn/mBuyBtn");
    mBuyText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/mBuyBtn/mBuyText");
    mPriceText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/Price/mPriceText");
}

void ShopRightInfo::OnShow(const core::BoxedValue& data) {
    if (mBuyBtn) {
        mBuyBtn->onClick.RemoveAllListeners();
        mBuyBtn->onClick.AddListener([] {}, GetLifeToken());
    }
    // Set before the picture node's OnShow, which reads it to decide whether the stars are
    // visible.
    if (mShopRightItemNode) mShopRightItemNode->showStar = true;
    ShopChosen chosen;
    if (!FindShopChosen(chosen)) {
        Show(transform(), false);
        return;
    }
    // Undoes the zero scale left by an earlier show without a choice.
    Show(transform(), true);
    if (mShopRightItemNode) mShopRightItemNode->OnShow(data);
    auto& tables = app::TableManager::Instance();
    const auto* row = app::ItemRows::Find(chosen.cfgId);
    if (mShopObjName) mShopObjName->SetText(row ? tables.GetLocalString(row->name()) : std::string());
    if (!mInfoDetails) return;
    // Equipment with at least one property lists its properties; other items, and equipment with
    // none, fall back to the description text. A missing row gives an empty text, so nothing of
    // the former item remains.
    if (chosen.item && chosen.item->has_equipinfo() && !chosen.item->equipinfo().props().empty()) {
        mInfoDetails->SetText(PropertyLines(chosen.item->equipinfo()));
    } else {
        mInfoDetails->SetText(row ? tables.GetLocalString(row->desc()) : std::string());
    }
}

void ShopRightInfo::OnHide() {
    if (mBuyBtn) mBuyBtn->onClick.RemoveAllListeners();
}

void ShopRightItemNode::OnStart() {
    auto root = transform();
    mItem = ui::UIFind::Get<engine::Button>(root, "mItem");
    mIcon = ui::UIFind::Get<engine::Image>(root, "mItem/mIcon");
    mBG = ui::UIFind::Get<engine::Image>(root, "mItem/mBG");
    mText = ui::UIFind::Get<engine::Text>(root, "mItem/mText");
    mItemStar = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mItemStar"));
    mHeroItem = ui::UIFind::Object(ui::UIFind::Node(root, "mItem/mHeroItem"));
    mImg = ui::UIFind::Get<engine::Image>(root, "mItem/mHeroItem/Mask/mImg");
}

void ShopRightItemNode::OnShow(const core::BoxedValue&) {
    if (mItem) {
        mItem->onClick.RemoveAllListeners();
        mItem->onClick.AddListener([] {}, GetLifeToken());
    }
    ShopChosen chosen;
    // Without a choice or an item row, the picture keeps what it last showed.
    if (!FindShopChosen(chosen)) return;
    const auto* row = app::ItemRows::Find(chosen.cfgId);
    if (row == nullptr) return;
    auto& items = ItemInstance::Instance();
    if (mIcon) mIcon->SetSprite(row->icon());
    // The item's own colour is the starting background; for equipment it is replaced further down
    // by the quality of the actual piece.
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(row->color(), 1));
    const bool equip = chosen.item && chosen.item->has_equipinfo();
    const auto quality = equip ? chosen.item->equipinfo().quality() : 0;
    // Types 1 and 4 hide the text, and type 2 with equipment data shows it again with the level.
    // For other cases the text is left as it was.
    if (row->type() == 1 || row->type() == 4) {
        if (mText) Show(mText->transform(), false);
    } else if (row->type() == 2 && equip) {
        if (mText) {
            Show(mText->transform(), true);
            mText->SetText("Lv." + std::to_string(chosen.item->equipinfo().level()));
        }
        items.AddSweepLight(mIcon, quality, false, false);
        items.AddSweepLight(mBG, quality, true, false);
    }
    // Hidden first, so the wearer of the previously shown item does not linger; it returns below
    // only when a wearer and its hero row are found.
    Show(mHeroItem, false);
    if (!equip) {
        Show(mItemStar, false);
        return;
    }
    Show(mItemStar, showStar);
    if (auto star = mItemStar ? mItemStar->GetComponent<itemsui::ItemStar>() : nullptr) {
        // The quality is boxed explicitly as int32, which fixes the type the star component
        // receives.
        star->OnShow(core::BoxedValue::From<std::int32_t>(quality));
    }
    if (mBG) mBG->SetSprite(ItemInstance::GetItemBG(quality, 1));
    items.AddSweepLight(mIcon, quality, false, false);
    items.AddSweepLight(mBG, quality, true, false);
    const auto hero = equipment::HeroEquipInstance::Instance().GetEquipHeroByUid(chosen.uid);
    if (hero && hero->cfgid() != 0) {
        if (const auto* h = app::TableRows::Find<ExcelToProtobuf::Table_Hero>(hero->cfgid())) {
            Show(mHeroItem, true);
            if (mImg) mImg->SetSprite(h->avatar());
        }
    }
}

void ShopRightItemNode::OnHide() {
    if (mItem) mItem->onClick.RemoveAllListeners();
}

}  // namespace features::shop
