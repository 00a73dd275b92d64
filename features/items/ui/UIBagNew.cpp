/*
 * Finds the parts of the tabbed bag screen and fills its right-hand panel. OnStart looks up the
 * widgets, then calls FindParts for the panel and the shared parts, and ends with FinishStart.
 * OnSelect keeps the choice in bs.curItem and passes it to mRightInfo; ShowDetail switches that
 * same panel on and off. The methods test the pointers before use, so a part that is null is
 * skipped.
 */
#include "features/items/ui/UIBagNew.h"

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "features/items/ui/RightInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {

void UIBagNew::FindParts() {
    mRightInfo = ui::UIFind::Get<RightInfo>(transform(), "Root/mRightInfo");
    FindSharedParts();
}

void UIBagNew::OnStart() {
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_txt_storage_03"));
    for (const char* path : {"Root/Left/mButton2/mText", "Root/Left/mUseBtn/mUseBtnText", "Root/mNothingTip/mNothingTip1",
                             "Root/mNothingTip/mNothingTip2"}) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(tables.GetLocalString(""));
    }
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mNothingTip2 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip2");
    mNothingTip1 = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip1");
    mNothingTip = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mNothingTip"));
    mUseBtnText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mUseBtn/mUseBtnText");
    mUseBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mUseBtn");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mButton2/mText");
    mButton2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/mButton2");
    mListBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mListBtn");
    mTopTabScrollView = ui::UIFind::Object(ui::UIFind::Node(root, "Root/TopTab/mTopTabScrollView"));
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Root/mRightInfo/Info/InfoTitle/mInfoTitleText");
    FindParts();
    FinishStart();
}

// Both parts come from the lookups in OnStart, so this takes effect once that has run; while the
// pointers are null nothing happens.
void UIBagNew::AfterShow() {
    if (mTopTabScrollView) mTopTabScrollView->SetActive(false);
    if (mInfoTitleText) mInfoTitleText->SetText(app::TableManager::Instance().GetLocalString("ui_bag_txt_03"));
}

void UIBagNew::ShowDetail(bool shown) {
    if (mRightInfo && mRightInfo->gameObject()) mRightInfo->gameObject()->SetActive(shown);
}

// Stores the choice before the null test, so a null item clears an earlier one while the panel
// keeps what it showed.
void UIBagNew::OnSelect(std::shared_ptr<msg::structs::ItemInfo> item) {
    bs.curItem = item;
    if (!item) return;
    if (mRightInfo) mRightInfo->Show(item);
    // With no table row the type header is not touched, but the use button below is still hidden.
    if (const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid())) ShowTypeHeader(row->type());
    if (mUseBtn && mUseBtn->gameObject()) mUseBtn->gameObject()->SetActive(false);
}

}  // namespace features::itemsui
