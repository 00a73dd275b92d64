/*
 * Drives a group of HUD buttons and two animated badges laid out under one root object. OnStart
 * looks the parts up by path, then runs Language_Changed for the captions and OnShow for the click
 * handlers, and only then subscribes to the event bus. From there the bus drives the badges and
 * captions, while clicks open screens through Open. Badges are hidden by scaling them to zero
 * rather than by deactivating them, so each animation first kills the running tween on its target
 * and resets the scale. OnHide takes off both the click handlers and the subscriptions.
 */
#include "ui/RightTopBtns.h"

#include <utility>

#include "app/state/GameInstance.h"
#include "app/tables/LocalLabels.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"
#include "ui/UIKitHooks.h"

namespace ui {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using Action = core::MyEventAction<>;

// Labels first filled with the string of the empty key. OnStart writes each of them again further
// down, so this pass has to stay ahead of those writes.
constexpr const char* kEmptyKeyLabels[] = {
    "mCompanionBtn/mHeroTipBG/mHeroTipText", "mTeamBtn/mSoldierTipBG/mSoldierTipText",
    "mArenaBtn/mArenaLevelBG/mArenaLevelText1", "mArenaBtn/mArenaLevelBG/mArenaLevelText2", "mHeroBtn/mHeroText"};
// The captions of the buttons that open a screen by what it is.
constexpr std::pair<const char*, const char*> kCaptions[] = {
    {"mTerritoryBtn/mTerritoryText", "ui_country_txt_03"}, {"mCompanionBtn/mCompanionText", "ui_hud_btn_08"},
    {"mTeamBtn/mTeamText", "ui_hud_btn_06"},               {"mGuildBtn/mGuildText", "ui_country_title"},
    {"mArenaBtn/mArenaText", "ui_hud_btn_03"},
    // Labelled by fixed words at each show; after a switch, by the keys of those words.
    {"mHeroBtn/mHeroText", "ui_hud_btn_04"}, {"mPVPBtn/mPVPText", "ui_hud_btn_03"}};

// Hides a part by scale alone, so a later tween can grow it from zero without activating it. Null
// is accepted, because a layout may lack the part.
void Shrink(const std::shared_ptr<engine::Component>& c) {
    if (c) c->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
}

}  // namespace

void RightTopBtns::OnStart() {
    auto root = transform();
    auto& tables = app::TableManager::Instance();
    for (const char* path : kEmptyKeyLabels) {
        if (auto t = UIFind::Get<engine::Text>(root, path)) t->SetText(tables.GetLocalString(""));
    }
    // The fields have to be filled before the calls below: Language_Changed writes the arena texts
    // through them, and OnShow binds the buttons through them.
    mHeroText = UIFind::Get<engine::Text>(root, "mHeroBtn/mHeroText");
    mHeroBtn = UIFind::Get<engine::Button>(root, "mHeroBtn");
    mArenaLevelText2 = UIFind::Get<engine::Text>(root, "mArenaBtn/mArenaLevelBG/mArenaLevelText2");
    mArenaLevelText1 = UIFind::Get<engine::Text>(root, "mArenaBtn/mArenaLevelBG/mArenaLevelText1");
    mArenaLevelBG = UIFind::Get<engine::Image>(root, "mArenaBtn/mArenaLevelBG");
    mArenaText = UIFind::Get<engine::Text>(root, "mArenaBtn/mArenaText");
    mArenaBtn = UIFind::Get<engine::Button>(root, "mArenaBtn");
    mPVPText = UIFind::Get<engine::Text>(root, "mPVPBtn/mPVPText");
    mPVPBtn = UIFind::Get<engine::Button>(root, "mPVPBtn");
    mGuildText = UIFind::Get<engine::Text>(root, "mGuildBtn/mGuildText");
    mGuildBtn = UIFind::Get<engine::Button>(root, "mGuildBtn");
    mSoldierTipText = UIFind::Get<engine::Text>(root, "mTeamBtn/mSoldierTipBG/mSoldierTipText");
    mSoldierTipBG = UIFind::Get<engine::Image>(root, "mTeamBtn/mSoldierTipBG");
    mTeamText = UIFind::Get<engine::Text>(root, "mTeamBtn/mTeamText");
    mTeamBtn = UIFind::Get<engine::Button>(root, "mTeamBtn");
    mHeroTipText = UIFind::Get<engine::Text>(root, "mCompanionBtn/mHeroTipBG/mHeroTipText");
    mHeroTipBG = UIFind::Get<engine::Image>(root, "mCompanionBtn/mHeroTipBG");
    mCompanionText = UIFind::Get<engine::Text>(root, "mCompanionBtn/mCompanionText");
    mCompanionBtn = UIFind::Get<engine::Button>(root, "mCompanionBtn");
    mTerritoryText = UIFind::Get<engine::Text>(root, "mTerritoryBtn/mTerritoryText");
    mTerritoryBtn = UIFind::Get<engine::Button>(root, "mTerritoryBtn");
    Language_Changed();
    // Binds the clicks at start, so the buttons respond without waiting for a separate show.
    OnShow(NoData());
    auto me = std::static_pointer_cast<RightTopBtns>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::Language_Changed, Action::Bind<&RightTopBtns::Language_Changed>(me));
    bus.Subscribe(core::HUD_NewHero, Action::Bind<&RightTopBtns::HUD_NewHero>(me));
    Shrink(mHeroTipBG);
    app::LocalLabels::Set(mHeroTipText, "ui_hud_txt_01");
    Shrink(mSoldierTipBG);
    bus.Subscribe(core::HUD_MainInfoChange, Action::Bind<&RightTopBtns::HUD_MainInfoChange>(me));
    // The empty text is a marker: HUD_MainInfoChange takes it to mean that no soldier count has
    // been recorded yet.
    if (mSoldierTipText) mSoldierTipText->SetText("");
    auto& hooks = UIKitHooks::Current();
    if (mArenaLevelText1) mArenaLevelText1->SetText(hooks.arenaNowRank());
    if (mArenaLevelText2) mArenaLevelText2->SetText(hooks.arenaNowGrade());
}

// Looks each caption up by path again instead of using the fields, and skips a path the layout
// lacks. The arena rank and grade have no key in the table, so they are read again from the hooks.
void RightTopBtns::Language_Changed() {
    auto& tables = app::TableManager::Instance();
    for (const auto& [path, key] : kCaptions) {
        if (auto t = UIFind::Get<engine::Text>(transform(), path)) t->SetText(tables.GetLocalString(key));
    }
    auto& hooks = UIKitHooks::Current();
    if (mArenaLevelText1) mArenaLevelText1->SetText(hooks.arenaNowRank());
    if (mArenaLevelText2) mArenaLevelText2->SetText(hooks.arenaNowGrade());
}

// The name is copied into a string because the callback may run after Open has returned. The
// callback does not capture this component, so the opened screen is still set up if these buttons
// are gone by then. beforeShow runs ahead of the screen's own OnShow.
void RightTopBtns::Open(const char* screen) {
    const std::string name = screen;
    app::UIManager::Instance().ShowUIAsync(name, [name](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        UIKitHooks::Current().beforeShow(name, go);
        if (auto part = go->GetComponent<app::UIComponent>()) part->OnShow(NoData());
    });
}

void RightTopBtns::HideHeroBadge() {
    if (!mHeroTipBG) return;
    // The pulse loops without end, so it must be killed first; a live tween would write its own
    // scale over the zero.
    TweenEngine::Instance().Kill(*mHeroTipBG->transform());
    Shrink(mHeroTipBG);
}

void RightTopBtns::OnShow(const core::BoxedValue&) {
    std::weak_ptr<RightTopBtns> self = std::static_pointer_cast<RightTopBtns>(shared_from_this());
    auto bind = [this](const std::shared_ptr<engine::Button>& button, std::function<void()> fn) {
        if (!button) return;
        // OnShow runs from OnStart and again at later shows; clearing first keeps one click from
        // opening a screen several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(fn), GetLifeToken());
    };
    // Wraps a captureless function so that it runs only while this object lives. The object holds
    // its buttons and the buttons hold these handlers, so a shared pointer captured here would
    // form a cycle and keep them all alive.
    auto with = [self](void (*fn)(RightTopBtns&)) {
        return [self, fn] {
            if (auto s = self.lock()) fn(*s);
        };
    };
    bind(mHeroBtn, with([](RightTopBtns& s) { s.Open("UIRecruit"); }));
    bind(mArenaBtn, with([](RightTopBtns& s) { s.Open("UIArenaMain"); }));
    bind(mPVPBtn, [] { UIKitHooks::Current().enterArena(); });
    bind(mCompanionBtn, with([](RightTopBtns& s) {
             s.Open("UIHeroMain");
             s.HideHeroBadge();
         }));
    bind(mTeamBtn, with([](RightTopBtns& s) {
             s.Open("UITroopsNew");
             s.HideHeroBadge();
         }));
    bind(mTerritoryBtn, [] { app::GameInstance::Instance().ShowTipByLocal("tips_territory_lock"); });
    // The kingdom id is read at the click, not at binding, so a change while the HUD is up counts
    // at once. An id of 0 leads to UIBirthSelection, any other to UICountryMain.
    bind(mGuildBtn, with([](RightTopBtns& s) {
             s.Open(UIKitHooks::Current().playerKingdomId() != 0 ? "UICountryMain" : "UIBirthSelection");
         }));
    if (mPVPText) mPVPText->SetText(app::TableManager::Instance().GetLocalString("ui_hud_btn_03"));
    if (mHeroText) mHeroText->SetText(app::TableManager::Instance().GetLocalString("ui_hud_btn_04"));
}

// Pops the badge from zero to full size in 0.35 s, overshooting a little, then swings it between
// 1.0 and 1.1 until HideHeroBadge kills the tween. A further event during the pulse restarts the
// pop from zero.
void RightTopBtns::HUD_NewHero() {
    if (!mHeroTipBG) return;
    auto badge = mHeroTipBG->transform();
    TweenEngine::Instance().Kill(*badge);
    Shrink(mHeroTipBG);
    // The completion holds the transform weakly, so a waiting tween does not keep a destroyed
    // badge alive.
    std::weak_ptr<engine::Transform> weak = badge;
    TweenEngine::Scale(badge, Vector3(1.0f, 1.0f, 0.0f), 0.35f)->SetEase(engine::Ease::OutBack)->OnComplete([weak] {
        TweenEngine::Scale(weak.lock(), 1.1f, 0.35f)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    });
}

// Counts from the previous soldier number to the new one in a badge that pops up and goes away.
// With 40 recorded and 45 of 50 now, it shows "40/50", swells the text, switches to "45/50" about
// 0.75 s later (0.55 delay plus 0.2 growth) and shrinks the text back.
void RightTopBtns::HUD_MainInfoChange() {
    if (!mSoldierTipText || !mSoldierTipBG) return;
    const auto [now, max] = UIKitHooks::Current().soldierCount();
    // The first notification has no earlier number to count from, so it only records the current
    // one and plays nothing.
    if (mSoldierTipText->text().empty()) {
        mSoldierTipText->SetText("0");
        last_soldier_count = now;
        return;
    }
    mSoldierTipText->SetText(app::CompositeFormat::Format("{0}/{1}", {std::to_string(last_soldier_count), std::to_string(max)}));
    auto text = mSoldierTipText->transform();
    TweenEngine::Instance().Kill(*text);
    // A killed tween can leave the text at an in-between size, so it is set back to 1 before the
    // next swell.
    text->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    std::weak_ptr<RightTopBtns> self = std::static_pointer_cast<RightTopBtns>(shared_from_this());
    // The init-captures copy the two values, since a C++17 lambda cannot capture structured
    // bindings by plain name. last_soldier_count moves on only in this completion, together with
    // the text that shows it.
    TweenEngine::Scale(text, 1.4f, 0.2f)->SetDelay(0.55f)->OnComplete([self, now = now, max = max] {
        auto s = self.lock();
        if (!engine::Alive(s) || !s->mSoldierTipText) return;
        s->mSoldierTipText->SetText(app::CompositeFormat::Format("{0}/{1}", {std::to_string(now), std::to_string(max)}));
        s->last_soldier_count = now;
        TweenEngine::Scale(s->mSoldierTipText->transform(), 1.0f, 0.35f);
    });
    auto bg = mSoldierTipBG->transform();
    TweenEngine::Instance().Kill(*bg);
    Shrink(mSoldierTipBG);
    std::weak_ptr<engine::Transform> weakBg = bg;
    // The badge grows for 0.35 s, stays for 3 s, then drops to zero in a tween of no length. The
    // count text is its child, so it disappears with it.
    TweenEngine::Scale(bg, Vector3(1.0f, 1.0f, 0.0f), 0.35f)->SetEase(engine::Ease::OutBack)->OnComplete([weakBg] {
        TweenEngine::Scale(weakBg.lock(), 0.0f, 0.0f)->SetDelay(3.0f);
    });
}

// Also called from OnDestroy, so it can run twice for one object and has to tolerate that.
void RightTopBtns::OnHide() {
    for (const auto& b : {mHeroBtn, mArenaBtn, mPVPBtn, mGuildBtn, mTeamBtn, mCompanionBtn, mTerritoryBtn}) {
        if (b) b->onClick.RemoveAllListeners();
    }
    auto me = std::static_pointer_cast<RightTopBtns>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // Each action is built from the same method and object as in OnStart, so that it names the
    // same subscription.
    bus.Unsubscribe(core::HUD_NewHero, Action::Bind<&RightTopBtns::HUD_NewHero>(me));
    bus.Unsubscribe(core::HUD_MainInfoChange, Action::Bind<&RightTopBtns::HUD_MainInfoChange>(me));
    bus.Unsubscribe(core::Language_Changed, Action::Bind<&RightTopBtns::Language_Changed>(me));
}

}  // namespace ui
