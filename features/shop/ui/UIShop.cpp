/*
 * Runs the market screen: it asks the server for the city's stock, lists stock or own items by
 * type, and sends one purchase or sale at a time. Mode, tab and choice live in ShopInstance;
 * handlers change them there first and then publish an event, and the listeners redraw from the
 * store. Answers come back as messages that update the store and publish again. OnShow sets up
 * listeners, callbacks and the stock request, and OnHide undoes the listeners, callbacks and
 * timers, so the two must be kept in step. A one-second timer drives the countdown to the next
 * stock.
 */
#include "features/shop/ui/UIShop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/network/NetworkEventID.h"
#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/ItemRows.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopRightInfo.h"
#include "features/shop/ui/ShopTabScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tables/item/Shop.pb.h"
#include "ui/UIFind.h"

namespace features::shop {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;

const engine::Vector3 kShown(1.0f, 1.0f, 1.0f);
const engine::Vector3 kHidden(0.0f, 0.0f, 0.0f);

// Parts are shown and hidden by scale, so their objects stay active and can still be found and
// updated.
void SetScale(const std::shared_ptr<engine::Transform>& t, bool shown) {
    if (t) t->SetLocalScale(shown ? kShown : kHidden);
}

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(std::string(key)); }

// The bag item of a uid that the market may show: one with an Item row whose type is not 10.
ItemInstance::ItemPtr OwnItem(std::int64_t uid) {
    // Uid 0 stands for no choice in the store.
    if (uid == 0) return nullptr;
    const auto& bag = ItemInstance::Instance().PlayerItems;
    auto found = bag.find(uid);
    if (found == bag.end() || !found->second) return nullptr;
    const auto* row = app::ItemRows::Find(found->second->cfgid());
    if (row == nullptr || row->type() == 10) return nullptr;
    return found->second;
}

}  // namespace

// The reference is weak, so it does not keep a closed screen alive; callers must lock it and
// expect null.
std::weak_ptr<UIShop>& UIShop::inst() {
    return platform::DroppedOnReset<std::weak_ptr<UIShop>>::Instance("features.shop.UIShop.inst");
}

// Runs from OnStart and again on every OnShow, so these parts are looked up afresh at each
// opening; the rest are found once in OnStart.
void UIShop::FindParts() {
    auto root = transform();
    mShopRightInfo = ui::UIFind::Get<ShopRightInfo>(root, "Root/mShopRightInfo");
    mItemInfo = ui::UIFind::Object(ui::UIFind::Node(root, "Root/Left/mItemInfo"));
    mShopItemScrollView = ui::UIFind::Get<ShopItemScrollView>(root, "Root/Left/mShopItemScrollView");
    mShopTabScrollView = ui::UIFind::Get<ShopTabScrollView>(root, "Root/LeftTab/mShopTabScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
}

void UIShop::OnStart() {
    auto root = transform();
    FindParts();
    mInfoTitleText = ui::UIFind::Get<engine::Text>(root, "Root/mShopRightInfo/Info/InfoTitle/mInfoTitleText");
    mTab1 = ui::UIFind::Get<engine::Button>(root, "Root/Left/Tab/mTab1");
    mTab2 = ui::UIFind::Get<engine::Button>(root, "Root/Left/Tab/mTab2");
    mTab1Active = ui::UIFind::Node(root, "Root/Left/Tab/mTab1/Img2");
    mTab2Active = ui::UIFind::Node(root, "Root/Left/Tab/mTab2/Img2");
    mBuyBtn = ui::UIFind::Get<engine::Button>(root, "Root/Left/mBuyBtn");
    mBuyText = ui::UIFind::Get<engine::Text>(root, "Root/Left/mBuyBtn/mBuyText");
    mBuyCost = ui::UIFind::Get<engine::Text>(root, "Root/Left/mBuyBtn/CostRoot/mBuyCost");
    mBuyIcon = ui::UIFind::Get<engine::Image>(root, "Root/Left/mBuyBtn/CostRoot/mBuyIcon");
    mRefreshTitle = ui::UIFind::Get<engine::Text>(root, "Root/Left/RefreshText/mRefreshTitle");
    mRefreshTime = ui::UIFind::Get<engine::Text>(root, "Root/Left/RefreshText/mRefreshTime");
    mNothingTip = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mNothingTip"));
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    inst() = std::static_pointer_cast<UIShop>(shared_from_this());

    // One turn takes 20 seconds and repeats without end. The linear ease keeps the speed even, so
    // there is no visible slowing where one turn meets the next.
    if (auto ring = ui::UIFind::Node(root, "Root/BG/BG3")) {
        engine::TweenEngine::LocalRotate(ring, engine::Vector3(0.0f, 0.0f, 360.0f), 20.0f, engine::Tweener::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    }
    // The countdown texts stay blank until the first stock answer sets NextRefreshTime and
    // RefreshTime draws them.
    if (mRefreshTitle) mRefreshTitle->SetText("");
    if (mRefreshTime) mRefreshTime->SetText("");
    if (mItemInfo) SetScale(mItemInfo->transform(), false);
    if (mTitle) mTitle->SetText(Local("ui_market_title"));
    for (const char* path : {"Root/Left/Tab/mTab1/Img1/Text", "Root/Left/Tab/mTab1/Img2/Text"}) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(Local("ui_market_tab_01"));
    }
    for (const char* path : {"Root/Left/Tab/mTab2/Img1/Text", "Root/Left/Tab/mTab2/Img2/Text"}) {
        if (auto t = ui::UIFind::Get<engine::Text>(root, path)) t->SetText(Local("ui_market_tab_02"));
    }
    if (auto t = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip1")) t->SetText(Local("ui_market_txt_01"));
    if (auto t = ui::UIFind::Get<engine::Text>(root, "Root/mNothingTip/mNothingTip2")) t->SetText(Local("ui_market_txt_02"));
}

void UIShop::OnShow(const core::BoxedValue&) {
    // Drops whatever an earlier showing left behind, so showing twice in a row does not leave each
    // handler subscribed twice. It also clears the choice and the waiting state.
    OnHide();
    FindParts();
    auto self = std::static_pointer_cast<UIShop>(shared_from_this());
    std::weak_ptr<UIShop> weak = self;
    // Listeners keep only a weak pointer and the handler, since the screen owns the buttons and a
    // strong pointer would form a cycle. The captured this is used only during OnShow itself, for
    // the life token.
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIShop::*handler)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mTab1, &UIShop::OnButtonClick_mTab1);
    bind(mTab2, &UIShop::OnButtonClick_mTab2);
    bind(mBuyBtn, &UIShop::OnButtonClick_mBuyBtn);
    bind(mReturnBtn, &UIShop::OnButtonClick_mReturnBtn);
    if (mInfoTitleText) mInfoTitleText->SetText(Local("ui_market_txt_04"));
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) bar->OnShow(NoData());
    ShopEmpty(false);

    auto& store = ShopInstance::Instance();
    // Each opening starts in buy mode, whatever mode the last one ended in.
    store.IsBuy = true;
    // Tells OnHide that there are subscriptions and callbacks to take down; it must be set
    // whenever the ones below are made.
    shown_ = true;
    Subscribe();
    SendStockRequest();
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_City_ShopListAck, MessageAction::Bind<&UIShop::OnShopList>(self));
    network.RegisterReceivePBCallBack(Code::Msg_City_ShopBuyAck, MessageAction::Bind<&UIShop::OnShopBuy>(self));
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::SellItemAck, MessageAction::Bind<&UIShop::OnSellItemAck>(self));
    bus.Subscribe(core::ShopIsBuy, core::MyEventAction<>::Bind<&UIShop::OnIsBuy>(self));
    bus.Subscribe(core::ShopChooseItemTab, core::MyEventAction<std::int32_t>::Bind<&UIShop::OnChooseTab>(self));
    bus.Subscribe(app::NetworkEventID::DisConnect, core::MyEventAction<>::Bind<&UIShop::OnConnectionLost>(self));
    ShowBuyOrSeld();
}

void UIShop::OnHide() {
    for (const auto& b : {mTab1, mTab2, mBuyBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // The removals below clear whole events and callbacks, so they run only for a screen that has
    // set them up, not on the OnHide call that opens the first OnShow or on a second hide.
    if (shown_) {
        auto& bus = core::EventManager::Instance();
        // These events are cleared for all subscribers at once, which also ends the subscriptions
        // that the tab nodes made for themselves in ShopTabNode::OnShow.
        for (std::int32_t id : {core::ShopBuyChooseItem, core::ShopBuyOrSell, core::ShopChooseItemTab, core::ShopIsBuy}) {
            bus.RemoveAllSubscribe(id);
        }
        auto& network = app::NetworkManager::Instance();
        network.UnregisterReceivePBCallBack(Code::Msg_City_ShopListAck);
        network.UnregisterReceivePBCallBack(Code::Msg_City_ShopBuyAck);
        if (auto self = std::static_pointer_cast<UIShop>(shared_from_this())) {
            // SellItemAck and DisConnect lose only this screen's handlers, so other subscribers to
            // them are left in place.
            bus.Unsubscribe(core::SellItemAck, MessageAction::Bind<&UIShop::OnSellItemAck>(self));
            bus.Unsubscribe(app::NetworkEventID::DisConnect, core::MyEventAction<>::Bind<&UIShop::OnConnectionLost>(self));
        }
        shown_ = false;
    }
    auto& timers = app::TimeInstance::Instance();
    // A timer id of -1 means no timer, here and for waitTimerId_. This part stands outside the
    // shown_ check, and repeating it does nothing more.
    if (refreshUITimerId >= 0) timers.RemoveCallback(refreshUITimerId);
    refreshUITimerId = -1;
    EndWaiting();
    auto& store = ShopInstance::Instance();
    store.ShopBuyChooseIndex = 0;
    store.ShopSelfItemUid = 0;
}

void UIShop::OnDestroy() {
    OnHide();
    // Cleared only while it still names this screen; if another instance has started since, its
    // entry stays.
    if (inst().lock().get() == this) inst().reset();
}

void UIShop::Subscribe() {
    auto self = std::static_pointer_cast<UIShop>(shared_from_this());
    core::EventManager::Instance().Subscribe(core::ShopBuyChooseItem, core::MyEventAction<>::Bind<&UIShop::OnChooseItem>(self));
}

void UIShop::SendStockRequest() {
    auto req = std::make_shared<msg::city::ShopListReq>();
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    app::MessageSender::Send(Code::Msg_City_ShopListReq, std::move(req));
}

// Replaces the whole stock with the server's list, sorted by quality, then redraws the lists and
// restarts the countdown. A message of another type changes nothing.
void UIShop::OnShopList(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::ShopListAck>(message);
    if (!ack) return;
    auto& store = ShopInstance::Instance();
    store.DicShopItem.clear();
    // A received map keeps no order: ties of the sort go by ascending stock index.
    std::map<std::int32_t, const msg::city::ShopItemInfo*> byIndex;
    for (const auto& [index, info] : ack->shops()) byIndex.emplace(index, &info);
    std::vector<std::pair<std::int32_t, const msg::city::ShopItemInfo*>> entries(byIndex.begin(), byIndex.end());
    std::vector<ShopInstance::SortKey> keys;
    keys.reserve(entries.size());
    for (const auto& [index, info] : entries) {
        // Equipment sorts by its own quality and other goods by the colour of their Item row.
        // Goods with neither keep key 0.
        std::int64_t key = 0;
        if (info->iteminfo().has_equipinfo()) {
            key = info->iteminfo().equipinfo().quality();
        } else if (const auto* row = app::ItemRows::Find(info->iteminfo().cfgid())) {
            key = row->color();
        }
        keys.push_back({key, 0, 0, 0});
    }
    // SortedOrder yields positions in entries, which match positions in keys because the loop
    // above adds exactly one key per entry.
    for (std::uint32_t i : ShopInstance::SortedOrder(keys)) {
        const auto& [index, info] = entries[i];
        auto entry = std::make_shared<ShopItemData>();
        entry->UID = info->iteminfo().uid();
        entry->CfgID = info->iteminfo().cfgid();
        entry->ShopID = info->shopid();
        entry->Index = index;
        entry->BuyCount = info->buycount();
        // Points into the message without copying and shares ownership of the whole ack, so the
        // message lives as long as any entry made from it.
        entry->ItemInfo = std::shared_ptr<const msg::structs::ItemInfo>(ack, &info->iteminfo());
        // A repeated Shop row replaces its entry in place.
        store.DicShopItem.insert_or_assign(info->shopid(), std::move(entry));
    }
    ShowData();

    auto& timers = app::TimeInstance::Instance();
    // A second answer while the screen is open would otherwise leave two countdown timers running.
    if (refreshUITimerId >= 0) timers.RemoveCallback(refreshUITimerId);
    std::weak_ptr<UIShop> weak = std::static_pointer_cast<UIShop>(shared_from_this());
    refreshUITimerId = timers.AddTimerCallback(1.0f, [weak] {
        if (auto s = weak.lock()) s->RefreshTime();
    }, true, GetLifeToken());
    // The target time and the cleared flag must both be in place before RefreshTime runs: with the
    // old target it could ask for the stock again at once. Calling it directly draws the countdown
    // without waiting a second for the first tick.
    NextRefreshTime = app::TimeInstance::GetNextDayZero(app::TimeInstance::GetTimeNow());
    stockAsked_ = false;
    RefreshTime();
}

// Works out which type tabs to offer, builds them and redraws the item list. Tabs cover both
// modes, since they are gathered from the stock and the player's items together.
void UIShop::ShowData() {
    std::vector<std::int32_t> allowed;
    if (const auto types = app::TableRows::TryGet<ExcelToProtobuf::Table_Item_type>()) {
        for (std::size_t i = 0; i < types.Count(); ++i) {
            if (types.RowAt(i).tab_show()) allowed.push_back(types.RowAt(i).id());
        }
    }
    std::vector<std::int32_t> tabs;
    // Keeps the first occurrence of each type that Item_type marks for display. With types 1, 2
    // and 3 allowed, stock types 2, 1, 2 and bag types 3, 1, 7 give the tabs 2, 1, 3.
    auto add = [&](std::int32_t type) {
        if (std::find(allowed.begin(), allowed.end(), type) == allowed.end()) return;
        if (std::find(tabs.begin(), tabs.end(), type) == tabs.end()) tabs.push_back(type);
    };
    auto& store = ShopInstance::Instance();
    for (const auto& [key, entry] : store.DicShopItem) {
        if (!entry) continue;
        // A stock entry's type comes from its Shop row, while a bag item's type below comes from
        // its Item row; an entry without a row adds no tab.
        if (const auto* shop = app::TableRows::Find<ExcelToProtobuf::Table_Shop>(entry->ShopID)) add(shop->type());
    }
    for (const auto& [uid, item] : ItemInstance::Instance().PlayerItems) {
        if (!item) continue;
        if (const auto* row = app::ItemRows::Find(item->cfgid())) add(row->type());
    }
    if (mShopTabScrollView) mShopTabScrollView->Show(tabs);
    // Show publishes the default tab, but OnChooseTab returns early when that tab is already the
    // current one. Refreshing here makes the new stock appear in that case too.
    store.RefreshNowTypeShopItem();
    if (mShopItemScrollView) mShopItemScrollView->OnShow(NoData());
}

void UIShop::ShowBuyOrSeld() {
    const bool buy = ShopInstance::Instance().IsBuy;
    SetScale(mTab1Active, buy);
    SetScale(mTab2Active, !buy);
    if (mBuyText) mBuyText->SetText(Local(buy ? "ui_market_btn_01" : "ui_market_btn_02"));
}

// Flashes the tip: it is put at full scale, fades for 0.2 seconds and is then scaled to zero.
// Without a CanvasGroup there is no fade, and the tip just disappears after the same delay.
void UIShop::ShopEmpty(bool) {
    if (!mNothingTip) return;
    auto t = mNothingTip->transform();
    auto& tweens = engine::TweenEngine::Instance();
    // Earlier tweens on the tip are stopped before new ones start, so repeated calls do not pile
    // up fades.
    tweens.KillAll(*mNothingTip);
    t->SetLocalScale(kShown);
    auto group = mNothingTip->GetComponent<engine::CanvasGroup>();
    if (group) engine::TweenEngine::Fade(group, 0.0f, 0.2f);
    // The link ties the delayed call to the tip object, so it does not fire after that object is
    // destroyed.
    engine::TweenEngine::DelayedCall(0.2f, [t] { t->SetLocalScale(kHidden); })->SetLink(*mNothingTip);
}

// Mode and cleared choice are stored before the event goes out, because OnIsBuy and the list
// redraw from the store. The same order holds for the sell tab.
void UIShop::OnButtonClick_mTab1() {
    auto& store = ShopInstance::Instance();
    store.IsBuy = true;
    store.ShopBuyChooseIndex = 0;
    store.ShopSelfItemUid = 0;
    core::EventManager::Instance().Publish(core::ShopIsBuy);
}

void UIShop::OnButtonClick_mTab2() {
    auto& store = ShopInstance::Instance();
    store.IsBuy = false;
    store.ShopBuyChooseIndex = 0;
    store.ShopSelfItemUid = 0;
    core::EventManager::Instance().Publish(core::ShopIsBuy);
}

void UIShop::OnIsBuy() {
    auto& store = ShopInstance::Instance();
    // Only buy mode needs the stock entries of the current type brought up to date before the list
    // is redrawn.
    if (store.IsBuy) store.RefreshNowTypeShopItem();
    if (mShopItemScrollView) mShopItemScrollView->OnShow(NoData());
    ShowBuyOrSeld();
}

void UIShop::OnChooseTab(std::int32_t tab) {
    auto& store = ShopInstance::Instance();
    // The default tab is announced again on every build, so a repeat of the current tab is ignored
    // and does not redraw the list.
    if (tab == store.ShopShowItemTab) return;
    store.ShopShowItemTab = tab;
    store.RefreshNowTypeShopItem();
    if (mShopItemScrollView) mShopItemScrollView->OnShow(NoData());
}

// Brings the detail panel, price and ChooseItemCount in line with the current choice. The panel is
// redrawn even with nothing chosen, since that is how it gets hidden.
void UIShop::OnChooseItem() {
    if (mShopRightInfo) mShopRightInfo->OnShow(NoData());
    auto& store = ShopInstance::Instance();
    auto popButton = [this] {
        if (mBuyBtn) engine::TweenEngine::Scale(mBuyBtn->transform(), 1.0f, 0.35f);
    };
    // Stock index 0 means no choice in buy mode, as uid 0 does in sell mode.
    if (store.IsBuy && store.ShopBuyChooseIndex != 0) {
        ShopEmpty(false);
        const auto entry = store.GetNowChooseItem();
        if (!entry) return;
        popButton();
        const auto* item = app::ItemRows::Find(entry->ItemInfo ? entry->ItemInfo->cfgid() : entry->CfgID);
        if (mBuyCost) mBuyCost->SetText(std::to_string(item ? item->price() : 0));
        const auto* shop = app::TableRows::Find<ExcelToProtobuf::Table_Shop>(entry->ShopID);
        // What is left of the purchase limit: a Shop row with num 5 and a BuyCount of 2 leaves 3.
        // At 0, OnButtonClick_mBuyBtn shows a tip instead of sending.
        ChooseItemCount = (shop ? shop->num() : 0) - entry->BuyCount;
    } else if (!store.IsBuy && store.ShopSelfItemUid != 0) {
        const auto item = OwnItem(store.ShopSelfItemUid);
        if (!item) return;
        popButton();
        std::int32_t price = store.GetItemSellPrice(item->cfgid());
        ChooseItemCount = item->count();
        // Equipment is priced from its own data, which replaces the price just found by config id.
        if (item->has_equipinfo()) price = ShopInstance::GetEquipSellPrice(item->equipinfo());
        if (mBuyCost) mBuyCost->SetText(std::to_string(price));
    }
}

// Sends one request for the current choice. While an answer is outstanding further taps are
// dropped, so a quick double tap does not buy or sell twice.
void UIShop::OnButtonClick_mBuyBtn() {
    if (BtnClick_Waiting) return;
    auto& store = ShopInstance::Instance();
    auto& game = app::GameInstance::Instance();
    // Only the entry chosen now is acted on: a count drawn for an earlier choice buys nothing.
    if (store.IsBuy ? !store.GetNowChooseItem() || store.ShopBuyChooseIndex == 0 : !OwnItem(store.ShopSelfItemUid)) {
        if (store.IsBuy) game.ShowTipByLocal("ui_market_txt_03");
        return;
    }
    if (ChooseItemCount == 0) {
        game.ShowTipByLocal("ui_market_txt_03");
        return;
    }
    bool sent = false;
    if (store.IsBuy) {
        auto req = std::make_shared<msg::city::ShopBuyReq>();
        req->set_citycfgid(game.curShowCityCfgID());
        req->set_buyindex(store.ShopBuyChooseIndex);
        // Each tap buys exactly one, however many are left in ChooseItemCount.
        req->set_buycount(1);
        sent = app::MessageSender::Send(Code::Msg_City_ShopBuyReq, std::move(req));
    } else {
        auto req = std::make_shared<msg::city::SellItemReq>();
        req->set_citycfgid(game.curShowCityCfgID());
        req->set_itemuid(store.ShopSelfItemUid);
        sent = app::MessageSender::Send(Code::Msg_City_SellItemReq, std::move(req));
    }
    // The button is locked only if the request really went out; after a failed send there is no
    // answer to wait for, and the player can tap again at once.
    if (sent) StartWaiting();
}

// Locks the buy button until an answer, a lost connection, hiding the screen or the timeout calls
// EndWaiting. The timer fires once, so a lost answer cannot lock the button for good.
void UIShop::StartWaiting() {
    BtnClick_Waiting = true;
    auto& timers = app::TimeInstance::Instance();
    if (waitTimerId_ >= 0) timers.RemoveCallback(waitTimerId_);
    std::weak_ptr<UIShop> weak = std::static_pointer_cast<UIShop>(shared_from_this());
    waitTimerId_ = timers.AddTimerCallback(kAnswerTimeout, [weak] {
        if (auto s = weak.lock()) s->EndWaiting();
    }, false, GetLifeToken());
}

// May be called at any time, also when nothing is awaited: the lock is simply cleared, and a timer
// is removed only if its id is set.
void UIShop::EndWaiting() {
    BtnClick_Waiting = false;
    if (waitTimerId_ >= 0) app::TimeInstance::Instance().RemoveCallback(waitTimerId_);
    waitTimerId_ = -1;
}

void UIShop::OnConnectionLost() { EndWaiting(); }

void UIShop::OnShopBuy(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::ShopBuyAck>(message);
    if (!ack) return;
    // Comes before the result code is looked at, so a refused purchase unlocks the button as well.
    EndWaiting();
    auto& game = app::GameInstance::Instance();
    if (ack->code() != 0) {
        game.ShowTipError(ack->code());
        return;
    }
    auto& store = ShopInstance::Instance();
    ShopInstance::EntryPtr bought;
    // The ack names the stock index, not the key of DicShopItem, so the entry is found by a
    // search.
    for (const auto& [key, entry] : store.DicShopItem) {
        if (entry && entry->Index == ack->buyindex()) {
            bought = entry;
            break;
        }
    }
    if (bought) {
        std::int64_t sum = 0;
        // A sum past the int64 range stays at the maximum; wrapping to a negative count would make
        // a used-up entry look available.
        if (__builtin_add_overflow(bought->BuyCount, static_cast<std::int64_t>(ack->buycount()), &sum)) {
            sum = std::numeric_limits<std::int64_t>::max();
        }
        bought->BuyCount = sum;
        game.ShowTipNoLocal(app::CompositeFormat::Format(Local("tips_market_buy_success"),
                                                         {"1", ItemInstance::Instance().GetItemName(bought->CfgID)}));
    }
    store.RefreshNowTypeShopItem();
    if (!bought) return;
    // When the bought entry is used up, the choice moves to the first listed entry that can still
    // be bought, or to none if all are used up. Otherwise it stays, so the player can buy the same
    // goods again.
    if (ShopInstance::LessBuyCount(bought->ShopID, bought->BuyCount) <= 0) {
        store.ShopBuyChooseIndex = 0;
        for (const auto& [key, entry] : store.DicItemNowShow) {
            if (entry && ShopInstance::LessBuyCount(entry->ShopID, entry->BuyCount) > 0) {
                store.ShopBuyChooseIndex = entry->Index;
                break;
            }
        }
    }
    // Published even if the choice did not move: OnChooseItem then works out ChooseItemCount from
    // the new BuyCount, for example 2 after buying one of 3.
    auto& bus = core::EventManager::Instance();
    bus.Publish(core::ShopBuyOrSell);
    bus.Publish(core::ShopBuyChooseItem);
}

// Shows the sale's result, brings the listed counts up to date and, if the sold item is used up,
// picks a neighbour as the new choice. A refused sale changes neither counts nor choice.
void UIShop::OnSellItemAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::SellItemAck>(message);
    if (!ack) return;
    EndWaiting();
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto& store = ShopInstance::Instance();
    store.ShowSellItemTips(*ack);
    const auto& bag = ItemInstance::Instance().PlayerItems;
    auto still = bag.find(store.ShopSelfItemUid);
    // A stack that still has at least one left remains chosen, so it can be sold again straight
    // away.
    const bool gone = still == bag.end() || !still->second || still->second->count() < 1;
    auto& items = ItemInstance::Instance();
    std::vector<ShopInstance::EntryPtr> shown;
    shown.reserve(store.DicItemNowShow.size());
    for (const auto& [key, entry] : store.DicItemNowShow) {
        if (!entry) continue;
        entry->Count = items.GetItemCount(entry->CfgID);
        shown.push_back(entry);
    }
    if (gone) {
        // The list's size stands for not found. The forward search then has nothing to visit, and
        // the backward one starts at the last entry.
        std::size_t p = shown.size();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i]->UID == store.ShopSelfItemUid) {
                p = i;
                break;
            }
        }
        store.ShopSelfItemUid = 0;
        // Looks after the sold item first, then before it, nearest first, skipping entries with no
        // count. With counts 1, 0 (sold), 0, 2 the fourth is chosen; were that 0 too, the first
        // would be. If none is left the uid stays 0, and the event below clears the detail panel.
        for (std::size_t i = p + 1; i < shown.size() && store.ShopSelfItemUid == 0; ++i) {
            if (shown[i]->Count >= 1) store.ShopSelfItemUid = shown[i]->UID;
        }
        for (std::size_t i = std::min(p, shown.size()); i-- > 0 && store.ShopSelfItemUid == 0;) {
            if (shown[i]->Count >= 1) store.ShopSelfItemUid = shown[i]->UID;
        }
    }
    auto& bus = core::EventManager::Instance();
    bus.Publish(core::ShopBuyChooseItem);
    bus.Publish(core::ShopBuyOrSell);
}

// Draws the time left until NextRefreshTime, once a second and right after each stock answer.
void UIShop::RefreshTime() {
    const double remaining = app::TimeInstance::GetTimeSpanSeconds(app::TimeInstance::GetTimeNow(), NextRefreshTime);
    // Ticks come once a second and rarely meet zero exactly: the first at or past it asks once.
    if (remaining <= 0.0 && !stockAsked_) {
        // Stays set until OnShopList clears it, so the ticks that follow do not send the request
        // again.
        stockAsked_ = true;
        SendStockRequest();
    }
    // Past the target the last drawn text stays until a new answer moves the target. Ticks at 0.4
    // and -0.6 seconds draw 0, then only send the request.
    if (remaining < 0.0) return;
    if (mRefreshTitle) mRefreshTitle->SetText(app::TableManager::Instance().GetLocalString("ui_shop_txt_next_refresh"));
    const double whole = std::trunc(remaining);
    // Fractions are cut off, so 59.9 shows as 59, and a span beyond int32 is held at its maximum
    // to keep the cast defined.
    const auto seconds = whole >= 2147483647.0 ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(whole);
    if (mRefreshTime) {
        mRefreshTime->SetText(app::CompositeFormat::Format(Local("ui_txt_task_info_04"), {app::TimeInstance::SecondToShowTime(seconds)}));
    }
}

void UIShop::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::shop
