/*
 * Runs the HUD's main button list: clicks open screens, two badges announce heroes and soldier
 * counts, and an unlock pass decides which buttons are visible. OnStart finds the nodes and must
 * come first, since OnShow binds clicks and builds the id-to-button map from them. From then on
 * events drive the badges and labels until OnHide removes the listeners and subscriptions. The
 * unlock states live in the shared BtnUnlockInstance, not in the list, so OnShow starts a pass
 * only while that store is empty. Badges are hidden by scaling them to 0, which is why running
 * tweens are killed before a scale is set.
 */
#include "world/hud/OuterCityBtnList.h"

#include <optional>
#include <string>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/cityservices/BtnUnlockInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Guide_button_path.pb.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"
#include "ui/UITipRoot.h"
#include "world/hud/OpenScreen.h"

namespace world::hud {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using features::cityservices::BtnUnlockInstance;
using Action = core::MyEventAction<>;

// Holds the list weakly, so being registered here doesn't keep it alive. The slot itself is
// allocated once and never destroyed, so it stays usable during static destruction at exit.
std::weak_ptr<OuterCityBtnList>& Slot() {
    static auto* slot = new std::weak_ptr<OuterCityBtnList>();
    return *slot;
}

// Sets all three axes alike and ignores a null transform. A scale of 0 makes the node invisible
// while its object stays active.
void SetScale(const std::shared_ptr<engine::Transform>& t, float s) {
    if (t) t->SetLocalScale(Vector3(s, s, s));
}

// Lets a component that wasn't found go straight into SetScale, which skips the null.
std::shared_ptr<engine::Transform> Of(const std::shared_ptr<engine::Component>& c) {
    return c ? c->transform() : nullptr;
}

const char* StateName(BtnUnlockInstance::BtnState state) {
    switch (state) {
        case BtnUnlockInstance::BtnState::Locked: return "locked";
        case BtnUnlockInstance::BtnState::Unlocking: return "unlocking";
        case BtnUnlockInstance::BtnState::Unlock: return "shown";
    }
    return "?";
}

// 12 and 50 give "12/50".
std::string CountText(std::int32_t now, std::int32_t max) {
    return app::CompositeFormat::Format("{0}/{1}", {std::to_string(now), std::to_string(max)});
}

}  // namespace

// Returns null before the first OnStart, after the list has been freed, and once the engine no
// longer counts it as alive. Callers have to check.
std::shared_ptr<OuterCityBtnList> OuterCityBtnList::inst() {
    auto list = Slot().lock();
    return engine::Alive(list) ? list : nullptr;
}

// Returned by reference, so the way an unlock is announced can be replaced. The default does
// nothing while there is no tip root.
std::function<void(std::int32_t)>& OuterCityBtnList::showBtnUnlock() {
    static auto* fn = new std::function<void(std::int32_t)>([](std::int32_t id) {
        if (auto tips = ui::UITipRoot::instance()) tips->ShowBtnUnlock(id);
    });
    return *fn;
}

void OuterCityBtnList::OnStart() {
    // The list started last takes the slot.
    Slot() = std::static_pointer_cast<OuterCityBtnList>(shared_from_this());
    using ui::UIFind;
    auto root = transform();
    mHeroTipText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mCompanionBtn/mHeroTipBG/mHeroTipText");
    mHeroTipBG = UIFind::Get<engine::Image>(root, "mRightBottom/Grid/mCompanionBtn/mHeroTipBG");
    mCompanionText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mCompanionBtn/mCompanionText");
    mCompanionBtn = UIFind::Get<engine::Button>(root, "mRightBottom/Grid/mCompanionBtn");
    mBagText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mBagBtn/mBagText");
    mBagBtn = UIFind::Get<engine::Button>(root, "mRightBottom/Grid/mBagBtn");
    mSoldierTipText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mTeamBtn/mSoldierTipBG/mSoldierTipText");
    mSoldierTipBG = UIFind::Get<engine::Image>(root, "mRightBottom/Grid/mTeamBtn/mSoldierTipBG");
    mTeamText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mTeamBtn/mTeamText");
    mTeamBtn = UIFind::Get<engine::Button>(root, "mRightBottom/Grid/mTeamBtn");
    mFamilyText = UIFind::Get<engine::Text>(root, "mRightBottom/Grid/mFamilyBtn/mFamilyText");
    mFamilyBtn = UIFind::Get<engine::Button>(root, "mRightBottom/Grid/mFamilyBtn");
    mFoldBtn = UIFind::Get<engine::Button>(root, "mRightBottom/Grid/mFold/mFoldBtn");
    mFold = UIFind::Node(root, "mRightBottom/Grid/mFold");
    mRightBottom = UIFind::Node(root, "mRightBottom");
    mHeroText = UIFind::Get<engine::Text>(root, "mRightTop/Grid/mHeroBtn/mHeroText");
    mHeroBtn = UIFind::Get<engine::Button>(root, "mRightTop/Grid/mHeroBtn");
    mArenaLevelText2 = UIFind::Get<engine::Text>(root, "mRightTop/Grid/mArenaBtn/mArenaLevelBG/mArenaLevelText2");
    mArenaLevelText1 = UIFind::Get<engine::Text>(root, "mRightTop/Grid/mArenaBtn/mArenaLevelBG/mArenaLevelText1");
    mArenaLevelBG = UIFind::Get<engine::Image>(root, "mRightTop/Grid/mArenaBtn/mArenaLevelBG");
    mArenaText = UIFind::Get<engine::Text>(root, "mRightTop/Grid/mArenaBtn/mArenaText");
    mArenaBtn = UIFind::Get<engine::Button>(root, "mRightTop/Grid/mArenaBtn");
    mRightTop = UIFind::Node(root, "mRightTop");
    // Has to stay last: it writes only to labels that have been found by now.
    Language_Changed();
}

// Serves both the first fill from OnStart and the language event. The arena rank and grade are
// fetched again too, but the soldier count is left alone, as it holds only numbers.
void OuterCityBtnList::Language_Changed() {
    auto& tables = app::TableManager::Instance();
    const std::pair<std::shared_ptr<engine::Text>, const char*> labels[] = {
        {mFamilyText, "ui_hud_btn_05"}, {mTeamText, "ui_hud_btn_06"},      {mBagText, "ui_hud_btn_07"},
        {mCompanionText, "ui_hud_btn_08"}, {mArenaText, "ui_hud_btn_03"}, {mHeroText, "ui_hud_btn_04"},
        {mHeroTipText, "ui_hud_txt_01"}};
    for (const auto& [label, key] : labels) {
        if (label) label->SetText(tables.GetLocalString(key));
    }
    auto& hooks = ui::UIKitHooks::Current();
    if (mArenaLevelText1) mArenaLevelText1->SetText(hooks.arenaNowRank());
    if (mArenaLevelText2) mArenaLevelText2->SetText(hooks.arenaNowGrade());
}

void OuterCityBtnList::Open(const char* screen) {
    // Copied into a string because the callback below keeps the name and may run after this call
    // has returned.
    const std::string name = screen;
    // The recruit screen takes its revive-city flag here.
    OpenScreen(name, [name](const std::shared_ptr<engine::GameObject>& go) { ui::UIKitHooks::Current().beforeShow(name, go); });
}

void OuterCityBtnList::HideHeroBadge() {
    if (!mHeroTipBG) return;
    // The badge pulses in an endless loop after HUD_NewHero. Left running, it would overwrite the
    // 0 set here and bring the badge back.
    TweenEngine::Instance().Kill(*mHeroTipBG->transform());
    SetScale(Of(mHeroTipBG), 0.0f);
}

// Sets up what OnHide takes down again; a subscription added here needs its counterpart there.
void OuterCityBtnList::OnShow(const core::BoxedValue&) {
    std::weak_ptr<OuterCityBtnList> self = std::static_pointer_cast<OuterCityBtnList>(shared_from_this());
    auto bind = [this](const std::shared_ptr<engine::Button>& button, std::function<void()> fn) {
        if (!button) return;
        // Clears the old listeners first, so showing the list twice without a hide in between
        // doesn't open a screen twice per click.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(fn), GetLifeToken());
    };
    // Wraps a plain function so that it runs only while the list still exists. The handlers
    // capture nothing themselves and get the list as their argument.
    auto with = [self](void (*fn)(OuterCityBtnList&)) {
        return [self, fn] {
            if (auto s = self.lock()) fn(*s);
        };
    };
    bind(mCompanionBtn, with([](OuterCityBtnList& s) {
             s.Open("UIHeroMain");
             s.HideHeroBadge();
         }));
    bind(mBagBtn, with([](OuterCityBtnList& s) { s.Open("UIBagNew"); }));
    bind(mTeamBtn, with([](OuterCityBtnList& s) {
             s.Open("UITroopsNew");
             // The team button clears the hero badge as well, just like the companion button.
             s.HideHeroBadge();
         }));
    bind(mFamilyBtn, with([](OuterCityBtnList& s) { s.Open("UIClanInfo"); }));
    bind(mFoldBtn, [] {});
    bind(mHeroBtn, with([](OuterCityBtnList& s) { s.Open("UIRecruit"); }));
    bind(mArenaBtn, with([](OuterCityBtnList& s) { s.Open("UIArenaMain"); }));

    auto me = std::static_pointer_cast<OuterCityBtnList>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    auto& tables = app::TableManager::Instance();
    bus.Subscribe(core::HUD_NewHero, Action::Bind<&OuterCityBtnList::HUD_NewHero>(me));
    // Both badges start invisible and wait for their event to bring them up.
    SetScale(Of(mHeroTipBG), 0.0f);
    if (mHeroTipText) mHeroTipText->SetText(tables.GetLocalString("ui_hud_txt_01"));
    SetScale(Of(mSoldierTipBG), 0.0f);
    bus.Subscribe(core::HUD_MainInfoChange, Action::Bind<&OuterCityBtnList::HUD_MainInfoChange>(me));
    bus.Subscribe(core::Language_Changed, Action::Bind<&OuterCityBtnList::Language_Changed>(me));
    if (mSoldierTipText) mSoldierTipText->SetText("");
    auto& hooks = ui::UIKitHooks::Current();
    if (mArenaLevelText1) mArenaLevelText1->SetText(hooks.arenaNowRank());
    if (mArenaLevelText2) mArenaLevelText2->SetText(hooks.arenaNowGrade());

    // The three shared buttons sit beside the list (goto, auto battle) and one level up (the chat
    // preview); a HUD without one of them leaves its entry empty.
    auto parent = transform()->parent();
    auto grandParent = parent ? parent->parent() : nullptr;
    // A missing parent gives null instead of a search, so the lookups below need no checks of
    // their own.
    auto under = [](const std::shared_ptr<engine::Transform>& from, const char* path) {
        return from ? ui::UIFind::Object(ui::UIFind::Node(from, path)) : nullptr;
    };
    auto objectOf = [](const std::shared_ptr<engine::Button>& b) {
        return b ? b->gameObject() : nullptr;
    };
    // Rebuilt on each show, so no objects from an earlier show stay in the map. The keys are row
    // ids of Table_Guide_button_path. A button that wasn't found keeps its entry with a null
    // object, and the unlock rule still runs for its id.
    DicBtn.clear();
    DicBtn.insert_or_assign(2002, objectOf(mFamilyBtn));
    DicBtn.insert_or_assign(2005, objectOf(mTeamBtn));
    DicBtn.insert_or_assign(2011, objectOf(mBagBtn));
    DicBtn.insert_or_assign(2004, objectOf(mCompanionBtn));
    DicBtn.insert_or_assign(2008, objectOf(mArenaBtn));
    DicBtn.insert_or_assign(2009, objectOf(mHeroBtn));
    DicBtn.insert_or_assign(2013, under(parent, "HUDGoto/mGotoBtn"));
    DicBtn.insert_or_assign(2012, under(parent, "HUDAuto/mAutoBtn"));
    DicBtn.insert_or_assign(2010, under(grandParent, "mChatShrunk/mBGBtn"));

    // Once states are held, showing the list again starts no pass from here.
    if (BtnUnlockInstance::Instance().DicBtnState.empty()) CheckBtnState();
}

// Puts each button through the unlock rule, applies the scale and visibility it returns, and
// announces at most one unlocked button at the end.
void OuterCityBtnList::CheckBtnState() {
    auto& store = BtnUnlockInstance::Instance();
    std::int32_t picked = 0;
    // A pop-up or a screen reached from a pass may start another; walk a copy of the buttons.
    const auto buttons = DicBtn;
    for (const auto& [id, go] : buttons) {
        // A missing row is only reported; the id still goes through the rule below.
        if (app::TableRows::Find<ExcelToProtobuf::Table_Guide_button_path>(id) == nullptr) {
            engine::Debug::LogWarning("HUD button " + std::to_string(id) + " has no Guide_button_path row; kept locked");
            engine::Misses::Record(engine::MissKind::TableRow, "Table_Guide_button_path " + std::to_string(id));
        }
        const bool present = engine::Alive(go);
        // A button without an object is passed to the rule as if at full scale.
        const float scaleX = present ? go->transform()->localScale().x : 1.0f;
        const auto held = store.DicBtnState.find(id);
        // Copied out before the rule runs, since the rule may change the store. An id not held yet
        // gives nullopt, which differs from any state, so its first state is logged as well.
        const auto before = held == store.DicBtnState.end() ? std::nullopt : std::optional(held->second);
        // The same picked goes into each call, so a button chosen early in the pass is known to
        // the rule for the later ones.
        const auto step = store.PassRule(id, scaleX, picked);
        if (before != step.state) engine::Debug::Log("HUD button " + std::to_string(id) + ": " + StateName(step.state));
        // Comes after the rule and the log line, so an absent button skips just the visible part.
        if (!present) continue;
        auto t = go->transform();
        switch (step.scale) {
            case BtnUnlockInstance::Scale::None: break;
            case BtnUnlockInstance::Scale::One: SetScale(t, 1.0f); break;
            case BtnUnlockInstance::Scale::GrowFromZero:
                // Grows from the scale the button has at this moment; nothing here sets it to 0
                // first.
                TweenEngine::Scale(t, 1.0f, BtnUnlockInstance::kGrowSeconds)->SetEase(engine::Ease::OutBack);
                break;
            case BtnUnlockInstance::Scale::Zero:
                // A grow tween still running would carry the button back to 1 after it was hidden.
                TweenEngine::Instance().Kill(*t);
                SetScale(t, 0.0f);
                break;
        }
        go->SetActive(step.active);
    }
    // Waits until the loop has treated all buttons, because the announcement may lead to another
    // pass. 0 means none was picked.
    if (picked != 0) showBtnUnlock()(picked);
}

// The badge pops up in 0.35 seconds and then swings between 1.0 and 1.1 until HideHeroBadge stops
// it. Another new hero restarts it from 0.
void OuterCityBtnList::HUD_NewHero() {
    if (!mHeroTipBG) return;
    auto badge = mHeroTipBG->transform();
    TweenEngine::Instance().Kill(*badge);
    SetScale(badge, 0.0f);
    std::weak_ptr<engine::Transform> weak = badge;
    // The pulse starts only when the pop-up has ended, so two tweens never drive the same scale.
    // The callback holds the badge weakly, as it may be gone by then.
    TweenEngine::Scale(badge, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack)->OnComplete([weak] {
        if (auto b = weak.lock(); engine::Alive(b)) {
            TweenEngine::Scale(b, 1.1f, 0.35f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
        }
    });
}

// Animates the change of the soldier count. From 10 to 14 of 50, the label first reads "10/50",
// waits 0.55 seconds, swells to 1.4 within 0.2 seconds, switches to "14/50" and shrinks back,
// while the badge behind it pops up and later vanishes.
void OuterCityBtnList::HUD_MainInfoChange() {
    if (!mSoldierTipText || !mSoldierTipBG) return;
    const auto [now, max] = ui::UIKitHooks::Current().soldierCount();
    // With no text in the label yet, there is no earlier count to start from. This call only
    // records the current one, and the animation begins with the next event.
    if (mSoldierTipText->text().empty()) {
        mSoldierTipText->SetText("0");
        last_soldier_count = now;
        return;
    }
    // Pairs the old count with the new maximum, so only the first number changes when the label
    // switches.
    mSoldierTipText->SetText(CountText(last_soldier_count, max));
    auto text = mSoldierTipText->transform();
    TweenEngine::Instance().Kill(*text);
    SetScale(text, 1.0f);
    std::weak_ptr<OuterCityBtnList> self = std::static_pointer_cast<OuterCityBtnList>(shared_from_this());
    // The counts are captured by value under their own names because they are structured bindings,
    // which lambdas can't capture directly before C++20.
    TweenEngine::Scale(text, 1.4f, 0.2f)->SetDelay(0.55f)->OnComplete([self, now = now, max = max] {
        auto s = self.lock();
        if (!engine::Alive(s) || !s->mSoldierTipText) return;
        s->mSoldierTipText->SetText(CountText(now, max));
        // Moves on only when the new number is on the label, so the next run starts from what the
        // player last saw.
        s->last_soldier_count = now;
        TweenEngine::Scale(s->mSoldierTipText->transform(), 1.0f, 0.35f);
    });
    auto bg = mSoldierTipBG->transform();
    // Also drops a hide still waiting from an earlier event, which would otherwise take the badge
    // away too early.
    TweenEngine::Instance().Kill(*bg);
    SetScale(bg, 0.0f);
    std::weak_ptr<engine::Transform> weakBg = bg;
    TweenEngine::Scale(bg, 1.0f, 0.35f)->SetEase(engine::Ease::OutBack)->OnComplete([weakBg] {
        // A tween of no length with a delay works as a timer: the badge stays for 3 seconds and
        // then vanishes at once, about 3.35 seconds after the event.
        if (auto b = weakBg.lock(); engine::Alive(b)) TweenEngine::Scale(b, 0.0f, 0.0f)->SetDelay(3.0f);
    });
}

void OuterCityBtnList::OnHide() {
    for (const auto& b : {mCompanionBtn, mBagBtn, mTeamBtn, mFamilyBtn, mFoldBtn, mHeroBtn, mArenaBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto me = std::static_pointer_cast<OuterCityBtnList>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The subscription is named by binding the same method and list again, so these lines must
    // match those in OnShow.
    bus.Unsubscribe(core::HUD_NewHero, Action::Bind<&OuterCityBtnList::HUD_NewHero>(me));
    bus.Unsubscribe(core::HUD_MainInfoChange, Action::Bind<&OuterCityBtnList::HUD_MainInfoChange>(me));
    bus.Unsubscribe(core::Language_Changed, Action::Bind<&OuterCityBtnList::Language_Changed>(me));
}

void OuterCityBtnList::OnDestroy() {
    // Cleans up a list destroyed while still shown. After a normal hide this is the second run, so
    // each step in OnHide must bear repeating. It calls shared_from_this, so a shared pointer must
    // still own the list here.
    OnHide();
}

}  // namespace world::hud
