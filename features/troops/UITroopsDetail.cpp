/*
 * Looks up the soldier detail screen's widgets by path once at start, then on show ties them to
 * click handlers, bus events and two network answers. A tab tap goes through OnSelectTab, which
 * drops the store's curSelectSoldierInfo and hands the kind number to the list. The right panel is
 * drawn from that same field when Troop_Soldier_Select_Change arrives, and gives way to the
 * no-soldier page on TroopDetailTabChange. The two action buttons read the field once more and
 * send a request, changing no figures themselves. OnStart has to run before OnShow, which binds
 * the buttons found there, and OnHide takes back what OnShow registered.
 */
#include "features/troops/UITroopsDetail.h"

#include <string>

#include "app/network/NetworkManager.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopClicks.h"
#include "features/troops/TroopsDetailScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using heroes::TroopInstance;
using platform::TextForm;
using Action = core::MyEventAction<>;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
// OnStart builds the paths inside the right-hand panel from this prefix, so a move of the panel in
// the layout is followed here.
constexpr const char* kRight = "Root/mTroopsDetailRight";
// Labels paired by index with values[] in TroopSoldierSelectChange: entry 0 names count(), entry 4
// herouppower(). Reorder both together or a number lands under the wrong label.
constexpr const char* kRowKeys[5] = {"ui_troop_soldier_info_04", "ui_troop_soldier_info_05", "ui_troop_soldier_info_06",
                                     "ui_troop_soldier_info_07", "ui_troop_soldier_info_08"};
// Index i stands for kind i + 1, so kTabs[2] belongs to kind 3. OnStart, the tab click handlers
// and the highlight lookup in OnSelectTab all count on this order.
constexpr const char* kTabs[4] = {"Root/Left/Tabs/mTabInfantry", "Root/Left/Tabs/mTabCavalry", "Root/Left/Tabs/mTabArcher",
                                  "Root/Left/Tabs/mTabMaster"};
// Each entry is a child of the tab at the same index; OnStart joins the two, giving for index 0
// "Root/Left/Tabs/mTabInfantry/mInfantryOn".
constexpr const char* kOn[4] = {"mInfantryOn", "mCavalryOn", "mArcherOn", "mMasterOn"};

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

// An id without a table row gives an empty name, so a tip is still shown, with a gap where the
// name would stand.
std::string SoldierName(std::int32_t cfgId) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(cfgId);
    return row ? Local(row->name()) : std::string();
}

}  // namespace

// Lookups only: listeners and subscriptions wait for OnShow. Widget pointers are tested before
// each later use, so a node absent from the layout costs its own part of the screen and not the
// rest.
void UITroopsDetail::OnStart() {
    auto root = transform();
    auto txt = [&](const std::string& p) { return UIFind::Get<engine::Text>(root, p); };
    if (auto t = txt("Root/mTitle")) t->SetText(Local("ui_hero_title"));
    if (auto t = txt(std::string(kRight) + "/DetailButton/mDetailText")) t->SetText(Local("ui_hero_btn_06"));
    mTitle = txt("Root/mTitle");
    mReturnBtn = UIFind::Get<engine::Button>(root, "Root/mReturnBtn");
    mTroopsDetailScrollView = UIFind::Get<TroopsDetailScrollView>(root, "Root/Left/mTroopsDetailScrollView");
    mNoSoldierPage = UIFind::Object(UIFind::Node(root, "Root/Left/mNoSoldierPage"));
    mNoSoldierNotice = txt("Root/Left/mNoSoldierPage/mNoSoldierNotice");
    mNoSoldierNoticeShadow = txt("Root/Left/mNoSoldierPage/mNoSoldierNoticeShadow");
    auto tab = [&](int i) { return UIFind::Get<engine::Button>(root, kTabs[i]); };
    mTabInfantry = tab(0);
    mTabCavalry = tab(1);
    mTabArcher = tab(2);
    mTabMaster = tab(3);
    for (int i = 0; i < 4; ++i) highlights[static_cast<std::size_t>(i)] = UIFind::Object(UIFind::Node(root, std::string(kTabs[i]) + "/" + kOn[i]));
    const std::string right = kRight;
    mTroopsDetailRight = UIFind::Object(UIFind::Node(root, right));
    mTroopsName = txt(right + "/mTroopsName");
    mTroopsLv = txt(right + "/mTroopsLv");
    // The layout numbers its rows from 1, so i = 0 reads "AdditionItem1/mName1" and i = 6
    // "AdditionItem7/mName7". TroopSoldierSelectChange writes the first five; the other two are
    // left as the layout has them.
    for (int i = 0; i < 7; ++i) {
        const std::string item = right + "/PowerDetail/AdditionItem" + std::to_string(i + 1);
        mName[static_cast<std::size_t>(i)] = txt(item + "/mName" + std::to_string(i + 1));
        mNumber[static_cast<std::size_t>(i)] = txt(item + "/mNumber" + std::to_string(i + 1));
    }
    mTotalPower = txt(right + "/TotalPower/mTotalPower");
    mCostRoot = UIFind::Object(UIFind::Node(root, right + "/mCostRoot"));
    mUpgradeNum = txt(right + "/mCostRoot/mUpgradeNum");
    mUpgradeIcon = UIFind::Get<engine::Image>(root, right + "/mCostRoot/mUpgradeIcon");
    mButtonUpgrade = UIFind::Get<engine::Button>(root, right + "/Buttons/mButtonUpgrade");
    mUpgradeText = txt(right + "/Buttons/mButtonUpgrade/mUpgradeText");
    mButtonFire = UIFind::Get<engine::Button>(root, right + "/Buttons/mButtonFire");
    mFireText = txt(right + "/Buttons/mButtonFire/mFireText");
    mDetailText = txt(right + "/DetailButton/mDetailText");
}

void UITroopsDetail::OnShow(const core::BoxedValue& data) {
    // Looked up again on show, so that the OnSelectTab call at the end works with the list
    // component present now and not with the pointer kept since OnStart.
    mTroopsDetailScrollView = UIFind::Get<TroopsDetailScrollView>(transform(), "Root/Left/mTroopsDetailScrollView");
    // The screen must be owned by a shared_ptr here, as shared_from_this throws without one. The
    // bus actions below are bound to this pointer.
    auto self = std::static_pointer_cast<UITroopsDetail>(shared_from_this());
    using Handler = void (UITroopsDetail::*)();
    const std::pair<std::shared_ptr<engine::Button>, Handler> buttons[] = {
        {mButtonUpgrade, &UITroopsDetail::OnButtonClick_mButtonUpgrade}, {mButtonFire, &UITroopsDetail::OnButtonClick_mButtonFire},
        {mTabInfantry, &UITroopsDetail::OnButtonClick_mTabInfantry},     {mTabCavalry, &UITroopsDetail::OnButtonClick_mTabCavalry},
        {mTabArcher, &UITroopsDetail::OnButtonClick_mTabArcher},         {mTabMaster, &UITroopsDetail::OnButtonClick_mTabMaster},
        {mReturnBtn, &UITroopsDetail::OnButtonClick_mReturnBtn}};
    // OnHide clears the same seven buttons from a list of its own. A button added here has to be
    // added there too, or its listener outlives the hide.
    BindClicks(*this, buttons);
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::Troop_Soldier_Select_Change, Action::Bind<&UITroopsDetail::TroopSoldierSelectChange>(self));
    bus.Subscribe(core::TroopDetailInfoNtfNew, Action::Bind<&UITroopsDetail::OnTroopDetailInfoNtf>(self));
    bus.Subscribe(core::TroopDetailTabChange, Action::Bind<&UITroopsDetail::OnTroopDetailTabChange>(self));
    auto& network = app::NetworkManager::Instance();
    // Both answer handlers are static and bound without an object, since they need nothing but the
    // message. OnHide takes them off by message code alone.
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Troop_TroopDeleteSoldierNewAck,
                                      core::MyEventAction<MessagePtr>::Bind<&UITroopsDetail::ShowDeleteSoldierTips>());
    network.RegisterReceivePBCallBack(msg::MsgCode::Msg_Troop_SoldierLevelUpNewAck,
                                      core::MyEventAction<MessagePtr>::Bind<&UITroopsDetail::ShowSoldierUpgradeTips>());
    // Tells OnHide that there are subscriptions to take back.
    shown_ = true;
    if (mFireText) mFireText->SetText(Local("ui_troop_soldier_btn_01"));
    if (mUpgradeText) mUpgradeText->SetText(Local("ui_troop_soldier_btn_02"));
    if (mTitle) mTitle->SetText(Local("ui_troop_tab_02"));
    // The caller passes the kind to open as an integer. Anything else, or a number beyond 32 bits,
    // becomes 0, which lights no tab: 3 opens the third tab, while 5000000000 gives 0 and not the
    // 705032704 a plain cast would leave.
    const std::int64_t kind = data.IsInteger() ? data.ToLong() : 0;
    OnSelectTab(kind >= INT32_MIN && kind <= INT32_MAX ? static_cast<std::int32_t>(kind) : 0, true);
    // UITroopsNew reads this flag when its first troop details arrive and then opens its soldier
    // page instead of the hero page.
    TroopInstance::Instance().openToopsDetails = true;
}

// Common path of tab taps, the first show and data refreshes. Taps and shows pass clear = true;
// OnTroopDetailInfoNtf passes false, so new troop data redraws the list without losing the
// player's selection.
void UITroopsDetail::OnSelectTab(std::int32_t selectNum, bool clear) {
    for (const auto& h : highlights) {
        if (h) h->SetActive(false);
    }
    // The range test comes before the indexing. Kind 4 lights highlights[3]; 0 or 5 leaves all of
    // them dark after the loop above.
    if (selectNum >= 1 && selectNum <= 4 && highlights[static_cast<std::size_t>(selectNum - 1)]) {
        highlights[static_cast<std::size_t>(selectNum - 1)]->SetActive(true);
    }
    // Done before the list is shown, so that a soldier of the previous kind is no longer selected
    // when the list draws the new one.
    if (clear) TroopInstance::Instance().curSelectSoldierInfo.reset();
    curSelectNum = selectNum;
    if (mTroopsDetailScrollView) mTroopsDetailScrollView->OnShow(core::BoxedValue::From<std::int32_t>(selectNum));
}

// The event carries no data: the selection is read from the store, so whoever publishes it must
// set curSelectSoldierInfo first. With nothing selected the panel stays as it was.
void UITroopsDetail::TroopSoldierSelectChange() {
    const auto s = TroopInstance::Instance().curSelectSoldierInfo;
    if (!s) return;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(s->soldiercfgid());
    // A type with no soldiers left hides the panel and stops there; putting up the no-soldier page
    // is the work of OnTroopDetailTabChange.
    if (s->count() < 1) {
        if (mTroopsDetailRight) mTroopsDetailRight->SetActive(false);
        return;
    }
    if (mTroopsDetailRight) mTroopsDetailRight->SetActive(true);
    if (mNoSoldierPage) mNoSoldierPage->SetActive(false);
    auto image = mButtonUpgrade ? mButtonUpgrade->gameObject()->GetComponent<engine::Image>() : nullptr;
    // Grey is a matter of looks: the button still takes taps, and OnButtonClick_mButtonUpgrade
    // repeats this test before it sends. The price comes from the soldier's table row and reads 0
    // when there is no row.
    if (s->upgradecount() < 1) {
        if (mCostRoot) mCostRoot->SetActive(false);
        if (image) image->SetSprite("UI_Common_Btn_Grey");
    } else {
        if (mCostRoot) mCostRoot->SetActive(true);
        if (image) image->SetSprite("UI_Common_Btn_Yellow");
        if (mUpgradeNum) mUpgradeNum->SetText(TextForm::Format(row ? row->upgrade_gold() : 0));
    }
    // Same order as kRowKeys: values[1], the injured count, goes to the second row under
    // "ui_troop_soldier_info_05".
    const std::int64_t values[5] = {s->count(), s->injuredcount(), s->upgradecount(), s->basepower(), s->herouppower()};
    for (int i = 0; i < 5; ++i) {
        if (mName[static_cast<std::size_t>(i)]) mName[static_cast<std::size_t>(i)]->SetText(Local(kRowKeys[i]));
        if (mNumber[static_cast<std::size_t>(i)]) mNumber[static_cast<std::size_t>(i)]->SetText(TextForm::Format(values[i]));
    }
    if (mTotalPower) mTotalPower->SetText(TextForm::Format(s->totalpower()));
    if (mTroopsName) mTroopsName->SetText(row ? Local(row->name()) : std::string());
    if (mTroopsLv) {
        // Kept in a named string because the string_view passed to Format points into it and must
        // stay valid until that call returns.
        const std::string level = TextForm::Format(row ? row->level() : 0);
        mTroopsLv->SetText(app::CompositeFormat::Format(Local("ui_level_txt_01"), {std::string_view(level)}));
    }
}

// The reverse of the swap in TroopSoldierSelectChange: panel off, no-soldier page on. The next
// selection with a count of at least 1 swaps them back.
void UITroopsDetail::OnTroopDetailTabChange() {
    if (mTroopsDetailRight) mTroopsDetailRight->SetActive(false);
    if (mNoSoldierPage) mNoSoldierPage->SetActive(true);
    if (mNoSoldierNotice) mNoSoldierNotice->SetText(Local("ui_troop_soldier_txt_01"));
}

// The request names the soldier kind and no amount. No figure changes here; the screen redraws
// when TroopDetailInfoNtfNew comes.
void UITroopsDetail::OnButtonClick_mButtonUpgrade() {
    const auto s = TroopInstance::Instance().curSelectSoldierInfo;
    if (!s || s->upgradecount() <= 0) return;
    auto req = std::make_shared<msg::troop::SoldierLevelUpNewReq>();
    req->set_cfgid(s->soldiercfgid());
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_SoldierLevelUpNewReq, req);
}

void UITroopsDetail::OnButtonClick_mButtonFire() {
    const auto s = TroopInstance::Instance().curSelectSoldierInfo;
    // OnSelectTab can clear the selection without hiding the panel itself, so a tap may find
    // nothing selected. The count test mirrors the one that hides the panel.
    if (!s || s->count() <= 0) return;
    auto req = std::make_shared<msg::troop::TroopDeleteSoldierNewReq>();
    req->set_soldiercfgid(s->soldiercfgid());
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_TroopDeleteSoldierNewReq, req);
}

// CloseTroopDetails goes out from this button and not from OnHide, so a close by another path
// doesn't announce it. UITroopsNew answers it by recounting its red badge.
void UITroopsDetail::OnButtonClick_mReturnBtn() {
    app::UIManager::Instance().CloseUI(kName);
    core::EventManager::Instance().Publish(core::CloseTroopDetails);
}

void UITroopsDetail::ShowSoldierUpgradeTips(const MessagePtr& message) {
    // A null message or one of another type gives null from the cast, and then no tip appears.
    auto ack = std::dynamic_pointer_cast<msg::troop::SoldierLevelUpNewAck>(message);
    if (!ack) return;
    const std::string before = SoldierName(ack->soldiercfgid());
    const std::string after = SoldierName(ack->nextsoldiercfgid());
    // The arguments fill the template in order: amount, old name, new name. The amount is the
    // fixed text "1", and the two names are locals so that their views stay valid during the call.
    app::GameInstance::Instance().ShowTipNoLocal(
        app::CompositeFormat::Format(Local("tips_upgrade_soldier"), {std::string_view("1"), std::string_view(before), std::string_view(after)}));
}

void UITroopsDetail::ShowDeleteSoldierTips(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::troop::TroopDeleteSoldierNewAck>(message);
    if (!ack) return;
    const std::string name = SoldierName(ack->soldiercfgid());
    const std::string coin = TextForm::Format(ack->addcoin());
    // Same scheme as the upgrade tip, with the coin gained, taken from the answer, as the third
    // argument.
    app::GameInstance::Instance().ShowTipNoLocal(
        app::CompositeFormat::Format(Local("tips_dismiss_soldier"), {std::string_view("1"), std::string_view(name), std::string_view(coin)}));
}

void UITroopsDetail::OnHide() {
    for (const auto& b : {mButtonUpgrade, mButtonFire, mTabInfantry, mTabCavalry, mTabArcher, mTabMaster, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // A destroy after a hide runs this method twice. Clearing the buttons again does no harm, but
    // the rest must run once per show; the test also spares a never shown screen the
    // shared_from_this below.
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UITroopsDetail>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // Each action is rebuilt from the same method and object as in OnShow, so the two lists have
    // to be changed together.
    bus.Unsubscribe(core::Troop_Soldier_Select_Change, Action::Bind<&UITroopsDetail::TroopSoldierSelectChange>(self));
    bus.Unsubscribe(core::TroopDetailInfoNtfNew, Action::Bind<&UITroopsDetail::OnTroopDetailInfoNtf>(self));
    bus.Unsubscribe(core::TroopDetailTabChange, Action::Bind<&UITroopsDetail::OnTroopDetailTabChange>(self));
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(msg::MsgCode::Msg_Troop_TroopDeleteSoldierNewAck);
    network.UnregisterReceivePBCallBack(msg::MsgCode::Msg_Troop_SoldierLevelUpNewAck);
    TroopInstance::Instance().openToopsDetails = false;
}

}  // namespace features::troops
