/*
 * Runs the older troop screen: the main hero's card, four vice-hero places, the soldier grid, the
 * capacity bar, the upgrade button and the recovery countdown. OnStart finds the widgets and
 * clones the vice-hero cells; OnShow then binds buttons and events and paints everything from
 * TroopInstance, which holds the state shared with the grid cells and the hero order screen.
 * TroopRefresh repaints through ShowData, while TroopSoldierChoose updates only the upgrade cost
 * and button. Taps either open another screen or send a request, and the countdown is a routine
 * that reads the store once a second.
 */
#include "features/troops/UITroops.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "app/time/TimeInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/troops/TroopClicks.h"
#include "features/troops/TroopTips.h"
#include "features/troops/TroopSoldierGridScrollView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Wait.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/Saturating.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using heroes::TroopInstance;
using platform::TextForm;
using Action = core::MyEventAction<>;

// kVice and kInfo start at the screen's root, while kViceLock, kViceImg and kViceClassIcon start
// at one vice-hero cell. kInfo ends with a slash and takes a child name directly; kVice needs one
// added.
constexpr const char* kVice = "Root/Left/HeroInfo/Adjutants/mViceHeroList";
constexpr const char* kViceLock = "mLock_510956991d02459eae334985113480cc";
constexpr const char* kViceImg = "HeroItem/Mask/mImg_c98104c9ccf14dd5a17b53f16631689b";
constexpr const char* kViceClassIcon = "ClassRoot/mSoldierClassIcon_6114cffb8d2347b5aef1c68fc9cfc2a5";
constexpr const char* kInfo = "Root/Left/HeroInfo/Info/";

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Parts are hidden by scale 0 and shown by a positive scale, so their active flag is left alone. A
// path that is not found is skipped.
void Scale(const std::shared_ptr<engine::Transform>& root, const char* path, float s) {
    if (auto n = UIFind::Node(root, path)) n->SetLocalScale(Vector3(s, s, s));
}

// A bar's value: clamped to 0..1; a need of 0 is full exactly when something is held.
float Ratio(float now, float need) {
    // Written as a negation so that a negative or NaN need lands here too and never reaches the
    // division. Otherwise 30 of 120 gives 0.25, and 150 of 100 is held at 1.
    if (!(need > 0.0f)) return now > 0.0f ? 1.0f : 0.0f;
    return std::clamp(now / need, 0.0f, 1.0f);
}

// Looks the property up without inserting it; a hero that lacks the id is shown with the value
// zero.
std::string Prop(const msg::structs::HeroInfo& h, std::int32_t id) {
    auto found = h.props().find(id);
    return TextForm::Format(found == h.props().end() ? 0.0f : found->second);
}

// Turns the node without end, one turn in 20 seconds when by is 360 or -360, the sign giving the
// direction. From z 30 the goal is 390, the same picture as 30, so the restart of each loop is not
// seen; the linear ease keeps the speed even across it.
void Spin(const std::shared_ptr<engine::Transform>& t, float by) {
    if (!t) return;
    const float z = t->localEulerAngles().z;
    TweenEngine::LocalRotate(t, Vector3(0, 0, z + by), 20.0f, engine::Tweener::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::Tween::LoopType::Restart);
}

}  // namespace

// Has to run before OnShow, which uses the fields set here, and only once per screen: a second run
// would clone four more cells and append them to ListViceHero.
void UITroops::OnStart() {
    auto root = transform();
    auto txt = [&](const std::string& p) { return UIFind::Get<engine::Text>(root, p); };
    auto btn = [&](const std::string& p) { return UIFind::Get<engine::Button>(root, p); };
    SetText(txt("Root/mTitle_a9b43e7cf7534ff49dbefa038d7198e1"), Local("ui_troop_title"));
    SetText(txt(std::string(kInfo) + "Power/mPowerTitle"), Local("ui_troop_leader_property_02"));
    SetText(txt(std::string(kInfo) + "Influence/mInfluenceTitle"), Local("ui_troop_leader_property_01"));
    SetText(txt(std::string(kInfo) + "Charisma/mCharismaTitle"), Local("ui_troop_leader_property_04"));
    SetText(txt(std::string(kInfo) + "Wisdom/mWisdomTitle"), Local("ui_troop_leader_property_03"));
    SetText(txt(std::string(kInfo) + "mCharismaBtn/mText_4d5388acf24e4345bed89602ea3d1f34"), Local("ui_troop_btn_01"));
    SetText(txt("Root/Left/HeroInfo/Adjutants/mAdjutantsTitle"), Local("ui_troop_txt_vice_hero"));
    SetText(txt("Root/mUpgradeBtn/mUpgradeText_6733e50eabef4ec6b09107991771718b"), Local("ui_troop_btn_02"));
    SetText(txt("Root/NumberRoot/mBagSlider/mFavorabilityTitle"), Local("ui_troop_txt_capacity"));
    mFavorabilityText = txt("Root/NumberRoot/mBagSlider/mFavorabilityText");
    mBagSlider = UIFind::Get<engine::Slider>(root, "Root/NumberRoot/mBagSlider");
    bagFill = UIFind::Get<engine::Image>(root, "Root/NumberRoot/mBagSlider/Fill Area/Fill");
    mSoldierRecoverTime = txt("Root/mSoldierRecoverTime");
    mDeleteBtn = btn("Root/mDeleteBtn");
    mUpgradeText = txt("Root/mUpgradeBtn/mUpgradeText_6733e50eabef4ec6b09107991771718b");
    mUpgradeCost = txt("Root/mUpgradeBtn/CostRoot/mUpgradeCost");
    mUpgradeBtn = btn("Root/mUpgradeBtn");
    mAttackText = txt("Root/Left/AttackRoot/mAttackText");
    for (int i = 0; i < 6; ++i) {
        stars[static_cast<std::size_t>(i)] = UIFind::Get<engine::Image>(root, "Root/Left/HeroInfo/Adjutants/StarRoot/mStar" + std::to_string(i + 1));
    }
    mViceHero = btn(std::string(kVice) + "/mViceHero");
    mCharismaBtn = btn(std::string(kInfo) + "mCharismaBtn");
    mCharismaText = txt(std::string(kInfo) + "mCharismaBtn/mText_4d5388acf24e4345bed89602ea3d1f34");
    mWisdomNum = txt(std::string(kInfo) + "Wisdom/mWisdomNum");
    mWisdomTitle = txt(std::string(kInfo) + "Wisdom/mWisdomTitle");
    mCharismaNum = txt(std::string(kInfo) + "Charisma/mCharismaNum");
    mCharismaTitle = txt(std::string(kInfo) + "Charisma/mCharismaTitle");
    mInfluenceNum = txt(std::string(kInfo) + "Influence/mInfluenceNum");
    mInfluenceTitle = txt(std::string(kInfo) + "Influence/mInfluenceTitle");
    mPowerNum = txt(std::string(kInfo) + "Power/mPowerNum");
    mPowerTitle = txt(std::string(kInfo) + "Power/mPowerTitle");
    mAgeNum = txt(std::string(kInfo) + "Age/mAgeNum");
    mAgeTitle = txt(std::string(kInfo) + "Age/mAgeTitle");
    mExpText = txt(std::string(kInfo) + "Slider/mText_29448151f384443e9bbe446cc0bdd908");
    mLevelText = txt(std::string(kInfo) + "Slider/mTitle_7ff41780b7ed45e8a2cca4fac98cd308");
    expSlider = UIFind::Get<engine::Slider>(root, std::string(kInfo) + "Slider");
    mMainBtn = btn("Root/Left/HeroInfo/BG/HeroItem/mMainBtn");
    mHeroImg = UIFind::Get<engine::Image>(root, "Root/Left/HeroInfo/BG/HeroItem/Mask/mImg_72bdab62a81b45dc8250deb8d1eff095");
    mQualityBG = UIFind::Get<engine::Image>(root, "Root/Left/HeroInfo/BG/HeroItem/BG/mQualityBG");
    mTopResource = UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    mReturnBtn = btn("Root/mReturnBtn");
    for (const auto& t : {mExpText, mLevelText, mAgeTitle, mAgeNum, mPowerNum, mInfluenceNum, mCharismaNum, mWisdomNum, mAttackText,
                          mUpgradeCost, mSoldierRecoverTime, mFavorabilityText}) {
        SetText(t, Local(""));
    }
    Spin(UIFind::Node(root, "Root/BG/BG3"), 360.0f);
    Spin(UIFind::Node(root, "Root/Left/HeroInfo/BG/HeadBG"), -360.0f);
    if (mViceHero) {
        auto templ = mViceHero->gameObject();
        // The template stays hidden and serves only as the source of the clones, which is why each
        // clone is switched on by itself.
        templ->SetActive(false);
        std::weak_ptr<UITroops> weak = std::static_pointer_cast<UITroops>(shared_from_this());
        // Slots count from 1 here and in the store's calls, while the vector counts from 0: slot 3
        // is ListViceHero[2].
        for (std::int32_t i = 1; i <= 4; ++i) {
            auto cell = engine::GameObject::Instantiate(templ, templ->transform()->parent(), false);
            cell->SetActive(true);
            // The name carries the slot number: the third clone is called "3", and its click
            // handler parses that back to slot 3. Renaming a cell would break its taps.
            cell->SetName(TextForm::Format(i));
            // The listener is kept by a button inside this very cell, so the cell and the screen
            // are both held weakly to avoid an ownership cycle.
            std::weak_ptr<engine::GameObject> weakCell = cell;
            if (auto b = cell->GetComponent<engine::Button>()) {
                b->onClick.RemoveAllListeners();
                b->onClick.AddListener([weak, weakCell] {
                    auto s = weak.lock();
                    auto c = weakCell.lock();
                    std::int64_t slot = 0;
                    // The range is tested on the 64-bit value, before it is narrowed for the call.
                    if (s && c && platform::TextParser::TryParseInt64(c->GetName(), slot) && slot >= 1 && slot <= 4) {
                        s->OnButtonClick_mViceHeroBtn(static_cast<std::int32_t>(slot));
                    }
                }, GetLifeToken());
            }
            ListViceHero.push_back(cell);
        }
    }
}

void UITroops::OnShow(const core::BoxedValue&) {
    // Showing a screen that is already shown would bind and subscribe a second time; hiding it
    // first drops the earlier round.
    OnHide();
    auto root = transform();
    mTroopSoldierGridScrollView = UIFind::Get<TroopSoldierGridScrollView>(root, "Root/mTroopSoldierGridScrollView");
    mTopResource = UIFind::Get<app::UIComponent>(root, "Root/mTopResource");
    using Handler = void (UITroops::*)();
    // OnHide clears the same six buttons, so a button added here has to be added there too.
    const std::pair<std::shared_ptr<engine::Button>, Handler> buttons[] = {
        {mMainBtn, &UITroops::OnButtonClick_mMainBtn},       {mViceHero, &UITroops::OnButtonClick_mViceHero},
        {mDeleteBtn, &UITroops::OnButtonClick_mDeleteBtn},   {mUpgradeBtn, &UITroops::OnButtonClick_mUpgradeBtn},
        {mCharismaBtn, &UITroops::OnButtonClick_mCharismaBtn}, {mReturnBtn, &UITroops::OnButtonClick_mReturnBtn}};
    BindClicks(*this, buttons);
    // Reset before ShowData rebuilds the grid, so a choice from an earlier visit is not carried
    // into this one.
    TroopInstance::Instance().TroopSoldierChoose = 0;
    if (mTopResource) mTopResource->OnShow(NoData());
    auto self = std::static_pointer_cast<UITroops>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The cells publish this event after writing the new id to the store, so the handler needs no
    // argument.
    bus.Subscribe(core::TroopSoldierChoose, Action::Bind<&UITroops::TroopSoldierChoose>(self));
    bus.Subscribe(core::TroopRefresh, Action::Bind<&UITroops::ShowData>(self));
    // Tells OnHide that there are subscriptions to take back, so it belongs with the two calls
    // above.
    shown_ = true;
    ShowData();
    // Called by hand once the grid has been rebuilt, to bring cost and button in line with
    // whatever choice the store holds by now.
    TroopSoldierChoose();
    SetText(mSoldierRecoverTime, "");
    // OnHide does not stop the loop, so without the flag a hide and a new show would leave two of
    // them writing the same label.
    if (!recoverRunning_) IE_ShowSolderRecoverTime();
}

void UITroops::OnHide() {
    // Done even when the screen was not shown. The vice-hero cells are not in this list: their
    // listeners come from OnStart, which OnShow does not repeat, and must outlast a hide.
    for (const auto& b : {mMainBtn, mViceHero, mDeleteBtn, mUpgradeBtn, mCharismaBtn, mReturnBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UITroops>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The actions are built again from the same method and object as in OnShow; both pairs have to
    // be kept alike.
    bus.Unsubscribe(core::TroopSoldierChoose, Action::Bind<&UITroops::TroopSoldierChoose>(self));
    bus.Unsubscribe(core::TroopRefresh, Action::Bind<&UITroops::ShowData>(self));
}

// Also the handler of TroopRefresh, so it can run many times during one show. Whatever it calls
// must replace the earlier picture and not add to it.
void UITroops::ShowData() {
    if (mTroopSoldierGridScrollView) mTroopSoldierGridScrollView->OnShow(NoData());
    ShowHeroData();
    ShowSoliderCount();
}

void UITroops::ShowHeroData() {
    auto& store = TroopInstance::Instance();
    SetText(mAttackText, TextForm::Format(store.Power));
    // Without a main hero yet the card draws an empty hero.
    static const msg::structs::HeroInfo kNone;
    const auto& h = store.MainHero ? *store.MainHero : kNone;
    if (mHeroImg) {
        mHeroImg->SetSprite(store.MainHero ? store.GetHeroIcon(h) : std::string());
        TweenEngine::Fade(mHeroImg, 1.0f, 0.25f);
    }
    // The store is asked only when there is a main hero; without a row the frame falls back to
    // quality 0.
    const auto* row = store.MainHero ? store.GetHeroData(h) : nullptr;
    if (mQualityBG) mQualityBG->SetSprite(features::ItemInstance::GetItemBG(row ? row->quality() : 0, 1));
    for (int k = 0; k < 5; ++k) {
        const auto& star = stars[static_cast<std::size_t>(k)];
        if (!star) continue;
        auto t = star->transform();
        // A refresh can arrive while the star is still growing. The old tween has to end first, or
        // it would overwrite the zero scale set next.
        TweenEngine::Instance().Kill(*t);
        t->SetLocalScale(Vector3(0, 0, 0));
        // Star level 3 lights k = 0, 1 and 2; the others stay at scale 0. The delay makes them pop
        // in one after another, from 0.35 s for the first to 0.65 s for the fifth.
        if (k < h.starlevel()) {
            star->gameObject()->SetActive(true);
            TweenEngine::Scale(t, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(0.35f + 0.075f * static_cast<float>(k));
        }
    }
    SetText(mLevelText, "Lv." + TextForm::Format(h.level()));
    const float need = static_cast<float>(store.HeroUpgradeNeedExp(h.level()));
    const float exp = static_cast<float>(h.exp());
    SetText(mExpText, app::CompositeFormat::Format("{0}/{1}", {std::string_view(TextForm::Format(exp)), std::string_view(TextForm::Format(need))}));
    if (expSlider) expSlider->SetValue(Ratio(exp, need));
    // The fields named after age show the name of the hero's soldier type, not an age.
    SetText(mAgeTitle, Local("ui_troop_txt_property_01"));
    SetText(mAgeNum, store.MainHero ? store.GetHeroSoldierName(h) : std::string());
    SetText(mPowerTitle, Local("ui_troop_txt_property_02"));
    SetText(mPowerNum, Prop(h, 2003));
    SetText(mInfluenceTitle, Local("ui_troop_txt_property_03"));
    SetText(mInfluenceNum, Prop(h, 2004));
    SetText(mCharismaTitle, Local("ui_troop_txt_property_04"));
    SetText(mCharismaNum, Prop(h, 2005));
    SetText(mWisdomTitle, Local("ui_troop_txt_property_05"));
    SetText(mWisdomNum, Prop(h, 2006));
    SetText(mCharismaText, Local("ui_hero_btn_06"));
    for (std::int32_t s = 1; s <= 4; ++s) ShowViceHeroData(s);
}

// Puts one cell into one of three states: locked, free with the add sign, or holding a hero. A
// slot outside the cloned cells is ignored, which covers a screen whose template was not found.
void UITroops::ShowViceHeroData(std::int32_t s) {
    if (s < 1 || static_cast<std::size_t>(s) > ListViceHero.size()) return;
    const auto& cell = ListViceHero[static_cast<std::size_t>(s - 1)];
    if (!engine::Alive(cell)) return;
    auto ct = cell->transform();
    // All parts are hidden first, so each early return below only has to show the part for its own
    // state.
    for (const char* part : {"mAdd", kViceLock, "HeroItem", "ClassRoot"}) Scale(ct, part, 0.0f);
    auto& store = TroopInstance::Instance();
    if (!store.CheckViceHeroUnlock(s)) {
        Scale(ct, kViceLock, 1.0f);
        return;
    }
    // The store's list may be shorter than the number of slots: with two entries, slot 3 is
    // unlocked but free.
    if (store.ListViceHero.size() < static_cast<std::size_t>(s)) {
        Scale(ct, "mAdd", 1.0f);
        return;
    }
    // Two lists share a name: the store's holds hero ids by slot, the screen's own holds the
    // cells.
    const std::int64_t id = store.ListViceHero[static_cast<std::size_t>(s - 1)];
    TroopInstance::HeroPtr hero;
    // Compares each hero's own cfgid and does not rely on the map's key.
    for (const auto& [cfgId, h] : store.DicHeroAll) {
        if (h && static_cast<std::int64_t>(h->cfgid()) == id) {
            hero = h;
            break;
        }
    }
    // An id of 0 means an empty place, and an id that matches no held hero is treated the same
    // way.
    if (id == 0 || !hero) {
        Scale(ct, "mAdd", 1.0f);
        return;
    }
    Scale(ct, "HeroItem", 0.5f);
    Scale(ct, "ClassRoot", 1.0f);
    if (auto img = UIFind::Get<engine::Image>(ct, kViceImg)) {
        img->SetSprite(store.GetHeroIcon(*hero));
        img->SetColor(engine::Color(1, 1, 1, 1));
    }
    const auto* row = store.GetHeroData(*hero);
    if (auto bg = UIFind::Get<engine::Image>(ct, "HeroItem/BG/QualityBG")) bg->SetSprite(features::ItemInstance::GetItemBG(row ? row->quality() : 0, 1));
    if (auto icon = UIFind::Get<engine::Image>(ct, kViceClassIcon)) icon->SetSprite(store.GetHeroClassIcon(*hero));
    if (auto name = UIFind::Get<engine::Text>(ct, "ClassRoot/mSoldierClassText")) name->SetText(store.GetHeroClassName(*hero));
}

// Fills the capacity bar and its text, and lets both pulse red while more soldiers are held than
// fit.
void UITroops::ShowSoliderCount() {
    const auto [now, max] = TroopInstance::Instance().GetSoldierCount();
    if (mBagSlider) mBagSlider->SetValue(Ratio(static_cast<float>(now), static_cast<float>(max)));
    auto& tweens = TweenEngine::Instance();
    if (bagFill) {
        // The pulse from an earlier call never ends by itself. It is stopped before the colour is
        // set, or it would go on tinting the bar after the count is back within the limit.
        tweens.Kill(*bagFill);
        bagFill->SetColor(engine::Color(1, 1, 1, 1));
    }
    if (mFavorabilityText) {
        mFavorabilityText->SetText(app::CompositeFormat::Format(
            "{0}/{1}", {std::string_view(TextForm::Format(now)), std::string_view(TextForm::Format(max))}));
        tweens.Kill(*mFavorabilityText);
        mFavorabilityText->SetColor(engine::Color(1, 1, 1, 1));
    }
    // Strictly more: 100 of 100 stays white, 101 of 100 pulses. The bar is full in both cases, so
    // the colour is the only sign on it.
    if (now > max) {
        // Image and text are handled through their common base; casting a null pointer gives null,
        // which the loop skips.
        for (const std::shared_ptr<engine::Graphic>& g : {std::static_pointer_cast<engine::Graphic>(bagFill),
                                                           std::static_pointer_cast<engine::Graphic>(mFavorabilityText)}) {
            if (!g) continue;
            TweenEngine::ColorTo(g, engine::Color(1, 0, 0, 1), 0.75f)
                ->SetEase(engine::Ease::InOutQuad)
                ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    }
}

// Handler of the choice event. It shows the price for the chosen kind and offers the upgrade
// button only when that kind has soldiers ready.
void UITroops::TroopSoldierChoose() {
    auto& store = TroopInstance::Instance();
    const std::int32_t c = store.TroopSoldierChoose;
    // Zero means nothing is chosen, and the price and the button keep their present state.
    if (c == 0) return;
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(c);
    const std::int64_t cost = row ? row->upgrade_gold() : 0;
    SetText(mUpgradeCost, TextForm::Format(cost));
    SetText(mUpgradeText, Local("ui_troop_btn_02"));
    // Colours the price just written above. Writing the plain number first matters, since
    // colouring works on the label's current text and would otherwise be applied to text already
    // coloured. The button is not blocked here; the tap handler deals with the shortage.
    if (features::ItemInstance::Instance().GetCoin() < cost && mUpgradeCost) {
        mUpgradeCost->SetText(app::ColorInstance::Instance().NameAddColor(mUpgradeCost->text(), engine::Color(1, 0, 0, 1)));
    }
    auto held = store.DicTroopSoldier.find(c);
    // The map entry may exist with a null record, so both are tested before the count is read.
    const bool ready = held != store.DicTroopSoldier.end() && held->second && held->second->upgradecount() > 0;
    if (mUpgradeBtn) mUpgradeBtn->gameObject()->SetActive(ready);
}

// Checks in turn for a choice, enough coin and an own troop, and sends the request only when all
// three hold. Nothing is changed locally.
void UITroops::OnButtonClick_mUpgradeBtn() {
    auto& store = TroopInstance::Instance();
    if (store.TroopSoldierChoose == 0) return;  // nothing chosen: no cost to ask for
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Soldier>(store.TroopSoldierChoose);
    const std::int64_t cost = row ? row->upgrade_gold() : 0;
    auto& items = features::ItemInstance::Instance();
    const std::int64_t coin = items.GetCoin();
    if (coin < cost) {
        // Passes the missing amount, not the price: with 300 coins and a cost of 500 it is 200.
        items.ShowItemNotEnough(kCoinItem, cost - coin);
        return;
    }
    const auto& troop = app::GameInstance::Instance().OwnPlayerTroopData();
    if (!troop) {
        engine::Debug::LogWarning("no own troop on the map: the soldier upgrade is not sent");
        return;
    }
    auto req = std::make_shared<msg::troop::SoldierLevelUpReq>();
    req->set_troopid(troop->id);
    req->set_cfgid(store.TroopSoldierChoose);
    // Each tap asks for one soldier, however many are ready.
    req->set_count(1);
    app::MessageSender::Send(msg::MsgCode::Msg_Troop_SoldierLevelUpReq, req);
}

void UITroops::OnButtonClick_mMainBtn() {
    auto& store = TroopInstance::Instance();
    // Opens the choice only if more than one hero is left after the vice-hero entries: 4 heroes
    // and 3 entries leave 1, which gives the tip. The sizes are made signed first, because an
    // unsigned difference would wrap to a huge number if the list were the longer one.
    if (static_cast<std::int64_t>(store.DicHeroAll.size()) - static_cast<std::int64_t>(store.ListViceHero.size()) <= 1) {
        app::GameInstance::Instance().ShowTipNoLocal(Local("tips_troop_no_hero_can_use"));
        return;
    }
    // Set before the open call, so the flag is in place whenever the callback shows the screen.
    store.UIHeroOrderIsMain = true;
    app::UIManager::Instance().ShowUIAsync("UITroopsHeroOrder", [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(NoData());
    });
}

// The lock is tested first, so a locked slot gives the tip about its unlock level even when no
// hero is free.
void UITroops::OnButtonClick_mViceHeroBtn(std::int32_t s) {
    auto& store = TroopInstance::Instance();
    if (!store.CheckViceHeroUnlock(s)) {
        app::GameInstance::Instance().ShowTipNoLocal(ViceLockedTip(store.GetViceHeroNeed(s)));
        return;
    }
    // A hero is free when its troop id is 0; a single one is enough to open the list.
    const bool anyFree = std::any_of(store.DicHeroAll.begin(), store.DicHeroAll.end(),
                                     [](const auto& e) { return e.second && e.second->troopid() == 0; });
    if (!anyFree) {
        app::GameInstance::Instance().ShowTipNoLocal(Local("tips_troop_no_hero_can_use"));
        return;
    }
    // The order screen gets its slot through the store, not as an argument, so both values are
    // written before it opens.
    store.HeroOrderIndex = s;
    store.UIHeroOrderIsMain = false;
    app::UIManager::Instance().ShowUIAsync("UITroopsHeroOrder", [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s2 = go ? go->GetComponent<app::UIComponent>() : nullptr) s2->OnShow(NoData());
    });
}

void UITroops::OnButtonClick_mReturnBtn() { app::UIManager::Instance().CloseUI(kName); }

void UITroops::IE_ShowSolderRecoverTime() {
    recoverRunning_ = true;
    std::weak_ptr<UITroops> weak = std::static_pointer_cast<UITroops>(shared_from_this());
    // The lambda captures nothing and takes the pointer as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    StartRoutine([](std::weak_ptr<UITroops> weak) -> engine::Routine {
        for (;;) {
            auto screen = weak.lock();
            if (!screen) co_return;
            // The store counts the time down itself; the label only reads it.
            const std::int64_t left = heroes::TroopInstance::Instance().SoldierRecoverTime;
            // At zero or below the label is emptied but the loop goes on, so a recovery that
            // starts later shows up without a new show.
            if (left <= 0) {
                SetText(screen->mSoldierRecoverTime, "");
            } else {
                // Whole seconds; a time beyond the counter's range shows its largest.
                const std::int64_t seconds = std::min<std::int64_t>(left / 1000, std::numeric_limits<std::int32_t>::max());
                // The division drops the fraction: 5500 gives 5 seconds, and 1 to 999 give 0,
                // which is still formatted as a countdown.
                SetText(screen->mSoldierRecoverTime,
                        app::CompositeFormat::Format(Local(kRecoverKey),
                                                     {app::TimeInstance::SecondToCountDown(static_cast<std::int32_t>(seconds))}));
            }
            // Released before the wait. A strong pointer held across it would keep the screen
            // alive, and the check at the top of the loop could never end the routine.
            screen.reset();
            co_await engine::Wait::SecondsRealtime(1.0f);
        }
    }(weak));
}

}  // namespace features::troops
