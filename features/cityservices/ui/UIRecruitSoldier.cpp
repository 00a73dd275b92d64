/*
 * Runs the recruiting screen around shared state in TroopInstance: the offered slots, the keys
 * chosen from them and the soldier count. OnShow clears the choice, asks for the offer and
 * subscribes to RecruitSoldierChoose, whose publication makes ShowPrice redraw the cost and the
 * preview bar. OnRecruitSoldierListAck replaces the offer and reprices the refresh button. The
 * complete button sends the chosen keys, and OnRecruitSoldierAck marks those slots, raises the
 * count, clears the choice and opens the result popup.
 */
#include "features/cityservices/ui/UIRecruitSoldier.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/tables/CityRows.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/ui/CityUiParts.h"
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Numeric.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/city/City.pb.h"
#include "tables/city/City_type.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/system/Const.pb.h"
#include "ui/UIFind.h"

namespace features::cityservices {
namespace {

using Parts = CityUiParts;
using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
using engine::TweenEngine;

// The choose slider is a child of the bag slider, so renaming a node on the way changes several of
// these paths at once.
constexpr const char* kBagSlider = "Root/NumberRoot/mBagSlider";
constexpr const char* kChooseSlider = "Root/NumberRoot/mBagSlider/mChooseSlider";
constexpr const char* kBagFill = "Root/NumberRoot/mBagSlider/Fill Area/Fill";
constexpr const char* kChooseFill = "Root/NumberRoot/mBagSlider/mChooseSlider/Fill Area/Fill";
// The item id passed to the "not enough" tip when the refresh cannot be paid.
constexpr std::int32_t kDiamond = 1;
const engine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

// Falls back to 0 when the constant's row is missing, so the callers can calculate with the result
// without a check.
float BasePrice() {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Const>(UIRecruitSoldier::kBasePriceConst);
    return row ? row->float_value() : 0.0f;
}

// Stops a pulsing colour and shows the graphic white again.
void Whiten(const std::shared_ptr<engine::Graphic>& g) {
    if (!g) return;
    // The pulse has to be stopped before the colour is set, or its next step would paint over the
    // white.
    TweenEngine::Instance().Kill(*g);
    g->SetColor(kWhite);
}

// Runs until Whiten kills it. Callers whiten the graphic first, so that repeated redraws do not
// pile up several pulses on it.
void Pulse(const std::shared_ptr<engine::Graphic>& g, const engine::Color& to, float seconds) {
    if (!g) return;
    TweenEngine::ColorTo(g, to, seconds)->SetEase(engine::Ease::InOutQuad)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
}

// The slot keys of an answer in ascending order: the received map keeps no wire order.
std::vector<std::int32_t> SortedKeys(const msg::city::RecruitSoldierListAck& ack) {
    std::vector<std::int32_t> keys;
    keys.reserve(static_cast<std::size_t>(ack.soldiers().size()));
    for (const auto& [key, slot] : ack.soldiers()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

// Turns a count and its limit into a slider position from 0 to 1: 30 of 120 gives 0.25, and 130 of
// 120 gives 1. A limit of zero or less gives 0, which also avoids the division. The 64-bit
// parameters let ShowPrice pass a sum that might not fit in 32 bits.
float UIRecruitSoldier::BarValue(std::int64_t x, std::int64_t y) {
    if (y <= 0) return 0.0f;
    const float v = static_cast<float>(x) / static_cast<float>(y);
    if (!(v > 0.0f)) return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

// Looks up the widgets by path and sets the fixed texts. The two sliders and their fills are not
// kept here; BagSlider, ChooseSlider and Fill find them at each use.
void UIRecruitSoldier::OnStart() {
    auto root = transform();
    mFavorabilityText = ui::UIFind::Get<engine::Text>(root, "Root/NumberRoot/mBagSlider/mFavorabilityText_609146725dfe4478b2ef9f4ee3146656");
    mFavorabilityTitle = ui::UIFind::Get<engine::Text>(root, "Root/NumberRoot/mBagSlider/mFavorabilityTitle_b93b77242591408296975f7bc0aa754f");
    mRefreshBtn = ui::UIFind::Get<engine::Button>(root, "Root/Buttons/mRefreshBtn");
    mText = ui::UIFind::Get<engine::Text>(root, "Root/Buttons/mRefreshBtn/mText");
    mRefreshCost = ui::UIFind::Get<engine::Text>(root, "Root/Buttons/mRefreshBtn/CostRoot/mRefreshCost");
    mBackBtn = ui::UIFind::Get<engine::Button>(root, "Root/Buttons/mBackBtn");
    mCompleteBtn = ui::UIFind::Get<engine::Button>(root, "Root/Buttons/mCompleteBtn");
    mCompleteText = ui::UIFind::Get<engine::Text>(root, "Root/Buttons/mCompleteBtn/mCompleteText");
    mCompleteCostShadow = ui::UIFind::Get<engine::Text>(root, "Root/Buttons/mCompleteBtn/CostRoot/mCompleteCostShadow");
    mCompleteCost = ui::UIFind::Get<engine::Text>(root, "Root/Buttons/mCompleteBtn/CostRoot/mCompleteCostShadow/mCompleteCost");
    mRecruitSoldierGridScrollView = ui::UIFind::Get<RecruitSoldierGridScrollView>(root, "Root/mRecruitSoldierGridScrollView");
    mTopResource = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    mTitle = ui::UIFind::Get<engine::Text>(root, "Root/mTitle");
    mReturnBtn = ui::UIFind::Get<engine::Button>(root, "Root/mReturnBtn");

    Parts::SetText(mTitle, Parts::Local("ui_barrack_title"));
    Parts::SetText(mCompleteText, Parts::Local("ui_barrack_btn_01"));
    Parts::SetText(mFavorabilityTitle, Parts::Local("ui_barrack_txt_01"));
    Parts::SpinForever(ui::UIFind::Node(root, "Root/BG/BG3"), 20.0f);
    // Gives the refresh button a starting price to compare with until ShowRefreshBtn works out the
    // real one.
    refresh_cost = platform::Numeric::TruncateToInt32(BasePrice());
}

void UIRecruitSoldier::OnShow(const core::BoxedValue&) {
    // Unbinds the buttons before they are bound again below and, if the screen is still shown,
    // drops its handlers as well, so that a repeated show registers nothing twice.
    OnHide();
    auto root = transform();
    mRecruitSoldierGridScrollView = ui::UIFind::Get<RecruitSoldierGridScrollView>(root, "Root/mRecruitSoldierGridScrollView");
    mTopResource = ui::UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    auto bind = [this](const std::shared_ptr<engine::Button>& button, void (UIRecruitSoldier::*handler)()) { Parts::BindClick(*this, button, handler); };
    bind(mBackBtn, &UIRecruitSoldier::OnButtonClick_mBackBtn);
    bind(mRefreshBtn, &UIRecruitSoldier::OnButtonClick_mRefreshBtn);
    bind(mCompleteBtn, &UIRecruitSoldier::OnButtonClick_mCompleteBtn);
    bind(mReturnBtn, &UIRecruitSoldier::OnButtonClick_mReturnBtn);

    auto& troops = heroes::TroopInstance::Instance();
    // The choice lives in the shared instance and outlasts the screen, so keys chosen on an
    // earlier visit are cleared before anything is priced.
    troops.RecruitSoldierChoose = 0;
    troops.ListRecruitSoldierChoose.clear();
    if (mTopResource) mTopResource->OnShow(core::BoxedValue::From<std::int32_t>(0));
    ShowPrice();
    ShowRefreshBtn();

    auto req = std::make_shared<msg::city::RecruitSoldierListReq>();
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    // False asks for the current offer without renewing it; the refresh button sends the same
    // request with true.
    req->set_refresh(false);
    app::MessageSender::Send(Code::Msg_City_RecruitSoldierListReq, req);

    auto self = std::static_pointer_cast<UIRecruitSoldier>(shared_from_this());
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_City_RecruitSoldierListAck,
                                      MessageAction::Bind<&UIRecruitSoldier::OnRecruitSoldierListAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_City_RecruitSoldierAck, MessageAction::Bind<&UIRecruitSoldier::OnRecruitSoldierAck>(self));
    core::EventManager::Instance().Subscribe(core::RecruitSoldierChoose, core::MyEventAction<>::Bind<&UIRecruitSoldier::ShowPrice>(self));
    shown_ = true;

    // Takes a fresh pair of soldiers held and limit. ShowSolderCount must come after it, because
    // it redraws the count text that ShowPrice wrote above from the earlier pair.
    troops.Tem_SolderCount = troops.GetSoldierCount();
    ShowSolderCount();
}

void UIRecruitSoldier::OnHide() {
    for (const auto& b : {mBackBtn, mRefreshBtn, mCompleteBtn, mReturnBtn}) Parts::Unbind(b);
    // The buttons are unbound in either case, but the handlers exist only after a completed
    // OnShow. A second hide therefore ends here.
    if (!shown_) return;
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_City_RecruitSoldierListAck);
    network.UnregisterReceivePBCallBack(Code::Msg_City_RecruitSoldierAck);
    auto self = std::static_pointer_cast<UIRecruitSoldier>(shared_from_this());
    // Must name the same method and object as the Subscribe call in OnShow, so the two change
    // together.
    core::EventManager::Instance().Unsubscribe(core::RecruitSoldierChoose, core::MyEventAction<>::Bind<&UIRecruitSoldier::ShowPrice>(self));
    shown_ = false;
}

// Searched again on each call; the callers test the result for null and then skip only the bar.
std::shared_ptr<engine::Slider> UIRecruitSoldier::BagSlider() const { return ui::UIFind::Get<engine::Slider>(transform(), kBagSlider); }
std::shared_ptr<engine::Slider> UIRecruitSoldier::ChooseSlider() const {
    return ui::UIFind::Get<engine::Slider>(transform(), kChooseSlider);
}
std::shared_ptr<engine::Image> UIRecruitSoldier::Fill(const char* path) const { return ui::UIFind::Get<engine::Image>(transform(), path); }

// Works out the price of the next refresh from the city type's factor, the base price, the number
// of refreshes and whether one was used today. Its inputs refresh_time and refresh_number come
// from the list answer, so it has to run again after each of them.
void UIRecruitSoldier::ShowRefreshBtn() {
    refresh_cost = platform::Numeric::TruncateToInt32(BasePrice());
    // Stays 0 if either the city or its type has no table row.
    float factor = 0.0f;
    if (const auto* city = app::TableRows::Find<ExcelToProtobuf::Table_City>(app::GameInstance::Instance().curShowCityCfgID())) {
        if (const auto* type = app::TableRows::Find<ExcelToProtobuf::Table_City_type>(city->type())) factor = type->soldier_param();
    }
    // The server's last free refresh is a UTC+8 wall-clock time: today is asked on the same clock.
    const auto nowUtc8 = engine::DeviceClock::UtcNow().AddHours(8.0);
    const bool usedToday = app::TimeInstance::IsSameDay(refresh_time, nowUtc8);
    refresh_cost = app::CityRows::PaidRefreshPrice(factor, BasePrice(), refresh_number, usedToday);
    // Holding exactly the price is enough. Red is only a hint: the button stays usable, and its
    // handler makes the same comparison.
    const bool short_ = ItemInstance::Instance().GetDiamond() < refresh_cost;
    Parts::SetText(mRefreshCost, app::ColorInstance::Instance().NameAddColor(std::to_string(refresh_cost), short_ ? kRed : kWhite));
    Parts::SetText(mText, Parts::Local("ui_btn_recruit_soldier_02"));
}

// Puts the chosen soldiers beside the count without adding them. With 95 held, 3 chosen and a
// limit of 100 it gives "95+3/100", the "+3" in its own colour; with none chosen it gives
// "95/100".
std::string UIRecruitSoldier::CountText(std::int32_t x, std::size_t chosen, std::int32_t y) const {
    std::string shown = std::to_string(x);
    if (chosen > 0) shown += app::ColorInstance::Instance().NameAddColor("+" + std::to_string(chosen), "#CBFE65");
    return app::CompositeFormat::Format("{0}/{1}", {shown, std::to_string(y)});
}

// Redraws the main bar and the count from Tem_SolderCount, so that pair must be up to date before
// the call. Only soldiers already held move this bar; chosen ones are shown by ShowPrice on the
// second bar.
void UIRecruitSoldier::ShowSolderCount() {
    const auto& troops = heroes::TroopInstance::Instance();
    const auto [x, y] = troops.Tem_SolderCount;
    if (auto bar = BagSlider()) bar->SetValue(BarValue(x, y));
    auto fill = Fill(kBagFill);
    // Resets the look from the last call, so a count that is back within the limit stops pulsing
    // red.
    Whiten(fill);
    Parts::SetText(mFavorabilityText, CountText(x, troops.ListRecruitSoldierChoose.size(), y));
    Whiten(mFavorabilityText);
    // Only a count above the limit pulses: 101 of 100 does, 100 of 100 does not.
    if (x > y) {
        Pulse(fill, kRed, 0.75f);
        Pulse(mFavorabilityText, kRed, 0.75f);
    }
}

// Redraws all that depends on the choice: the total cost, the preview bar and the count text. It
// runs on each RecruitSoldierChoose event, and is called directly when the screen opens and when a
// new offer arrives.
void UIRecruitSoldier::ShowPrice() {
    const auto& troops = heroes::TroopInstance::Instance();
    // Summed in 64 bits so that many costly soldiers cannot overflow the total.
    std::int64_t price = 0;
    for (std::int32_t key : troops.ListRecruitSoldierChoose) {
        auto slot = troops.DicRecruitSoldierInfo.find(key);
        // A chosen key without a record in the current offer adds nothing to the price, and
        // neither does a soldier without a table row.
        if (slot == troops.DicRecruitSoldierInfo.end() || !slot->second) continue;
        if (const auto* soldier = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(slot->second->soldiercfgid())) {
            price += soldier->cost();
        }
    }
    Parts::SetText(mCompleteCostShadow, std::to_string(price));
    Parts::SetText(mCompleteCost, std::to_string(price));
    const auto [x, y] = troops.Tem_SolderCount;
    const std::size_t n = troops.ListRecruitSoldierChoose.size();
    auto bar = ChooseSlider();
    if (n > 0) {
        // The preview bar shows the count as it would be after recruiting: 95 held and 3 chosen of
        // 100 put it at 0.98. Both values are widened before they are added.
        if (bar) bar->SetValue(BarValue(static_cast<std::int64_t>(x) + static_cast<std::int64_t>(n), y));
        auto fill = Fill(kChooseFill);
        // ShowPrice runs again with every change of the choice, so the old pulse is ended before a
        // new one starts.
        Whiten(fill);
        Pulse(fill, kGrey, 0.35f);
        Parts::SetText(mFavorabilityText, CountText(x, n, y));
    } else {
        if (bar) bar->SetValue(0.0f);
        Parts::SetText(mFavorabilityText, CountText(x, 0, y));
    }
}

// Takes both the first offer and a renewed one. The refresh time is read even from an answer with
// an error code, while the offer and the refresh count change only on success.
void UIRecruitSoldier::OnRecruitSoldierListAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::RecruitSoldierListAck>(message);
    if (!ack) return;
    try {
        refresh_time = app::TimeInstance::LongToDateTime(ack->lastfreerefreshtime());
    } catch (const std::exception&) {
        // A time outside the calendar: no refresh counts as today's.
        refresh_time = platform::DateTime::MinValue();
    }
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto& troops = heroes::TroopInstance::Instance();
    // Emptied first, so that slots missing from the new answer do not linger from the previous
    // offer.
    troops.DicRecruitSoldierInfo.clear();
    for (std::int32_t key : SortedKeys(*ack)) {
        // Made mutable: a recruitment marks these very records, which the grid's cells hold.
        troops.DicRecruitSoldierInfo[key] = std::make_shared<msg::city::RecruitSoldierInfo>(ack->soldiers().at(key));
    }
    refresh_number = ack->refreshnum();
    if (mRecruitSoldierGridScrollView) mRecruitSoldierGridScrollView->OnShow(core::BoxedValue::From<std::int32_t>(1));
    // Both calls need the values stored just above: the price reads the new records, and the
    // refresh button reads the new refresh count and time.
    ShowPrice();
    ShowRefreshBtn();
}

void UIRecruitSoldier::OnRecruitSoldierAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::city::RecruitSoldierAck>(message);
    if (!ack) return;
    // On a refusal the tip is shown and the choice stays as it was, so the player can change it or
    // try again.
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto& troops = heroes::TroopInstance::Instance();
    auto recruited = std::make_shared<UIRecruit_GetSoldier::Recruited>();
    for (std::int32_t key : troops.ListRecruitSoldierChoose) {
        auto slot = troops.DicRecruitSoldierInfo.find(key);
        if (slot == troops.DicRecruitSoldierInfo.end() || !slot->second) continue;
        // The records of the offer are made mutable by the list answer above.
        std::const_pointer_cast<msg::city::RecruitSoldierInfo>(slot->second)->set_recruit(true);
        // The popup's list shares these records, so they stay alive for it even if a new list
        // answer clears the offer meanwhile.
        recruited->slots.push_back(slot->second);
    }
    const std::int32_t countOld = troops.Tem_SolderCount.first;
    // Counted while the choice is still filled, and so before the clear below. With 95 held and 3
    // chosen the count becomes 98. The sum is 64 bits wide and is capped at INT32_MAX on storing.
    const std::int64_t raised = static_cast<std::int64_t>(countOld) + static_cast<std::int64_t>(troops.ListRecruitSoldierChoose.size());
    troops.Tem_SolderCount.first = raised > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(raised);
    const std::int32_t countNew = troops.Tem_SolderCount.first;
    const std::int64_t powerOld = ack->oldpower();
    const std::int64_t powerNew = ack->newpower();
    app::PlayerInfoInstance::Instance().FamilyPower = powerNew;
    troops.ListRecruitSoldierChoose.clear();
    troops.RecruitSoldierChoose = 0;
    // Published after the choice is cleared, so that ShowPrice sees an empty list and resets the
    // cost and the preview bar to 0.
    core::EventManager::Instance().Publish(core::RecruitSoldierChoose);
    // Needed as well as the event, since ShowPrice does not touch the main bar or the red pulse,
    // and the count has just risen.
    ShowSolderCount();
    // The popup may be ready only after this method has returned, so the lambda copies the four
    // figures and the shared list instead of referring to local variables. It does not use this
    // screen, which may be closed by then.
    app::UIManager::Instance().ShowUIAsync(UIRecruit_GetSoldier::kName, [=](const std::shared_ptr<engine::GameObject>& go) {
        auto popup = go ? go->GetComponent<UIRecruit_GetSoldier>() : nullptr;
        if (!popup) return;
        popup->OnShow_SoldierRecruit(countOld, countNew, powerOld, powerNew);
        popup->OnShow(core::BoxedValue::FromObject(recruited));
    });
}

// Takes back the latest choice, one per press. The event makes ShowPrice redraw the cost and the
// preview; with nothing chosen, the press does nothing.
void UIRecruitSoldier::OnButtonClick_mBackBtn() {
    auto& list = heroes::TroopInstance::Instance().ListRecruitSoldierChoose;
    if (list.empty()) return;
    list.pop_back();
    core::EventManager::Instance().Publish(core::RecruitSoldierChoose);
}

void UIRecruitSoldier::OnButtonClick_mRefreshBtn() {
    // Compares with the price last worked out by ShowRefreshBtn, which is the one on the button.
    // No diamonds are deducted here, and the new offer arrives through OnRecruitSoldierListAck.
    if (ItemInstance::Instance().GetDiamond() < refresh_cost) {
        app::GameInstance::Instance().ShowTip_ItemNotEnough(kDiamond);
        return;
    }
    auto req = std::make_shared<msg::city::RecruitSoldierListReq>();
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    req->set_refresh(true);
    app::MessageSender::Send(Code::Msg_City_RecruitSoldierListReq, req);
}

void UIRecruitSoldier::OnButtonClick_mCompleteBtn() {
    const auto& list = heroes::TroopInstance::Instance().ListRecruitSoldierChoose;
    // An empty choice sends no request.
    if (list.empty()) return;
    auto req = std::make_shared<msg::city::RecruitSoldierReq>();
    // Sends the slot keys of the offer, not soldier ids; the same keys find the records again when
    // the answer comes.
    for (std::int32_t key : list) req->add_recruitlist(key);
    req->set_citycfgid(app::GameInstance::Instance().curShowCityCfgID());
    app::MessageSender::Send(Code::Msg_City_RecruitSoldierReq, req);
}

void UIRecruitSoldier::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::cityservices
