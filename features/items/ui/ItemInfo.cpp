/*
 * Fills an item detail panel from a protocol item and its table rows. OnStart finds the panel's
 * parts by path, and Show then writes the texts and sprites and picks the equipment or the plain
 * layout by the row's type. Show may be called again on the same panel, so both layouts set the
 * visibility of the parts they differ in. OnHide drops the source button's listeners, and the next
 * Show adds them again.
 */
#include "features/items/ui/ItemInfo.h"

#include <cstdint>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/PropertyLines.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_function.pb.h"
#include "tables/item/Item_type.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

std::string Local(const std::string& key) { return app::TableManager::Instance().GetLocalString(key); }
void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void ItemInfo::OnStart() {
    // The paths have to match the panel's node names. A part that is not found stays null, and
    // Show tests each part before using it, so the rest of the panel still fills.
    auto root = transform();
    auto obj = [&](const char* path) { return ui::UIFind::Object(ui::UIFind::Node(root, path)); };
    auto text = [&](const char* path) { return ui::UIFind::Get<engine::Text>(root, path); };
    auto image = [&](const char* path) { return ui::UIFind::Get<engine::Image>(root, path); };
    mSourceItemBtn = ui::UIFind::Get<engine::Button>(root, "ScrollView/Viewport/mContent/mJumpItem_temp/mSourceItemBtn");
    mJumpItem_temp = obj("ScrollView/Viewport/mContent/mJumpItem_temp");
    mOriginItem_temp = obj("ScrollView/Viewport/mContent/mOriginItem_temp");
    mAdditionalPropertyDesc = text("ScrollView/Viewport/mContent/mAdditionalPropertyDesc");
    mAdditionalProperty = obj("ScrollView/Viewport/mContent/mAdditionalProperty");
    mDesc = text("ScrollView/Viewport/mContent/mDesc");
    mStarRoot = obj("Top/mStarRoot");
    mCount = text("Top/mTitle2Root/mCount");
    mTitle2Name = text("Top/mTitle2Root/mTitle2Name");
    mTitle2Root = obj("Top/mTitle2Root");
    mTitle1Name = text("Top/mTitle1Root/mTitle1Name");
    mTitle1Icon = image("Top/mTitle1Root/mTitle1Icon");
    mIcon = image("Top/mIcon");
    mTopBG = image("mTopBG");
    mInfoTitle = text("Title/mInfoTitle");
    mBG1 = image("Title/mBG1");
}

void ItemInfo::Show(const msg::structs::ItemInfo& item) {
    // Looked up again on each call, so Show works with the star node that is under the panel now.
    mStarRoot = ui::UIFind::Object(ui::UIFind::Node(transform(), "Top/mStarRoot"));
    std::weak_ptr<ItemInfo> weak = std::static_pointer_cast<ItemInfo>(shared_from_this());
    if (mSourceItemBtn) {
        // Cleared first, so showing several items in a row does not make one click run the handler
        // several times.
        mSourceItemBtn->onClick.RemoveAllListeners();
        // The handler holds the panel weakly, so the button's listener does not keep the panel
        // alive.
        mSourceItemBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mSourceItemBtn();
        }, GetLifeToken());
    }
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item.cfgid());
    // Without an Item row the rest of the panel keeps what it showed before, though the source
    // button's listener is already in place.
    if (row == nullptr) return;  // logged by the lookup
    if (mIcon) mIcon->SetSprite(row->icon());
    if (const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_Item_type>(row->type()); type && mTitle1Icon) {
        mTitle1Icon->SetSprite(type->icon());
    }
    if (const auto* fn = app::TableRows::Find<ExcelToProtobuf::Table_Item_function>(row->function()); fn && mTitle1Name) {
        mTitle1Name->SetText(Local(fn->desc()));
    }
    if (mInfoTitle) mInfoTitle->SetText(Local(row->name()));
    if (mDesc) mDesc->SetText(Local(row->desc()));
    if (mStarRoot) {
        const bool stars = row->star_show() == 1;
        mStarRoot->SetActive(stars);
        if (stars) {
            // The star part is reached through its UIComponent base and takes a boxed 32-bit
            // count. An item with equipment data passes its own quality, other items the row's
            // color: quality 4 on a row of color 2 passes 4.
            if (auto part = mStarRoot->GetComponent<app::UIComponent>()) {
                part->OnShow(core::BoxedValue::From<std::int32_t>(item.has_equipinfo() ? item.equipinfo().quality() : row->color()));
            }
        }
    }
    // Type 2 selects the equipment layout. If the item carries no equipment data, protobuf returns
    // a default message, so power and quality read as 0 and the property text is set empty.
    if (row->type() == 2) {
        Active(mTitle2Root, true);
        if (mTitle2Name) mTitle2Name->SetText(Local("ui_forge_txt_property_03"));
        // The power as a signed 32-bit number: 2^31 reads -2147483648.
        const auto power = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(item.equipinfo().power())));
        if (mCount) mCount->SetText(std::to_string(power));
        Active(mAdditionalProperty, false);
        if (mAdditionalPropertyDesc) {
            mAdditionalPropertyDesc->gameObject()->SetActive(true);
            mAdditionalPropertyDesc->SetText(item.has_equipinfo() ? PropertyLines(item.equipinfo()) : std::string());
        }
        const std::int32_t quality = item.equipinfo().quality();
        if (mTopBG) mTopBG->SetSprite(ItemInstance::GetItemBG(quality, 3));
        if (mBG1) mBG1->SetSprite(ItemInstance::GetItemBG(quality, 4));
    } else {
        // Hides what an earlier equipment item may have switched on, so its power and property
        // lines do not stay beside a plain item.
        Active(mTitle2Root, false);
        Active(mAdditionalProperty, false);
        if (mAdditionalPropertyDesc) mAdditionalPropertyDesc->gameObject()->SetActive(false);
        if (mTopBG) mTopBG->SetSprite(ItemInstance::GetItemBG(row->color(), 3));
        if (mBG1) mBG1->SetSprite(ItemInstance::GetItemBG(row->color(), 4));
    }
    if (auto jump = mJumpItem_temp ? ui::UIFind::Get<engine::Button>(mJumpItem_temp) : nullptr; jump || mSourceItemBtn) {
        auto button = jump ? jump : mSourceItemBtn;
        button->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnOriginJumpButtonClick(0);
        }, GetLifeToken());
    }
    Active(mOriginItem_temp, false);
    Active(mJumpItem_temp, false);
}

void ItemInfo::OnHide() {
    // After this the source button does nothing until Show is called again. OnDestroy comes here
    // too.
    if (mSourceItemBtn) mSourceItemBtn->onClick.RemoveAllListeners();
}

}  // namespace features::itemsui
