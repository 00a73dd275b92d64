/*
 * Drives one message box in two modes that share its widgets and its confirm handler. A stored
 * action decides the mode at the click: if there is one it runs, otherwise the purchase path
 * checks the price, the in-flight flag and the diamonds held, then sends a request. OnShow
 * prepares that path by pricing the item and registering for the answer. A successful answer
 * closes the box and shows the reward, and hiding drops the listeners, the registration and the
 * flag.
 */
#include "ui/UIMessagePop.h"

#include <cmath>
#include <limits>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/MyEventAction.h"
#include "item.pb.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/MsgCode.h"
#include "tables/item/Item.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace ui {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;

constexpr std::int32_t kDiamondItem = 1;

// Diamonds per unit times the count in single precision, cut toward zero; none when that is not
// a number of diamonds an int64 holds.
std::optional<std::int64_t> CostOf(float perUnit, std::int64_t count) {
    // For example, 0.25 per unit times 10 is 2.5 and costs 2. Floats hold every whole number only
    // up to 16,777,216, so larger costs may be rounded.
    const float cost = std::trunc(perUnit * static_cast<float>(count));
    // As a float the upper bound is exactly 2^63, the first value an int64 cannot hold. The test
    // must precede the cast, which is undefined for values out of range.
    if (!std::isfinite(cost) || cost < 0.0f || cost >= 9.2233720e18f) return std::nullopt;
    return static_cast<std::int64_t>(cost);
}

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would turn
// negative.
std::int32_t ToInt32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace

void UIMessagePop::OnStart() {
    auto root = transform();
    mTitle = UIFind::Get<engine::Text>(root, "Root/Title/mTitle");
    mItemTitle = UIFind::Get<engine::Text>(root, "Root/mItemTitle");
    mConfimBtn = UIFind::Get<engine::Button>(root, "Root/mConfimBtn");
    mConfimText = UIFind::Get<engine::Text>(root, "Root/mConfimBtn/mConfimText");
    mCloseBtn = UIFind::Get<engine::Button>(root, "Root/Title/mCloseBtn");
    UIKitHooks::Current().openUIStart(root);
}

// Both modes call this on opening. Clearing first keeps one click from running a handler twice
// when the box is shown again.
void UIMessagePop::SetListeners() {
    auto self = std::static_pointer_cast<UIMessagePop>(shared_from_this());
    std::weak_ptr<UIMessagePop> weak = self;
    if (mConfimBtn) {
        mConfimBtn->onClick.RemoveAllListeners();
        mConfimBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mConfimBtn();
        }, GetLifeToken());
    }
    if (mCloseBtn) {
        mCloseBtn->onClick.RemoveAllListeners();
        mCloseBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock()) s->OnButtonClick_mCloseBtn();
        }, GetLifeToken());
    }
}

void UIMessagePop::Show_AutoFighting(const std::string& title, const std::string& desc, const std::string& btn_txt,
                                     std::function<void()> action) {
    SetListeners();
    UIKitHooks::Current().openUIShow(transform());
    if (mTitle) mTitle->SetText(title);
    if (mItemTitle) mItemTitle->SetText(desc);
    if (mConfimText) mConfimText->SetText(btn_txt);
    action1 = std::move(action);
}

void UIMessagePop::OnShow(const core::BoxedValue& data) {
    std::shared_ptr<msg::structs::ItemSimpleInfo> info;
    // Any other payload returns below before a field or listener is touched, which leaves the
    // setup to Show_AutoFighting.
    if (data.IsObject()) {
        auto obj = data.GetObject();
        if (const auto* held = platform::MessageObject::HeldBy(obj.get())) {
            info = std::dynamic_pointer_cast<msg::structs::ItemSimpleInfo>(*held);
        }
    }
    if (!info) return;  // only a purchase record opens the purchase mode
    CfgId = info->itemcfgid();
    Count = info->count();
    SetListeners();
    auto& hooks = UIKitHooks::Current();
    hooks.openUIShow(transform());
    auto items = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Item>();
    const ExcelToProtobuf::Item* row = items.Find(CfgId);
    const std::string name = hooks.itemName(CfgId);
    const std::optional<std::int64_t> cost = row && Count > 0 ? CostOf(row->dimond(), Count) : std::nullopt;
    // Kept apart from Cost, because a cost of 0 can also be a valid price.
    priced_ = cost.has_value();
    Cost = cost.value_or(0);
    auto& tables = app::TableManager::Instance();
    if (mTitle) mTitle->SetText(app::CompositeFormat::Format(tables.GetLocalString("ui_supply_item_title"), {name}));
    if (mItemTitle) {
        mItemTitle->SetText(app::CompositeFormat::Format(tables.GetLocalString("ui_supply_item_txt_01"),
                                                         {std::to_string(Count), name, std::to_string(Cost)}));
    }
    if (mConfimText) mConfimText->SetText(tables.GetLocalString("ui_supply_item_btn_01"));
    if (mConfimBtn) mConfimBtn->SetInteractable(priced_);
    auto self = std::static_pointer_cast<UIMessagePop>(shared_from_this());
    app::NetworkManager::Instance().RegisterReceivePBCallBack(
        Code::Msg_Item_DiamondBuyItemAck,
        core::MyEventAction<MessagePtr>::Bind<&UIMessagePop::OnDiamondBuyItemAck>(self));
}

// Resetting the flag lets the next opening send a request even if the last one was never answered.
void UIMessagePop::OnHide() {
    if (mConfimBtn) mConfimBtn->onClick.RemoveAllListeners();
    if (mCloseBtn) mCloseBtn->onClick.RemoveAllListeners();
    app::NetworkManager::Instance().UnregisterReceivePBCallBack(Code::Msg_Item_DiamondBuyItemAck);
    inFlight_ = false;
}

void UIMessagePop::OnButtonClick_mConfimBtn() {
    if (action1) {
        // Taken out and cleared before the close, so the action runs once and may store a new one
        // by opening this box again.
        auto action = std::move(action1);
        action1 = nullptr;
        app::UIManager::Instance().CloseUI(kName);
        // Runs after the close, so a box that the action opens under the same name stays open.
        action();
        return;
    }
    if (!priced_ || inFlight_) return;
    // Holding exactly the cost is enough: at a cost of 50, 50 diamonds go on to the request, while
    // 49 bring up the tip and leave the box open.
    if (UIKitHooks::Current().playerDiamonds() < Cost) {
        app::GameInstance::Instance().ShowTip_ItemNotEnough(kDiamondItem);
        return;
    }
    auto req = std::make_shared<msg::item::DiamondBuyItemReq>();
    req->mutable_buyitems()->set_itemcfgid(CfgId);
    req->mutable_buyitems()->set_count(Count);
    // Set before sending, so that an answer handled inside Send would still be the last to write
    // the flag.
    inFlight_ = true;
    app::MessageSender::Send(Code::Msg_Item_DiamondBuyItemReq, req);
}

void UIMessagePop::OnButtonClick_mCloseBtn() { app::UIManager::Instance().CloseUI(kName); }

void UIMessagePop::OnDiamondBuyItemAck(const std::shared_ptr<google::protobuf::Message>& message) {
    auto ack = std::dynamic_pointer_cast<msg::item::DiamondBuyItemAck>(message);
    if (!ack) return;
    // Cleared for failures too: the box stays open after the error tip and the player can confirm
    // again.
    inFlight_ = false;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    // Read before the close, so the reward does not depend on the box's fields surviving it.
    const std::int32_t cfgId = CfgId;
    const std::int32_t count = ToInt32(Count);
    app::UIManager::Instance().CloseUI(kName);
    UIKitHooks::Current().showReward({{cfgId, count}});
}

}  // namespace ui
