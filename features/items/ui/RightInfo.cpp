/*
 * Fills the detail panel from one item record and turns a press of the sell button into a sale
 * request. Show does most of the work: it binds the buttons, remembers the item's uid and whether
 * it may be sold, fills the texts and subscribes to the sale's answer. The click handler relies on
 * those two remembered values, and OnHide clears them and drops the listeners and the
 * subscription. OnStart has to find the widgets first; a widget that was not found is skipped.
 */
#include "features/items/ui/RightInfo.h"

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/PropertyLines.h"
#include "features/shop/ShopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

}  // namespace

void RightInfo::OnStart() {
    auto root = transform();
    mSellText = ui::UIFind::Get<engine::Text>(root, "mSellBtn/mSellText");
    mSellNum = ui::UIFind::Get<engine::Text>(root, "mSellBtn/CostRoot/mSellNum");
    mSellIcon = ui::UIFind::Get<engine::Image>(root, "mSellBtn/CostRoot/mSellIcon");
    mSellImg = ui::UIFind::Get<engine::Image>(root, "mSellBtn/mSellImg");
    mSellBg = ui::UIFind::Get<engine::Image>(root, "mSellBtn/mSellBg");
    mSellBtn = ui::UIFind::Get<engine::Button>(root, "mSellBtn");
    mBuyText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/mBuyBtn/mBuyText");
    mBuyBtn = ui::UIFind::Get<engine::Button>(root, "BuyBtn/mBuyBtn");
    mPriceText = ui::UIFind::Get<engine::Text>(root, "BuyBtn/Price/mPriceText");
    mInfoDetails = ui::UIFind::Get<engine::Text>(root, "Info/mInfoDetails");
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Info/InfoTitle/mInfoTitleText");
    mBagItemNode = ui::UIFind::Get<BagItemNode>(root, "TopInfo/mBagItemNode");
    mObjName = ui::UIFind::Get<engine::Text>(root, "TopInfo/mObjName");
}

void RightInfo::Show(const std::shared_ptr<msg::structs::ItemInfo>& item) {
    mBagItemNode = ui::UIFind::Get<BagItemNode>(transform(), "TopInfo/mBagItemNode");
    // The click holds the panel weakly: the panel owns the button and the button owns the
    // listener, so a strong pointer here would close a cycle and keep both alive.
    std::weak_ptr<RightInfo> weak = std::static_pointer_cast<RightInfo>(shared_from_this());
    if (mSellBtn) {
        mSellBtn->onClick.RemoveAllListeners();
        mSellBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mSellBtn();
        }, GetLifeToken());
    }
    if (mBuyBtn) {
        mBuyBtn->onClick.RemoveAllListeners();
        mBuyBtn->onClick.AddListener([] {}, GetLifeToken());
    }
    // With no item the buttons are bound, but the texts, the uid and canSell keep their values and
    // no subscription is made.
    if (!item) return;
    selectItemUid = item->uid();
    if (mBagItemNode) {
        mBagItemNode->showStar = true;
        mBagItemNode->Show(item);
    }
    auto& tables = app::TableManager::Instance();
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Item>(item->cfgid());
    if (mObjName) mObjName->SetText(row ? tables.GetLocalString(row->name()) : std::string());
    const std::string desc = row ? tables.GetLocalString(row->desc()) : std::string();
    // An item without a table row takes the other branch as well: its name and description are
    // empty and the sell button is hidden.
    if (row && row->type() == shop::ShopInstance::kEquipmentType) {
        const std::string lines = item->has_equipinfo() ? PropertyLines(item->equipinfo()) : std::string();
        if (mInfoDetails) mInfoDetails->SetText(lines.empty() ? desc : lines);
        if (mSellBtn) mSellBtn->gameObject()->SetActive(true);
        // The protobuf getter yields a default instance when equipInfo is absent, so the price is
        // then worked out from default fields.
        if (mSellNum) mSellNum->SetText(std::to_string(shop::ShopInstance::GetEquipSellPrice(item->equipinfo())));
        const auto hero = equipment::HeroEquipInstance::Instance().GetEquipHero(*item);
        auto& screens = app::UIManager::Instance();
        // No wearer and a wearer record with config id 0 both count as unworn. The flag is stored
        // apart from the tint because the click handler tests it; the grey background alone would
        // not stop a request.
        canSell = !hero || hero->cfgid() == 0;
        if (mSellBg) {
            if (canSell) screens.SetImgNormal(mSellBg); else screens.SetImgGray(mSellBg);
        }
        if (mSellText) mSellText->SetText(tables.GetLocalString("ui_bag_btn_04"));
    } else {
        if (mSellBtn) mSellBtn->gameObject()->SetActive(false);
        if (mInfoDetails) mInfoDetails->SetText(desc);
    }
    core::EventManager::Instance().Subscribe(core::SellItemAck,
                                             MessageAction::Bind<&RightInfo::ShowSellItemTips>(std::static_pointer_cast<RightInfo>(shared_from_this())));
}

void RightInfo::OnButtonClick_mSellBtn() {
    // Uid 0 means that nothing is selected, which is the state before the first item and after
    // OnHide.
    if (selectItemUid == 0 || !canSell) return;
    auto req = std::make_shared<msg::city::SellItemReq>();
    req->set_itemuid(selectItemUid);
    req->set_citycfgid(CityInstance::Instance().ReviveCityID);
    app::MessageSender::Send(msg::MsgCode::Msg_City_SellItemReq, std::move(req));
}

void RightInfo::ShowSellItemTips(const MessagePtr& message) {
    // A message of another type casts to null and is ignored. Code 0 is success and leads to the
    // sale's tip; any other value is passed on as the error to show.
    auto ack = std::dynamic_pointer_cast<msg::city::SellItemAck>(message);
    if (!ack) return;
    if (ack->code() == 0) {
        shop::ShopInstance::Instance().ShowSellItemTips(*ack);
    } else {
        app::GameInstance::Instance().ShowTipError(ack->code());
    }
}

void RightInfo::OnHide() {
    selectItemUid = 0;
    canSell = false;
    if (mSellBtn) mSellBtn->onClick.RemoveAllListeners();
    if (mBuyBtn) mBuyBtn->onClick.RemoveAllListeners();
    // The action is built again from the same method and object as in Show, so no handle to the
    // subscription has to be kept.
    core::EventManager::Instance().Unsubscribe(
        core::SellItemAck, MessageAction::Bind<&RightInfo::ShowSellItemTips>(std::static_pointer_cast<RightInfo>(shared_from_this())));
}

}  // namespace features::itemsui
