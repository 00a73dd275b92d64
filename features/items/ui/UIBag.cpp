/*
 * Finds the parts of the older bag screen and shows the chosen item in its detail panel. OnStart
 * looks up the widgets, calls FindParts for the panel and the shared parts, and finishes with
 * FinishStart, so the lookups are done before that last step. OnSelect then stores the choice in
 * bs.curItem and updates panel, header and use button from it.
 */
#include "features/items/ui/UIBag.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/items/ui/ItemInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_function.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void UIBag::FindParts() {
    mItemInfo = ui::UIFind::Get<ItemInfo>(transform(), "Root/Left/mItemInfo");
    FindSharedParts();
}

void UIBag::OnStart() {
    auto root = transform();
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    if (mTitle) mTitle->SetText(app::TableManager::Instance().GetLocalString("ui_txt_storage_03"));
    mNothingTip2 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip2");
    mNothingTip1 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip1");
    mNothingTip = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mNothingTip"));
    mUseBtnText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mUseBtn/mUseBtnText");
    mUseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mUseBtn");
    mButton2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton2");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mListBtn");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    FindParts();
    FinishStart();
}

void UIBag::ShowDetail(bool shown) {
    if (mItemInfo && mItemInfo->gameObject()) mItemInfo->gameObject()->SetActive(shown);
}

// A null item clears the stored choice and leaves panel, header and button as they were. An item
// with no table row still fills the panel but stops before the header.
void UIBag::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    bs.curItem = item;
    if (!item) return;
    if (mItemInfo) mItemInfo->Show(*item);
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
    if (row == nullptr) return;
    ShowTypeHeader(row->type());
    const auto* fn = app::TableRows::Find<ExcelToProtobuf::Table_Item_function>(row->function());
    if (fn == nullptr || !mUseBtn || !mUseBtn->gameObject()) return;  // logged by the lookup; header and button stay
    // Set in both directions, since the item chosen before may have switched the button off.
    mUseBtn->gameObject()->SetActive(fn->show_button());
    if (fn->show_button() && mUseBtnText) mUseBtnText->SetText(app::TableManager::Instance().GetLocalString(fn->button()));
}

}  // namespace features::itemsui
