/*
 * Draws the shown troop as five place buttons with hero cards on top, and turns the player's hero
 * choice into troop requests. OnStart builds the buttons and lets their tweens create the cards
 * one by one; Show rebuilds the pending choice from the hero records, and ShowHeroList draws it
 * once cards exist. The pending choice sits in the store, where the chooser edits it, so the page
 * saves a copy before the chooser opens. The formation button then sends the choice and the cancel
 * button restores the copy. Power, capacity and visibility are refreshed by
 * Troop_HeroList_ShowOrHide, both directly and by event.
 */
#include "features/troops/HeroTroopPage.h"

#include <string>

#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/state/TipRootHook.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/troops/TroopClicks.h"
#include "features/troops/TroopTips.h"
#include "features/troops/TroopPowerPanel.h"
#include "features/troops/UITroopsNew.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "platform/runtime/TextParser.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/troop.pb.h"
#include "ui/UIFind.h"

namespace features::troops {
namespace {

using ::ui::UIFind;
using engine::TweenEngine;
using engine::Vector3;
using heroes::TroopInstance;
using Action = core::MyEventAction<>;

// Place -> the pending vice item it shows (-1: the chief), its vice index, its card scale.
constexpr std::int32_t kViceItem[6] = {0, 0, 1, -1, 2, 3};
// Element 0 of these tables is filler, as places start at 1. Items count from 0 and vice indexes
// from 1, so place 4 shows pending item 2 and is unlocked as vice index 3.
constexpr std::int32_t kViceIndex[6] = {0, 1, 2, 0, 3, 4};
constexpr float kCardScale[6] = {0, 0.8f, 0.6f, 1.0f, 0.6f, 0.8f};
// The card of place kCardOrder[r - 1] comes after place button r's tween.
constexpr std::int32_t kCardOrder[5] = {2, 4, 1, 5, 3};
// The row is the number of vice heroes and the column is the place minus 1. With 2 vice heroes the
// chief at place 3 enters first, then place 1, then place 2; places without a hero hold 1.
constexpr std::int32_t kEntry[5][5] = {{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {2, 3, 1, 1, 1}, {2, 3, 1, 4, 1}, {2, 4, 1, 5, 3}};

std::string Local(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

// Hides by zero scale, so the node stays active and its components can still be found and updated.
void ShowByScale(const std::shared_ptr<engine::Transform>& root, const char* path, bool on) {
    if (auto n = UIFind::Node(root, path)) n->SetLocalScale(on ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
}

void Tint(const std::shared_ptr<engine::GameObject>& button, const engine::Color& c) {
    if (!button) return;
    for (const char* path : {"Image", "Image/BG"}) {
        if (auto img = UIFind::Get<engine::Image>(button->transform(), path)) img->SetColor(c);
    }
}

}  // namespace

// Counts above 4 use the last row and a place outside 1 to 5 gives 1, so the table is never read
// out of range. For example, 3 vice heroes and place 4 give 4.
std::int32_t HeroTroopPage::EntryOrder(std::size_t viceCount, std::int32_t place) {
    if (place < 1 || place > kPlaces) return 1;
    const std::size_t n = viceCount > 4 ? 4 : viceCount;
    return kEntry[n][place - 1];
}

void HeroTroopPage::OnStart() {
    auto root = transform();
    auto txt = [&](const char* p) { return UIFind::Get<engine::Text>(root, p); };
    mDetailText1 = txt("Info/mHeroDetailDetailBtn/mDetailText1");
    mHeroDetailDetailBtn = UIFind::Get<engine::Button>(root, "Info/mHeroDetailDetailBtn");
    mHeroPowerTitle1 = txt("Info/HeroPower/mHeroPowerTitle1");
    mHeroPower1Num1 = txt("Info/HeroPower/mHeroPower1Num1");
    mInfantryTitle1 = txt("Info/InfantryPower/mInfantryTitle1");
    mInfantryNum1 = txt("Info/InfantryPower/mInfantryNum1");
    mCavalryTitle1 = txt("Info/CavalryPower/mCavalryTitle1");
    mCavalryNum1 = txt("Info/CavalryPower/mCavalryNum1");
    mArcherTitle1 = txt("Info/ArcherPower/mArcherTitle1");
    mArcherNum1 = txt("Info/ArcherPower/mArcherNum1");
    mMageTitle1 = txt("Info/MagePower/mMageTitle1");
    mMageNum1 = txt("Info/MagePower/mMageNum1");
    mSlider = UIFind::Get<engine::Slider>(root, "mSlider");
    mExp = txt("mSlider/mExp");
    mSliderTitle = txt("mSlider/mSliderTitle");
    mUpBtn = UIFind::Get<engine::Button>(root, "mUpBtn");
    mUpText = txt("mUpBtn/mUpText");
    mAttackText = txt("AttackTextRoot/mAttackText");
    mHeroBtnList = UIFind::Object(UIFind::Node(root, "Left/mHeroBtnList"));
    mHeroBtnPrefab = UIFind::Object(UIFind::Node(root, "Left/mHeroBtnList/mHeroBtnPrefab"));
    mHeroBtnPrefabBtn = UIFind::Get<engine::Button>(mHeroBtnPrefab);
    mHeroList = UIFind::Object(UIFind::Node(root, "Left/mHeroList"));
    mHeroPrefab = UIFind::Object(UIFind::Node(root, "Left/mHeroList/mHeroPrefab"));
    mBtn = UIFind::Get<engine::Button>(root, "mBtn");

    for (const auto& t : {mAttackText, mSliderTitle, mExp, mHeroPower1Num1, mInfantryNum1, mCavalryNum1, mArcherNum1, mMageNum1}) {
        SetText(t, Local(""));
    }
    SetText(mUpText, Local("ui_hero_btn_01"));
    SetText(mHeroPowerTitle1, Local("ui_hero_txt_property_01"));
    SetText(mInfantryTitle1, Local("ui_hero_txt_property_02"));
    SetText(mCavalryTitle1, Local("ui_hero_txt_property_03"));
    SetText(mArcherTitle1, Local("ui_hero_txt_property_04"));
    SetText(mMageTitle1, Local("ui_hero_txt_property_04"));
    SetText(mDetailText1, Local("ui_hero_btn_05"));
    // Both objects serve as templates only; each copy is switched on after it is made.
    if (mHeroBtnPrefab) mHeroBtnPrefab->SetActive(false);
    if (mHeroPrefab) mHeroPrefab->SetActive(false);

    std::weak_ptr<HeroTroopPage> weak = std::static_pointer_cast<HeroTroopPage>(shared_from_this());
    if (mHeroBtnPrefab && mHeroBtnList) {
        for (std::int32_t p = 1; p <= kPlaces; ++p) {
            auto button = engine::GameObject::Instantiate(mHeroBtnPrefab, mHeroBtnList->transform(), false);
            button->SetActive(true);
            // The name carries the place number: the click listener parses it back, so renaming a
            // button would break its tap.
            button->SetName(platform::TextForm::Format(p));
            if (auto img = UIFind::Get<engine::Image>(button->transform(), "Image")) img->SetColor(engine::Color(1, 1, 1, 0));
            DicHeroBtn.insert({p, button});
            if (auto b = UIFind::Get<engine::Button>(button)) {
                // The listener is stored inside this button's own component, so it holds the
                // button weakly to avoid keeping it alive.
                std::weak_ptr<engine::GameObject> weakButton = button;
                b->onClick.AddListener([weak, weakButton] {
                    auto s = weak.lock();
                    auto go = weakButton.lock();
                    std::int64_t place = 0;
                    if (!s || !go || !platform::TextParser::TryParseInt64(go->GetName(), place)) return;
                    if (place >= 1 && place <= kPlaces) s->OnPlace(static_cast<std::int32_t>(place));
                }, GetLifeToken());
            }
        }
        for (std::int32_t r = 1; r <= kPlaces; ++r) {
            const std::int32_t card = kCardOrder[r - 1];
            // Button r takes 0.05 * r seconds, so the tweens end in order from 0.05 to 0.25 s and
            // the cards appear at places 2, 4, 1, 5, 3. Every r is present in DicHeroBtn because
            // the loop above has just filled it. The page may be gone when a tween ends, hence the
            // weak pointer and the Alive test.
            TweenEngine::Scale(DicHeroBtn.at(r)->transform(), 1.0f, 0.05f * static_cast<float>(r))->OnComplete([weak, card] {
                if (auto s = weak.lock(); s && engine::Alive(s->gameObject())) s->MakeCard(card);
            });
        }
    }
    SetText(mUpText, app::TableManager::Instance().GetLocalString("ui_troop_btn_formation"));
}

// Makes the card of a place once; a second call for the same place returns without effect.
void HeroTroopPage::MakeCard(std::int32_t place) {
    if (!mHeroPrefab || !mHeroList || DicHero.contains(place)) return;
    auto card = engine::GameObject::Instantiate(mHeroPrefab, mHeroList->transform(), false);
    card->SetActive(true);
    DicHero.insert({place, card});
    // Cards and buttons have different parents, so the card does not follow its button by itself
    // and takes its position explicitly.
    if (auto b = DicHeroBtn.find(place); b != DicHeroBtn.end()) card->transform()->SetPosition(b->second->transform()->position());
    for (const auto& [p, c] : DicHero) {
        const float s = kCardScale[p];
        c->transform()->SetLocalScale(Vector3(s, s, s));
    }
    // Details can arrive while cards are still being made. Each new card then redraws the list, as
    // Show draws it only when all five exist.
    if (Info) ShowHeroList();
}

// Opens without details: Info becomes null and the power stays at 0 until ShowDetails brings a
// message.
void HeroTroopPage::OnShow(const core::BoxedValue&) { Show(nullptr); }

void HeroTroopPage::ShowDetails(const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& message) { Show(message); }

// Can run repeatedly while the page is visible, first without details and later with them. Each
// run rebuilds ShowMainHero and ShowListSubHero from the hero records, so a pending choice that
// was not sent is lost.
void HeroTroopPage::Show(const std::shared_ptr<msg::troop::TroopDetailInfoNtf>& message) {
    auto bind = [this](const std::shared_ptr<engine::Button>& b, void (HeroTroopPage::*handler)()) { BindClick(*this, b, handler); };
    bind(mBtn, &HeroTroopPage::OnButtonClick_mBtn);
    bind(mHeroBtnPrefabBtn, &HeroTroopPage::OnButtonClick_mHeroBtnPrefab);
    bind(mUpBtn, &HeroTroopPage::OnButtonClick_mUpBtn);
    bind(mHeroDetailDetailBtn, &HeroTroopPage::OnButtonClick_mHeroDetailDetailBtn);
    Info = message;
    auto& store = TroopInstance::Instance();
    store.ShowMainHero.reset();
    store.ShowListSubHero.clear();
    // Heroes outside any troop also have troop id 0. Without this test, a slot with no troop would
    // collect all of them as its members.
    if (store.ShowTroopID != 0) {
        for (const auto& [cfgId, hero] : store.DicHeroAll) {
            if (!hero || hero->troopid() != store.ShowTroopID) continue;
            if (hero->ischief()) {
                store.ShowMainHero = hero;
            } else {
                // Vice heroes take their places in DicHeroAll's order: the first goes to place 1,
                // the second to place 2, the third to place 4 and the fourth to place 5.
                store.ShowListSubHero.push_back(hero);
            }
        }
    }
    if (DicHero.size() == static_cast<std::size_t>(kPlaces)) ShowHeroList();
    auto self = std::static_pointer_cast<HeroTroopPage>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // Show may run again with no OnHide between, so the old subscription is removed first to keep
    // one handler call per event.
    bus.Unsubscribe(core::Troop_HeroList_ShowOrHide, Action::Bind<&HeroTroopPage::Troop_HeroList_ShowOrHide>(self));
    bus.Subscribe(core::Troop_HeroList_ShowOrHide, Action::Bind<&HeroTroopPage::Troop_HeroList_ShowOrHide>(self));
    subscribed_ = true;
}

void HeroTroopPage::OnHide() {
    for (const auto& b : {mBtn, mHeroBtnPrefabBtn, mUpBtn, mHeroDetailDetailBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    // OnDestroy calls this again after a normal hide. The flag makes the second call skip the bus
    // and shared_from_this.
    if (subscribed_) {
        core::EventManager::Instance().Unsubscribe(
            core::Troop_HeroList_ShowOrHide,
            Action::Bind<&HeroTroopPage::Troop_HeroList_ShowOrHide>(std::static_pointer_cast<HeroTroopPage>(shared_from_this())));
        subscribed_ = false;
    }
}

// Maps a place to the pending hero, or null when it is empty or out of range. With 2 vice heroes,
// places 1 and 2 return them, 4 and 5 return null, and 3 returns the chief, which may itself be
// null.
heroes::TroopInstance::HeroPtr HeroTroopPage::HeroOf(std::int32_t place) const {
    const auto& store = TroopInstance::Instance();
    if (place < 1 || place > kPlaces) return nullptr;
    const std::int32_t item = kViceItem[place];
    if (item < 0) return store.ShowMainHero;
    return static_cast<std::size_t>(item) < store.ShowListSubHero.size() ? store.ShowListSubHero[static_cast<std::size_t>(item)]
                                                                         : nullptr;
}

// Draws the cards before the shared refresh, which then sets their positions and shows or hides
// their details.
void HeroTroopPage::ShowHeroList() {
    for (const auto& [place, card] : DicHero) ShowHero(place);
    Troop_HeroList_ShowOrHide();
}

// Draws one place from the pending choice and does nothing until both its button and its card
// exist. The entrance animation plays only when the hero name in the place changes.
void HeroTroopPage::ShowHero(std::int32_t p) {
    auto cardIt = DicHero.find(p);
    auto buttonIt = DicHeroBtn.find(p);
    if (cardIt == DicHero.end() || buttonIt == DicHeroBtn.end()) return;
    auto& store = TroopInstance::Instance();
    const std::int32_t k = EntryOrder(store.ShowListSubHero.size(), p);
    const auto hero = HeroOf(p);
    // The chief's place needs no unlock; the others ask the store by vice index.
    const bool open = p == 3 || store.CheckViceHeroUnlock(kViceIndex[p]);
    const auto& card = cardIt->second;
    const auto& button = buttonIt->second;
    auto ct = card->transform();
    ct->SetPosition(button->transform()->position());
    auto name = UIFind::Get<engine::Text>(ct, "Details/mHeroName1");
    if (!hero) {
        // An empty place shows its button at full brightness when open and half brightness when
        // locked. A filled place makes the button images transparent instead, leaving the card
        // visible over it.
        const float v = open ? 1.0f : 0.5f;
        Tint(button, engine::Color(v, v, v, 1.0f));
        card->SetActive(false);
        // Clearing the name makes the next hero put here count as a change, even if it is the same
        // one, so its entrance plays again.
        if (name) name->SetText("");
        return;
    }
    Tint(button, engine::Color(1, 1, 1, 0));
    card->SetActive(true);
    auto picture = UIFind::Get<engine::Image>(ct, "mHeroImg1");
    if (picture) picture->SetSprite(store.GetHeroImage(*hero));
    const std::string heroName = store.GetHeroName(*hero);
    // The name text doubles as the record of what the card last showed. Redrawing the same hero
    // therefore skips the animation, while the picture above and the level below are still
    // refreshed.
    if (name && name->text() != heroName) {
        name->SetText(heroName);
        // Delays follow the entry order in steps of 0.125 s: the chief with k = 1 starts after
        // 0.125 s, and place 4 with 3 vice heroes has k = 4 and starts after 0.5 s.
        const float t = static_cast<float>(k) * 0.125f;
        auto& tweens = TweenEngine::Instance();
        if (picture) {
            auto pt = picture->transform();
            // A tween still running from an earlier hero would overwrite the start values set
            // next, so it is stopped first. Scale, colour and alpha run on different targets, and
            // each target is killed separately.
            tweens.Kill(*pt);
            pt->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
            TweenEngine::Scale(pt, 1.0f, 0.25f)->SetDelay(t);
            tweens.Kill(*picture);
            picture->SetColor(engine::Color(1, 1, 1, 0));
            TweenEngine::ColorTo(picture, engine::Color(1, 1, 1, 1), 0.25f)->SetDelay(t);
        }
        if (auto details = UIFind::Node(ct, "Details")) {
            tweens.Kill(*details);
            details->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
            TweenEngine::Scale(details, 1.0f, 0.25f)->SetDelay(t);
            if (auto group = details->gameObject()->GetComponent<engine::CanvasGroup>()) {
                tweens.Kill(*group);
                group->SetAlpha(0.0f);
                TweenEngine::Fade(group, 1.0f, 0.25f)->SetDelay(t);
            }
        }
    }
    if (auto level = UIFind::Get<engine::Text>(ct, "Details/mLevel1")) level->SetText("Lv" + platform::TextForm::Format(hero->level()));
}

// Refreshes the figures and switches between the normal view and the chooser view. The store flag
// of the same name is true while the chooser view is wanted; this method reads it but does not
// change it.
void HeroTroopPage::Troop_HeroList_ShowOrHide() {
    using platform::TextForm;
    auto& store = TroopInstance::Instance();
    // Before the troop's details come the power reads 0.
    SetText(mAttackText, TextForm::Format(Info ? Info->power() : std::int64_t{0}));
    ShowTroopPowers({mHeroPowerTitle1, mInfantryTitle1, mCavalryTitle1, mArcherTitle1, mMageTitle1},
                    {mHeroPower1Num1, mInfantryNum1, mCavalryNum1, mArcherNum1, mMageNum1});
    SetText(mSliderTitle, Local("ui_troop_info_01"));
    const std::string now = TextForm::Format(store.ShowTroopSoldierNow);
    const std::string max = TextForm::Format(store.ShowTroopSoldierMax);
    SetText(mExp, app::CompositeFormat::Format("{0}/{1}", {std::string_view(now), std::string_view(max)}));
    // The bar shows soldiers as a share of capacity: 300 of 1200 gives 0.25.
    if (mSlider) {
        const double n = static_cast<double>(store.ShowTroopSoldierNow);
        const double m = static_cast<double>(store.ShowTroopSoldierMax);
        // A capacity of 0 gives an empty bar, full when soldiers are present.
        mSlider->SetValue(m > 0.0 ? static_cast<float>(n / m) : (n > 0.0 ? 1.0f : 0.0f));
    }
    const bool out = !store.Troop_HeroList_ShowOrHide;
    auto root = transform();
    // The info block and the attack text also need a real troop, so they stay hidden for a slot
    // with troop id 0 even when the chooser is out.
    ShowByScale(root, "Info", out && store.ShowTroopID != 0);
    ShowByScale(root, "AttackTextRoot", out && store.ShowTroopID != 0);
    for (const auto& [place, card] : DicHero) {
        // Positions are copied again on each refresh because a button may have moved since its
        // card was placed.
        if (auto b = DicHeroBtn.find(place); b != DicHeroBtn.end()) card->transform()->SetPosition(b->second->transform()->position());
        ShowByScale(card->transform(), "Details", out);
    }
    // With the chooser in, the place buttons are switched off and cannot be tapped, while the
    // cards stay visible without their details.
    for (const auto& [place, button] : DicHeroBtn) button->SetActive(out);
    ShowByScale(root, "TroopPostion", false);
}

// The place must be 1 to 5, since it indexes kViceIndex unchecked; the click listener tests the
// range before calling.
void HeroTroopPage::OnPlace(std::int32_t place) {
    auto& store = TroopInstance::Instance();
    const std::int32_t vice = kViceIndex[place];
    // A locked place only shows what it needs. It returns before SaveSelection, so the previous
    // backup stays as it was.
    if (place != 3 && !store.CheckViceHeroUnlock(vice)) {
        app::GameInstance::Instance().ShowTipNoLocal(ViceLockedTip(store.GetViceHeroNeed(vice)));
        return;
    }
    // The copy must be taken before the chooser opens, because the chooser edits the same store
    // fields that cancel restores.
    SaveSelection();
    if (auto screen = std::dynamic_pointer_cast<UITroopsNew>(owner.lock())) screen->ChooseHero(place);
}

// Copies the pointers, not the hero records. That is enough to undo a choice, as choosing swaps
// heroes in and out of the pending fields. A new save replaces the previous one.
void HeroTroopPage::SaveSelection() {
    const auto& store = TroopInstance::Instance();
    Backups_MainHero = store.ShowMainHero;
    Backups_SubHero = store.ShowListSubHero;
    backupsSaved = true;
}

// Does nothing when the owner is gone or is not a UITroopsNew.
void HeroTroopPage::Slide(bool show) {
    if (auto screen = std::dynamic_pointer_cast<UITroopsNew>(owner.lock())) screen->ShowChooseHeroPage(show);
}

// One button with two roles, chosen by HeroList, which GetBtnUp sets from outside. When it is
// false the press saves the choice and opens the chooser; when true the press confirms the pending
// choice.
void HeroTroopPage::OnButtonClick_mUpBtn() {
    auto& store = TroopInstance::Instance();
    if (!HeroList) {
        SaveSelection();
        Slide(true);
        return;
    }
    // Generic because the edit and create requests are different message types that both take vice
    // ids. The ids go out in pending order and null entries are skipped.
    auto vices = [&store](auto& req) {
        for (const auto& h : store.ShowListSubHero) {
            if (h) req->add_viceids(h->cfgid());
        }
    };
    if (store.ShowTroopID != 0) {
        if (store.ShowMainHero) {
            auto req = std::make_shared<msg::troop::EditTroopHeroReq>();
            req->set_troopid(store.ShowTroopID);
            req->set_chiefid(store.ShowMainHero->cfgid());
            vices(req);
            app::MessageSender::Send(msg::MsgCode::Msg_Troop_EditTroopHeroReq, req);
            // The chooser leaves as soon as the request is handed over, without waiting for an
            // answer.
            Slide(false);
        } else if (store.ShowTroopID == store.MainTroopID) {
            // The main troop must keep a chief. No request is sent and the chooser stays in, so
            // the player can still pick one.
            app::TipRootHook::Current().ShowTip(app::TableManager::Instance().GetLocalString(kNoChiefTip));
        } else {
            auto req = std::make_shared<msg::troop::DeleteExtTroopReq>();
            req->set_troopid(store.ShowTroopID);
            app::MessageSender::Send(msg::MsgCode::Msg_Troop_DeleteExtTroopReq, req);
            // The troop is to be deleted, so the screen moves to index 1. The request already
            // holds the troop id, so changing the shown troop afterwards cannot affect it.
            store.SetShowTroopIndex(1);
            Slide(false);
        }
        return;
    }
    // An empty slot without a chief sends nothing, even if vice heroes were picked, and the
    // chooser simply closes.
    if (store.ShowMainHero) {
        auto req = std::make_shared<msg::troop::CreateExtTroopReq>();
        req->set_chiefid(store.ShowMainHero->cfgid());
        vices(req);
        app::MessageSender::Send(msg::MsgCode::Msg_Troop_CreateExtTroopReq, req);
    }
    Slide(false);
}

// Cancels by restoring the pending choice in the store; no message is sent.
void HeroTroopPage::OnButtonClick_mBtn() {
    auto& store = TroopInstance::Instance();
    store.ShowMainHero = Backups_MainHero;
    // If nothing was saved yet, Backups_MainHero is still null, so both the chief and the vice
    // list end up empty.
    if (backupsSaved) {
        store.ShowListSubHero = Backups_SubHero;
    } else {
        store.ShowListSubHero.clear();
    }
    Slide(false);
}

}  // namespace features::troops
