/*
 * Runs the player menu: OnStart finds the widgets, OnShow wires taps, events and answer handlers
 * and asks the server for family data, and OnHide undoes that wiring. The level panel is drawn
 * from the shared PlayerInfoInstance, chiefly the reached level, the shown level and the last
 * claimed level. A move of the strip changes the shown level and announces it, which redraws the
 * panel; the panel in turn publishes PlayerFamilyLevelClick to move the strip. Answer handlers
 * write the new player state first and only then redraw or move the strip, because the drawing
 * code reads nothing but that state.
 */
#include "features/profile/UIClanInfo.h"

#include <cmath>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/network/NetworkManager.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/Saturating.h"
#include "protocol/player.pb.h"
#include "protocol/MsgCode.h"
#include "ui/UIFind.h"

namespace features::profile {
namespace {

using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;
using MessageAction = core::MyEventAction<MessagePtr>;
using Action = core::MyEventAction<>;

// Shared by OnStart and the repeated lookup in ShowRewards, so both find the same list.
constexpr const char* kRewardListPath = "Root/Level/mRewardListScrollView";

app::PlayerInfoInstance& Player() { return app::PlayerInfoInstance::Instance(); }

// The screen arrives later through the callback, and its OnShow runs only then; a null object or
// one without a UIComponent is skipped.
void Open(const char* name) {
    app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(app::UIComponent::NoData());
    });
}

// Switches the whole game object, so hiding mLimitText also hides mLimitText1, which sits below it
// in the template.
void SetActive(const std::shared_ptr<engine::Text>& t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

void Label(const std::shared_ptr<engine::Button>& button, const std::string& text) {
    if (!button) return;
    if (auto label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

}  // namespace

// The need is tested before the division, so a zero never becomes a divisor. For example 30 of 120
// gives 0.25, 150 of 120 stops at 1, and -5 of 120 stops at 0.
float UIClanInfo::BarValue(std::int64_t now, std::int64_t need) {
    if (need <= 0) return 1.0f;
    const float v = static_cast<float>(now) / static_cast<float>(need);
    if (!std::isfinite(v)) return 1.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Sets what does not depend on the player's data; the amounts, the name and the level panel get
// placeholders here and their real content from OnShow. Later code tests each widget for null, so
// a template without one of them still works.
void UIClanInfo::OnStart() {
    auto root = transform();
    auto text = [&](const char* path) { return ui::UIFind::Get<engine::Text>(root, path); };
    auto button = [&](const char* path) { return ui::UIFind::Get<engine::Button>(root, path); };
    mTitle = text("Root/mTitle");
    mClanName = text("Root/Info/mClanName");
    mAttackText = text("Root/Info/mAttackText");
    mHeroImg0 = ui::UIFind::Get<engine::Image>(root, "Root/Info/mHeroImg0");
    mCountryTitle = text("Root/Level/mCountryTitle");
    mMiddleLevelText = text("Root/Level/mMiddleLevelText");
    mMiddleLevelNum = text("Root/Level/mMiddleLevelNum");
    mMiddleLevelSlider = ui::UIFind::Get<engine::Image>(root, "Root/Level/mMiddleLevelSlider");
    mConfimBtn = button("Root/Level/mConfimBtn");
    mLimitBG = ui::UIFind::Get<engine::Image>(root, "Root/Level/mLimitBG");
    mLimitText = text("Root/Level/mLimitBG/mLimitText");
    mLimitText1 = text("Root/Level/mLimitBG/mLimitText/mLimitText1");
    mButtomText = text("Root/Level/mButtomText");
    mRewardListScrollView = ui::UIFind::Get<app::UIComponent>(root, kRewardListPath);
    mExpandLevelScrollView = ui::UIFind::Get<ExpandLevelScrollView>(root, "Root/Level/mExpandLevelScrollView");
    mTopResource = ui::UIFind::Object(ui::UIFind::Node(root, "Root/mTopResource"));
    mButtomTitle = text("Root/Buttons/mButtomTitle");
    mTaskBtn = button("Root/Buttons/mTaskBtn");
    mMailBtn = button("Root/Buttons/mMailBtn");
    mSettingBtn = button("Root/Buttons/mSettingBtn");
    mCompanionBtn = button("Root/Buttons/mCompanionBtn");
    mBagBtn = button("Root/Buttons/mBagBtn");
    mTeamBtn = button("Root/Buttons/mTeamBtn");
    mRenameBtn = button("Root/Buttons/mRenameBtn");
    mGuildBtn = button("Root/Buttons/mGuildBtn");
    mTerritoryBtn = button("Root/Buttons/mTerritoryBtn");
    mAttackInfoBtn = button("Root/Info/mAttackInfoBtn");
    mReturnBtn = button("Root/mReturnBtn");

    auto& tables = app::TableManager::Instance();
    const std::string empty = tables.GetLocalString("");
    if (mTitle) mTitle->SetText(tables.GetLocalString("ui_player_title"));
    if (mClanName) mClanName->SetText(tables.GetLocalString("ui_player_txt_01"));
    if (mButtomTitle) mButtomTitle->SetText(tables.GetLocalString("ui_player_txt_02"));
    if (mCountryTitle) mCountryTitle->SetText(tables.GetLocalString("ui_player_txt_03"));
    Label(mConfimBtn, tables.GetLocalString("ui_player_btn_01"));
    Label(mMailBtn, tables.GetLocalString("ui_player_system_btn_02"));
    Label(mSettingBtn, tables.GetLocalString("ui_player_system_btn_03"));
    Label(mTaskBtn, tables.GetLocalString("ui_player_system_btn_01"));
    Label(mRenameBtn, tables.GetLocalString("ui_player_system_btn_04"));
    Label(mGuildBtn, tables.GetLocalString("ui_clan_btn_kingdom"));
    Label(mTeamBtn, tables.GetLocalString("ui_clan_btn_troops"));
    Label(mTerritoryBtn, tables.GetLocalString("ui_clan_btn_territory"));
    Label(mBagBtn, tables.GetLocalString("ui_clan_btn_bag"));
    Label(mCompanionBtn, tables.GetLocalString("ui_clan_btn_companion"));
    if (mAttackText) mAttackText->SetText("0");
    for (const auto& t : {mMiddleLevelText, mMiddleLevelNum, mLimitText, mLimitText1, mButtomText}) {
        if (t) t->SetText(empty);
    }
    // Alpha 0 hides the image until ShowData has a sprite to put in it.
    if (mHeroImg0) mHeroImg0->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (mConfimBtn) {
        // Pulses between the normal size and 1.025 of it, 0.35 s each way, with -1 meaning without
        // end. It is started here and not in OnShow, so repeated shows do not stack further tweens
        // on the button.
        engine::TweenEngine::Scale(mConfimBtn->transform(), 1.025f, 0.35f)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
}

// The order matters in the second half: the shown level must be chosen before ShowData and the
// strip's OnShow read it. The page is drawn at once from the state already held, and a later
// PlayerFamilyInfo event draws it again.
void UIClanInfo::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<UIClanInfo>(shared_from_this());
    // Taps hold the screen weakly: the screen owns its buttons and a button owns its listeners, so
    // a strong capture would form a cycle that keeps the screen alive.
    std::weak_ptr<UIClanInfo> weak = self;
    auto bind = [this, weak](const std::shared_ptr<engine::Button>& button, void (UIClanInfo::*handler)()) {
        if (!button) return;
        // Clearing first keeps one handler per button when OnShow runs twice without an OnHide
        // between; otherwise one tap would act twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, handler] {
            if (auto s = weak.lock()) ((*s).*handler)();
        }, GetLifeToken());
    };
    bind(mTaskBtn, &UIClanInfo::OnButtonClick_mTaskBtn);
    bind(mMailBtn, &UIClanInfo::OnButtonClick_mMailBtn);
    bind(mSettingBtn, &UIClanInfo::OnButtonClick_mSettingBtn);
    bind(mCompanionBtn, &UIClanInfo::OnButtonClick_mCompanionBtn);
    bind(mBagBtn, &UIClanInfo::OnButtonClick_mBagBtn);
    bind(mTeamBtn, &UIClanInfo::OnButtonClick_mTeamBtn);
    bind(mRenameBtn, &UIClanInfo::OnButtonClick_mRenameBtn);
    bind(mGuildBtn, &UIClanInfo::OnButtonClick_mGuildBtn);
    bind(mTerritoryBtn, &UIClanInfo::OnButtonClick_mTerritoryBtn);
    bind(mAttackInfoBtn, &UIClanInfo::OnButtonClick_mAttackInfoBtn);
    bind(mReturnBtn, &UIClanInfo::OnButtonClick_mReturnBtn);
    bind(mConfimBtn, &UIClanInfo::OnButtonClick_mConfimBtn);

    // The resource bar over the page shows the amounts of mode 0.
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) {
        bar->OnShow(core::BoxedValue::From<std::int32_t>(0));
    }
    app::MessageSender::Send(Code::Msg_Player_FamilyInfoReq, std::make_shared<msg::player::FamilyInfoReq>());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::PlayerFamilyInfo, Action::Bind<&UIClanInfo::ShowData>(self));
    bus.Subscribe(core::PlayerFamilyLevelShow, Action::Bind<&UIClanInfo::PlayerFamilyLevelShow>(self));
    bus.Subscribe(core::PlayerNameChange, Action::Bind<&UIClanInfo::ShowPlayerName>(self));
    shown_ = true;
    // Each show starts again at the next level to reach, whatever level was being looked at
    // before.
    DefaultShownLevel();
    ShowData();
    ShowPlayerName();
    if (mExpandLevelScrollView) mExpandLevelScrollView->OnShow(NoData());
    auto& network = app::NetworkManager::Instance();
    network.RegisterReceivePBCallBack(Code::Msg_Player_PlayerLevelUpAck, MessageAction::Bind<&UIClanInfo::OnLevelUpAck>(self));
    network.RegisterReceivePBCallBack(Code::Msg_Player_ReceiveLevelRewardAck, MessageAction::Bind<&UIClanInfo::OnRewardAck>(self));
}

// Can run twice, once on closing and again from OnDestroy. Clearing the buttons is harmless to
// repeat; the rest is guarded by shown_, so it runs once for each show.
void UIClanInfo::OnHide() {
    for (const auto& b : {mTaskBtn, mMailBtn, mSettingBtn, mCompanionBtn, mBagBtn, mTeamBtn, mRenameBtn, mGuildBtn, mTerritoryBtn,
                          mAttackInfoBtn, mReturnBtn, mConfimBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    if (!shown_) return;
    shown_ = false;
    if (auto bar = mTopResource ? mTopResource->GetComponent<app::UIComponent>() : nullptr) bar->OnHide();
    auto self = std::static_pointer_cast<UIClanInfo>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The newly bound action equals the one subscribed in OnShow, having the same object and the
    // same member, and this equality is how the bus finds the entry to drop.
    bus.Unsubscribe(core::PlayerFamilyInfo, Action::Bind<&UIClanInfo::ShowData>(self));
    bus.Unsubscribe(core::PlayerNameChange, Action::Bind<&UIClanInfo::ShowPlayerName>(self));
    // Unlike the two calls above, this clears the event for every subscriber, so another listener
    // has to subscribe again before it hears the next change.
    bus.RemoveAllSubscribe(core::PlayerFamilyLevelShow);
    auto& network = app::NetworkManager::Instance();
    network.UnregisterReceivePBCallBack(Code::Msg_Player_PlayerLevelUpAck);
    network.UnregisterReceivePBCallBack(Code::Msg_Player_ReceiveLevelRewardAck);
}

// Picks the level after the reached one, at least 2 because the strip leaves out level 1, and at
// most the top level. With a top of 10, level 4 shows 5, level 0 shows 2 and level 10 shows 10.
// The cap is applied last, so it wins over the floor of 2.
void UIClanInfo::DefaultShownLevel() {
    auto& p = Player();
    const std::int32_t next = platform::SatAdd(p.FamilyLevel, 1);
    std::int32_t level = next < 2 ? 2 : next;
    const std::int32_t top = p.GetFamilyMaxLevel();
    if (level > top) level = top;
    p.FamilyLevelShow = level;
}

// Runs on show, on fresh family data and after a level-up. It leaves the shown level alone, so a
// refresh does not move the player away from the level being viewed.
void UIClanInfo::ShowData() {
    if (mAttackText) mAttackText->SetText(std::to_string(Player().FamilyPower));
    // Without a main hero the image stays clear.
    const auto& hero = heroes::TroopInstance::Instance().MainHero;
    if (mHeroImg0 && hero) {
        mHeroImg0->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        mHeroImg0->SetSprite(heroes::TroopInstance::Instance().GetHeroImage(*hero));
    }
    PlayerFamilyLevelShow();
}

void UIClanInfo::ShowPlayerName() {
    if (mClanName) mClanName->SetText(Player().PlayerName);
}

// Redraws the whole panel for the shown level s against the reached level L and the last claimed
// level g. The bar and numbers depend on s and L, the claim state on s, L and g. While the reached
// level is 0 nothing is touched, rewards included.
void UIClanInfo::PlayerFamilyLevelShow() {
    auto& p = Player();
    if (p.FamilyLevel == 0) return;
    if (p.FamilyLevelShow == 0) DefaultShownLevel();
    const std::int32_t s = p.FamilyLevelShow;
    const std::int32_t L = p.FamilyLevel;
    const std::int32_t top = p.GetFamilyMaxLevel();
    const auto& colors = app::ColorInstance::Instance();
    if (mMiddleLevelText) {
        auto t = mMiddleLevelText->transform();
        // Levels can change faster than the 0.15 s pop lasts; without the kill, the old and the
        // new tween would both write the scale.
        engine::TweenEngine::Instance().Kill(*t);
        t->SetLocalScale(engine::Vector3(2.0f, 2.0f, 2.0f));
        engine::TweenEngine::Scale(t, 1.0f, 0.15f)->SetEase(engine::Ease::OutBack);
        mMiddleLevelText->SetText(std::to_string(s));
        mMiddleLevelText->SetColor(colors.GetColor("white_03"));
    }
    if (mMiddleLevelSlider) {
        engine::TweenEngine::Instance().Kill(*mMiddleLevelSlider);
        // Each redraw starts from an empty bar, so the fill runs up from 0 and not from the
        // previous level's value.
        mMiddleLevelSlider->SetFillAmount(0.0f);
    }
    // Records the end value at once, even without a slider, while the visible fill waits 0.15 s
    // for the number's pop to end and then takes 0.25 s. The lambdas hold their own reference to
    // the image, so they do not depend on this screen's field.
    auto bar = [this](float to) {
        barTarget = to;
        if (!mMiddleLevelSlider) return;
        auto slider = mMiddleLevelSlider;
        engine::TweenEngine::To([slider] { return slider->fillAmount(); }, [slider](float v) { slider->SetFillAmount(v); }, to, 0.25f)
            ->SetDelay(0.15f)
            ->SetLink(*slider);
    };
    const std::int64_t now = p.GetFamilyExpNow();
    // The need is looked up under the level before the shown one: with L = 4 and s = 5 it is the
    // amount for level 4, which the current experience is measured against.
    const std::int64_t need = p.GetFamilyExpNeed(platform::SatSub(s, 1));
    auto numbers = [this](const std::string& t) {
        if (mMiddleLevelNum) mMiddleLevelNum->SetText(t);
    };
    // The top level is tested first because it would also match s <= L below. With L = 4 and a top
    // of 10, s = 5 shows current over needed experience, s = 3 a full bar with need over need, and
    // s = 7 an empty bar without numbers.
    if (s == L && s == top) {
        if (mMiddleLevelText) mMiddleLevelText->SetText("Max");
        numbers("");
        bar(1.0f);
    } else if (s == platform::SatAdd(L, 1)) {
        bar(BarValue(now, need));
        numbers(app::CompositeFormat::Format("{0}/{1}", {std::to_string(now), std::to_string(need)}));
    } else if (s <= L) {
        bar(1.0f);
        numbers(app::CompositeFormat::Format("{0}/{1}", {std::to_string(need), std::to_string(need)}));
    } else {
        // A level beyond the next one gets a dark grey number, replacing the colour set above, and
        // its bar is set directly because there is nothing to animate.
        if (mMiddleLevelText) mMiddleLevelText->SetColor(engine::Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f));
        barTarget = 0.0f;
        if (mMiddleLevelSlider) mMiddleLevelSlider->SetFillAmount(0.0f);
        numbers("");
    }

    SetActive(mButtomText, false);
    SetActive(mLimitText, false);
    if (mLimitBG) mLimitBG->SetColor(colors.GetColor("red_02"));
    if (mLimitText1) mLimitText1->SetColor(colors.GetColor("white_03"));
    const std::int32_t g = p.FamilyLevelRewardGeted;
    auto& tables = app::TableManager::Instance();
    std::string state;
    bool button = false;
    // Rewards are claimed in order, so one number g describes them all. With g = 4 and L = 6,
    // level 4 is already claimed, 5 offers the button, 6 must wait for 5, and 7 is not reached.
    // The claimed test comes first and so wins if g is ever above L.
    if (s <= g) {
        state = tables.GetLocalString("ui_player_txt_level_01");
    } else if (s > L) {
        state = tables.GetLocalString("ui_player_txt_level_02");
    } else if (s == platform::SatAdd(g, 1)) {
        button = true;
    } else {
        state = tables.GetLocalString("ui_player_txt_level_03");
    }
    if (mConfimBtn) mConfimBtn->gameObject()->SetActive(button);
    // The button and the state text exclude each other; state stays empty in the button case,
    // where the text is hidden anyway.
    SetActive(mLimitText, !button);
    if (mLimitText) mLimitText->SetText(state);
    if (mLimitText1) mLimitText1->SetText(state);
    ShowRewards();
}

// A level without a table row gives an empty list, which is still handed on so that the previous
// level's rewards disappear.
void UIClanInfo::ShowRewards() {
    shownRewards.clear();
    const auto* row = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Player_level>().Find(Player().FamilyLevelShow);
    if (row != nullptr) shownRewards.assign(row->reward().begin(), row->reward().end());
    // The list found in OnStart may have been destroyed since, so it is looked up again. If that
    // fails too, shownRewards is already up to date and only the drawing is skipped.
    if (!engine::Alive(mRewardListScrollView)) mRewardListScrollView = ui::UIFind::Get<app::UIComponent>(transform(), kRewardListPath);
    if (!engine::Alive(mRewardListScrollView)) return;
    auto list = std::make_shared<platform::ArrayList>();
    for (const auto& reward : shownRewards) {
        // Each reward is copied into a message of its own, so the list does not point into
        // shownRewards, which the next call clears.
        list->Add(platform::MessageObject::Wrap(std::make_shared<ExcelToProtobuf::JSON_Player_level_Reward>(reward)));
    }
    mRewardListScrollView->OnShow(core::BoxedValue::FromObject(list));
}

void UIClanInfo::OnButtonClick_mConfimBtn() {
    auto& p = Player();
    // The button is shown only for level g + 1, but the state may have changed since it was drawn.
    // With g = 4 and level 6 shown, the player gets a tip and the strip is sent to level 5 instead
    // of a request going out.
    if (p.FamilyLevelShow != platform::SatAdd(p.FamilyLevelRewardGeted, 1)) {
        app::GameInstance::Instance().ShowTipByLocal("tips_clan_reward_unclaimed");
        core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, platform::SatAdd(p.FamilyLevelRewardGeted, 1));
        return;
    }
    // The request names no level; the answer tells how far the claims now reach.
    app::MessageSender::Send(Code::Msg_Player_ReceiveLevelRewardReq, std::make_shared<msg::player::ReceiveLevelRewardReq>());
}

// The claimed level is taken from the answer and not counted up here, and it is stored before
// anything is drawn or published, since the listeners read it.
void UIClanInfo::OnRewardAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::player::ReceiveLevelRewardAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    auto& p = Player();
    p.FamilyLevelRewardGeted = ack->havereceivelevel();
    RewardInstance::RewardList list;
    for (const auto& item : ack->items()) list.push_back(std::make_shared<msg::structs::ItemInfo>(item));
    RewardInstance::Instance().ShowReward(std::move(list));
    const std::int32_t g = p.FamilyLevelRewardGeted;
    if (g == platform::SatAdd(p.FamilyLevel, 1)) {
        PlayerFamilyLevelShow();
    } else if (p.GetFamilyMaxLevel() >= platform::SatAdd(g, 1)) {
        // Moving the strip to the next level announces a new shown level, and that redraws the
        // panel, so no direct call is needed. With a top of 10, a claim of 5 moves on to 6.
        core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, platform::SatAdd(g, 1));
    } else {
        // The last level claimed: nothing is left to move to, so the panel shows its new state.
        PlayerFamilyLevelShow();
    }
    core::EventManager::Instance().Publish(core::RefreshRedPoint);
}

// Level and experience are both written before the redraw, which compares them. If level 5 was
// shown while 4 was reached, an answer of 5 turns its partial bar into a full one.
void UIClanInfo::OnLevelUpAck(const MessagePtr& message) {
    auto ack = std::dynamic_pointer_cast<msg::player::PlayerLevelUpAck>(message);
    if (!ack) return;
    if (ack->code() != 0) {
        app::GameInstance::Instance().ShowTipError(ack->code());
        return;
    }
    Player().FamilyLevel = ack->level();
    Player().FamilyExp = ack->exp();
    ShowData();
}

// This and the mail button close the menu first, while the screens further down open without
// closing it. After the close only the free function Open runs, so nothing here depends on the
// object's members any more.
void UIClanInfo::OnButtonClick_mTaskBtn() {
    app::UIManager::Instance().CloseUI(kName);
    Open("UITaskList");
}

void UIClanInfo::OnButtonClick_mMailBtn() {
    app::UIManager::Instance().CloseUI(kName);
    Open("UIMail");
}

void UIClanInfo::OnButtonClick_mSettingBtn() { Open("UISetting"); }
void UIClanInfo::OnButtonClick_mCompanionBtn() { Open("UIHeroMain"); }
void UIClanInfo::OnButtonClick_mBagBtn() { Open("UIBagNew"); }
void UIClanInfo::OnButtonClick_mTeamBtn() { Open("UITroops"); }
void UIClanInfo::OnButtonClick_mRenameBtn() { Open("UIRename"); }

// A kingdom id of 0 means the player has none yet and leads to the selection screen.
void UIClanInfo::OnButtonClick_mGuildBtn() { Open(KingdomInstance::Instance().PlayerKingdomId != 0 ? "UICountry" : "UIBirthSelection"); }

void UIClanInfo::OnButtonClick_mTerritoryBtn() { app::GameInstance::Instance().ShowTipByLocal("tips_territory_lock"); }

void UIClanInfo::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

}  // namespace features::profile
