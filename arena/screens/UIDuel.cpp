/*
 * Runs a duel's on-screen flow, from the rule card until the settlement screen takes over. OnStart
 * finds the elements, and OnShow starts a chain of tweens and timers that leads through
 * OpeningBanner to OnFightStart, where the module's fight begins. Update polls the current module
 * for the clock, the ranking and the skill button. A death event becomes a KillTip that slides
 * into the feed or queues behind it. The troops-left count drops when a tip arrives, not when the
 * troop dies, so the final rank follows the feed. ShowResult sets the module to Finish, which
 * stops the clock and voids later results.
 */
#include "arena/screens/UIDuel.h"
#include "arena/battle/ArenaNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "app/audio/AudioInstance.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaScreenParts.h"
#include "arena/screens/ArenaTroopTips.h"
#include "arena/screens/DuelParts.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/arena/ArenaInstance.h"
#include "features/tasks/GuideInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "tables/combat/ArenaRows.h"
#include "ui/UIFind.h"
#include "ui/UITipRoot.h"
#include "world/camera/CameraManager.h"
#include "world/objects/MapObject.h"
#include "world/objects/PlayerTroopData.h"
#include "world/screens/UIMapWidgets.h"

namespace arena::screens {

namespace names = arena::names;
namespace {

using engine::Color;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;
using battle::GameState;
using TroopPtr = std::shared_ptr<world::PlayerTroopData>;

constexpr float kFeedSlot = 150.0f;
constexpr float kRowStep = 35.0f;
constexpr float kSkillReach = 10.0f;
const Color kWhite(1, 1, 1, 1);

std::string Local(std::string_view key) { return app::TableManager::Instance().GetLocalString(key); }

// True only at level 1, stage 1. There the ranking is not run, the clock waits for the guide, and
// OnShow treats the white flash differently.
bool TutorialArena() {
    const auto& arena = features::ArenaInstance::Instance();
    return arena.ArenaLevel() == 1 && arena.ArenaStage() == 1;
}

std::shared_ptr<engine::GameObject> ObjectOf(const std::shared_ptr<engine::Transform>& t) { return ui::UIFind::Object(t); }
template <class C>
std::shared_ptr<engine::GameObject> ObjectOf(const std::shared_ptr<C>& c) {
    return c ? ui::UIFind::Object(c->transform()) : nullptr;
}
template <class C>
bool Shown(const std::shared_ptr<C>& c) {
    auto go = ObjectOf(c);
    return go && go->activeSelf();
}
template <class C>
std::shared_ptr<engine::Transform> TransformOf(const std::shared_ptr<C>& c) {
    return c ? c->transform() : nullptr;
}
// Changes the alpha alone, so the colour set on the graphic survives.
void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    Color c = g->color();
    c.a = a;
    g->SetColor(c);
}
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
void Kill(const std::shared_ptr<engine::Transform>& t) {
    if (engine::Alive(t)) TweenEngine::Instance().Kill(*t);
}

// The range test comes before the narrowing cast: an index that does not fit in 32 bits gives
// white and not a wrapped-around colour.
Color ArenaColor(std::int64_t index) {
    if (index < 0 || index > INT32_MAX) return kWhite;
    return app::ColorInstance::Instance().GetArenaColor(static_cast<std::int32_t>(index));
}

// Prefers the live transform and falls back to the stored pos when the troop has none.
Vector3 PositionOf(const world::MapObject& troop) {
    const auto t = troop.tran();
    return engine::Alive(t) ? t->position() : troop.pos;
}

// The bar's edges as offsets from its anchors: the size and the anchored position follow from them.
void SetOffsets(const std::shared_ptr<engine::RectTransform>& rect, const Vector2& min, const Vector2& max) {
    if (!rect) return;
    const Vector2 size(max.x - min.x, max.y - min.y);
    // The anchored position is where the pivot lies between the two edges. For edges -125 and 0
    // the width is 125, so a pivot x of 0 gives -125, 0.5 gives -62.5 and 1 gives 0.
    const Vector2 pivot = rect->pivot();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(Vector2(min.x + size.x * pivot.x, min.y + size.y * pivot.y));
}

// Reads a ranking row's name back as its last rank. The whole string must be a number that fits:
// "3" gives 3, while "", "3a" and an overflowing number give -1, which equals no rank.
std::int32_t NameNumber(const std::string& name) {
    std::int32_t v = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
    return ec == std::errc() && ptr == name.data() + name.size() ? v : -1;
}

void PlaySound(std::int32_t id) { app::AudioInstance::Instance().Play(id, 1.0f); }

}  // namespace

// Returned by reference, so a function stored here is the one the skill button calls.
UIDuel::Hooks& UIDuel::hooks() { return platform::DroppedOnReset<Hooks>::Instance("arena.screens.UIDuel.hooks"); }

const char* UIDuel::KillCountKey(std::int32_t n) { return n <= 1 ? names::kKillOne.data() : names::kKillMany.data(); }

// The negated test also turns NaN away. SkillStep reads 0 as ready, so a skill with no cool-down
// is ready at once.
float UIDuel::SkillProgress(const battle::ArenaModule& module) {
    if (!(module.Skill_MaxCDTime > 0.0f)) return 0.0f;
    return module.GetSkillProgress();
}

// Tween and timer callbacks hold this weak pointer, so a pending one does not keep the screen
// alive. The screen must already be owned by a shared_ptr.
std::weak_ptr<UIDuel> UIDuel::Weak() { return std::static_pointer_cast<UIDuel>(shared_from_this()); }

void UIDuel::OnStart() {
    auto root = transform();
    using ui::UIFind;
    mStartFightText2 = UIFind::Get<engine::Text>(root, "Root/Center/mStartFight/mAnimFight/mStartFightText2");
    SetText(mStartFightText2, Local(std::string(names::kStartFight)));
    mRule = UIFind::Get<engine::CanvasGroup>(root, "Root/Center/mRule");
    mRule0 = UIFind::Get<engine::CanvasGroup>(root, "Root/Center/mRule/mRule0");
    mRuleTitle = UIFind::Get<engine::Text>(root, "Root/Center/mRule/mRule0/mRuleTitle");
    mRuleContent = UIFind::Get<engine::Text>(root, "Root/Center/mRule/mRule0/mRuleContent");
    mBG0 = UIFind::Get<engine::Image>(root, "Root/Center/mRule/mRule0/mBG0");
    mStartFight = UIFind::Node(root, "Root/Center/mStartFight");
    mNotice = UIFind::Get<engine::Text>(root, "Root/Center/mNotice");
    mCircleShrinkCountDown = UIFind::Node(root, "Root/Center/mCircleShrinkCountDown");
    mTotalTime = UIFind::Get<engine::Text>(root, "Root/Center/mCircleShrinkCountDown/TotalTime/mTotalTime");
    mLeft = UIFind::Node(root, "Root/mLeft");
    mLeftHeroNum = UIFind::Get<engine::Text>(root, "Root/mLeft/LeftHeroNum/mLeftHeroNum");
    mKillEvent = UIFind::Node(root, "Root/mLeft/mEnemyKill/mKillEvent");
    mArenaList = UIFind::Node(root, "Root/mArenaList");
    mArenaData = UIFind::Node(root, "Root/mArenaList/mArenaData");
    mSkillBtn = UIFind::Get<engine::Button>(root, "Root/mSkillBtn");
    mSkillCircle = UIFind::Get<engine::Image>(root, "Root/mSkillBtn/mSkillCircle");
    mSkillTime = UIFind::Get<engine::Text>(root, "Root/mSkillBtn/mSkillTime");
    mSkillBG1 = UIFind::Get<engine::Image>(root, "Root/mSkillBtn/mSkillBG1");
    mSkillBG2 = UIFind::Get<engine::Image>(root, "Root/mSkillBtn/mSkillBG2");
    mSkillBtn_ready_fx = UIFind::Node(root, "Root/mSkillBtn/mSkillBtn_ready_fx");
    mFireBtn = UIFind::Get<engine::Button>(root, "Root/mFireBtn");
    mArenaTroopTips = UIFind::Get<ArenaTroopTips>(root, "Root/mArenaTroopTips");
    mSkillGMBtn = UIFind::Get<engine::Button>(root, "Root/mSkillGMBtn");
    mDeliveryBtn = UIFind::Get<engine::Button>(root, "Root/Center/mDeadTip/mDeliveryBtn");

    // mKillEvent and mArenaData are templates and stay hidden for good: only their copies are
    // switched on. mLeft stays hidden until OnFightStart, and RefreshTime takes its visibility as
    // the sign that the fight is on.
    SetShown(mKillEvent, false);
    SetShown(mCircleShrinkCountDown, false);
    SetShown(mStartFight, false);
    SetShown(mLeft, false);
    SetShown(mNotice, false);
    SetShown(mArenaData, false);
    SetShown(mSkillGMBtn, false);

    auto spin = [](const std::shared_ptr<engine::Transform>& t, float lap) {
        if (!engine::Alive(t)) return;
        // A turn of 360 degrees ends where it began, so a shortest-way rotation would not move at
        // all; FastBeyond360 makes the full lap. Linear easing keeps the speed even where one lap
        // joins the next.
        TweenEngine::LocalRotate(t, Vector3(0, 0, 360), lap, TweenEngine::RotateMode::FastBeyond360)
            ->SetEase(engine::Ease::Linear)
            ->SetLoops(-1, engine::Tween::LoopType::Restart);
    };
    spin(TransformOf(mBG0), 10.0f);
    spin(TransformOf(mSkillBG2), 15.0f);
    spin(UIFind::Node(root, "Root/mSkillGMBtn/mSkillBG2"), 15.0f);

    // The rule card names the rank the player holds: the row one Order below the next duel's.
    std::string title;
    if (const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Arena>()) {
        const auto& arena = features::ArenaInstance::Instance();
        const auto* next = tables::ArenaRows::Current(table, arena.ArenaLevel(), arena.ArenaStage());
        const auto* held = next ? tables::ArenaRows::Previous(table, *next) : nullptr;
        // With no table, no current row or no row before it, the title stays empty.
        if (held) title = features::ArenaInstance::GetArenaName(*held);
    }
    SetText(mRuleTitle, title);
    SetText(mRuleContent, Local(std::string(names::kRules)));

    // The start state for OnShow's tweens. The outer mRule is opaque from the start because group
    // alphas multiply: at 0 it would hide the card however far mRule0 had faded in.
    SetScale(mRule0, 0.0f);
    if (mRule0) mRule0->SetAlpha(0.0f);
    if (mRule) mRule->SetAlpha(1.0f);
}

void UIDuel::OnShow(const core::BoxedValue& data) {
    (void)data;
    auto weak = Weak();
    BindButton(*this, mFireBtn, &UIDuel::OnButtonClick_mFireBtn);
    BindButton(*this, mSkillGMBtn, &UIDuel::OnButtonClick_mSkillGMBtn);
    BindButton(*this, mSkillBtn, &UIDuel::OnButtonClick_mSkillBtn);
    BindButton(*this, mDeliveryBtn, &UIDuel::OnButtonClick_mDeliveryBtn);
    mArenaTroopTips = ui::UIFind::Get<ArenaTroopTips>(transform(), "Root/mArenaTroopTips");

    // Starting from "not ready" with a transparent glow lets the first SkillStep that finds the
    // cool-down at 0 play the ready effect.
    IsSkillCanUse = false;
    if (mSkillBG1) mSkillBG1->SetColor(Color(0, 0, 1, 0));

    if (auto tipRoot = ui::UITipRoot::instance(); engine::Alive(tipRoot)) {
        if (!TutorialArena()) {
            tipRoot->HideWhite();
        } else {
            tipRoot->HideCloud();
            // The first arena entered from the lobby or a city's arena button came in under the
            // white flash: left up, it would hide the whole duel and swallow every tap.
            const auto& white = tipRoot->mWhite;
            if (!tipRoot->ShowNext && white && white->gameObject()->activeSelf()) tipRoot->HideWhite();
        }
    }

    if (engine::Alive(mRule0)) {
        // The card is fully in 1.0 s after OnShow. OpeningBanner then takes 2.0 + 0.5 s and the
        // banner 1.5 s, which adds up to the 5 s before the fight.
        TweenEngine::Scale(mRule0->transform(), 1.0f, 0.5f)->SetDelay(0.5f);
        TweenEngine::Fade(mRule0, 1.0f, 0.5f)->SetDelay(0.5f)->OnComplete([weak] {
            // Both tests are needed: the lock can succeed for a screen the engine has already
            // destroyed.
            if (auto self = weak.lock(); engine::Alive(self)) self->OpeningBanner();
        });
    } else {
        // Without a card there is no tween to carry the chain on, and the fight would never start.
        OpeningBanner();
    }

    core::EventManager::Instance().Subscribe(
        core::ArenaTroopDead_UI, core::MyEventAction<TroopPtr, TroopPtr>::Bind<&UIDuel::ArenaTroopDead_UI>(weak.lock()));
    // Music is optional: a failure is logged and the duel goes on.
    try {
        app::AudioInstance::Instance().PlayBGM(2001012);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("UIDuel: the duel's music did not start: ") + e.what());
    }
}

// The rule card has shown for 2 s: it grows and fades, then the start banner shows for 1.5 s.
void UIDuel::OpeningBanner() {
    auto weak = Weak();
    // Shared by both ways out of this method, so the fight also starts when the card's elements
    // are gone, just without the wait for the fade.
    auto bannerTimer = [weak] {
        auto self = weak.lock();
        if (!engine::Alive(self)) return;
        SetShown(self->mRule, false);
        SetShown(self->mStartFight, true);
        PlaySound(2001001);
        app::TimeInstance::Instance().AddTimerCallback(
            1.5f,
            [weak] {
                if (auto s = weak.lock(); engine::Alive(s)) s->OnFightStart();
            },
            false, self->GetLifeToken());
    };
    if (!engine::Alive(mRule0) || !engine::Alive(mRule)) {
        bannerTimer();
        return;
    }
    TweenEngine::Scale(mRule0->transform(), 1.5f, 0.5f)->SetDelay(2.0f);
    TweenEngine::Fade(mRule0, 0.0f, 0.5f)->SetDelay(2.0f);
    // Of the three tweens that run side by side only this one carries the callback, so the banner
    // starts once.
    TweenEngine::Fade(mRule, 0.0f, 0.5f)->SetDelay(2.0f)->OnComplete(bannerTimer);
}

void UIDuel::OnFightStart() {
    SetShown(mStartFight, false);
    auto module = CurrentArena();
    if (module) module->FightStart();
    // Showing mLeft is what lets RefreshTime begin to count.
    SetShown(mLeft, true);
    // Taken once, after FightStart. From here on the number is lowered only by tips arriving in
    // OnKillTipArrived, not read again from the module.
    LessTroopCount = module ? static_cast<std::int32_t>(module->troops.size()) : 0;
    SetLeftCount();
}

void UIDuel::SetLeftCount() { SetText(mLeftHeroNum, std::to_string(LessTroopCount)); }

void UIDuel::OnHide() {
    for (const auto& b : {mFireBtn, mSkillGMBtn, mSkillBtn, mDeliveryBtn}) Unbind(b);
    // The call names the event and not this screen, so any other listener of the event goes with
    // it.
    core::EventManager::Instance().RemoveAllSubscribe(core::ArenaTroopDead_UI);
}

void UIDuel::Update() {
    const float dt = engine::Time::deltaTime();
    time += dt;
    // At most one tick a frame: the timer restarts from 0, so a single long frame still takes one
    // second off the clock.
    if (time >= 1.0f) {
        time = 0.0f;
        RefreshTime();
    }
    time1 += dt;
    if (time1 >= 3.0f) {
        time1 = 0.0f;
        // An empty tip every 3 s keeps the feed moving when nobody dies. Old entries are pushed
        // out by new arrivals alone, and waiting tips are let in only when an entry leaves, so
        // without these spacers both would stand still.
        ShowKillTip(KillTip{});
    }
    SkillStep();
    if (!TutorialArena()) {
        time_1 += dt;
        if (time_1 >= 1.0f) {
            time_1 = 0.0f;
            RankingStep();
        }
    }
}

void UIDuel::RefreshTime() {
    auto module = CurrentArena();
    if (!Shown(mLeft) || !module || module->gameState == GameState::Finish) return;
    // The guide holds the tutorial's clock; the question also updates the guide's switch.
    if (!features::GuideInstance::Instance().IsOpenTimeCount() && TutorialArena()) return;
    module->GameLessTime -= 1.0f;
    // Truncation goes towards zero, so -0.5 still counts as 0 and only -1 or less stops here.
    const std::int32_t s = platform::Numeric::TruncateToInt32(module->GameLessTime);
    if (s < 0) return;
    const std::string t = app::TimeInstance::SecondToCountDownWithOutHour(s);
    SetShown(mCircleShrinkCountDown, true);
    if (mTotalTime) {
        if (auto parent = mTotalTime->transform()->parent()) SetShown(parent, true);
    }
    // The clock text also decides when the zone shrinks. Leaving on an unchanged text keeps one
    // mark from firing twice, and without mTotalTime there are no shrinks and no waves.
    if (!mTotalTime || mTotalTime->text() == t) return;
    mTotalTime->SetText(t);
    // Matches the full and half minutes by their text: "03:30" and "03:00" fire, "03:29" does not.
    // "04:00" is left out.
    if (t != "04:00" && (t.find(":00") != std::string::npos || t.find(":30") != std::string::npos)) {
        ShowMessage(Local(std::string(names::kZoneShrinks)));
        module->ZoneRange_Change();
        module->CreateSoldierByWave();
    }
}

void UIDuel::ShowMessage(const std::string& text) {
    if (!engine::Alive(mNotice)) return;
    SetShown(mNotice, true);
    mNotice->SetText(text);
    auto tran = mNotice->transform();
    // Ends an earlier message's scale tween first, since its completion would start a fade-out
    // under the new text.
    Kill(tran);
    SetScale(tran, 1.5f);
    std::weak_ptr<engine::Text> weakNotice = mNotice;
    TweenEngine::Scale(tran, 1.0f, 0.5f)->SetEase(engine::Ease::InBack)->OnComplete([weakNotice] {
        auto notice = weakNotice.lock();
        if (!engine::Alive(notice)) return;
        // Counted from the call, 0.5 s of scaling, 4.5 s of waiting and 0.5 s of fading hide the
        // notice after 5.5 s.
        TweenEngine::Fade(notice, 0.0f, 0.5f)->SetDelay(4.5f)->OnComplete([weakNotice] {
            SetShown(weakNotice.lock(), false);
        });
    });
    // Fades run on the text and not on its transform, so they need their own kill. An earlier
    // message's pending fade-out would otherwise hide this one too soon.
    TweenEngine::Instance().Kill(*mNotice);
    SetAlpha(mNotice, 0.0f);
    TweenEngine::Fade(mNotice, 1.0f, 0.5f);
}

// Turns a death into a tip with its sound and streak text. With no killer, nothing is counted and
// the text stays empty.
void UIDuel::ArenaTroopDead_UI(const TroopPtr& killer, const TroopPtr& dead) {
    dict_kill_local.clear();
    for (std::int32_t n = 1; n <= 8; ++n) dict_kill_local[n] = KillCountKey(n);
    std::string text;
    if (killer) {
        // Has to be tested before the lookup below, which inserts the killer. It is true only for
        // the first kill by any troop; another troop's first kill later on gets no text and no
        // sound.
        if (DicKill.empty()) {
            PlaySound(2001011);
            text = Local(std::string(names::kKillOne));
        }
        auto& count = DicKill[killer->id];
        if (count < INT32_MAX) ++count;
        const std::int32_t n = count;
        if (n >= 2) {
            // The sounds follow the count: a second kill plays 2001004, a third 2001005. The sum
            // is made in 64 bits and capped because the count itself may be as high as INT32_MAX.
            PlaySound(static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{2001002} + n, INT32_MAX)));
            text = std::to_string(n) + Local(KillCountKey(n));
        }
    }
    SetNewKillTip(KillTip{killer, dead, text});
}

void UIDuel::SetNewKillTip(KillTip tip) {
    // Behind a waiting tip it waits too: the count of troops left, and so the rank, follows the
    // order of the deaths.
    if (List_KillTip.size() <= 2 && !waiting && List_KillTip_Wait.empty()) {
        ShowKillTip(std::move(tip));
    } else {
        // OnPushedOut takes these out again from the front, one for each entry that leaves.
        List_KillTip_Wait.push_back(std::move(tip));
    }
}

void UIDuel::ShowKillTip(KillTip tip) {
    auto templ = ObjectOf(mKillEvent);
    if (!engine::Alive(templ)) return;
    // Set until the copy has slid in, so that deaths in the meantime queue up. A failed copy must
    // clear it again, or every later death would wait.
    waiting = true;
    auto copy = engine::GameObject::Instantiate(templ, mKillEvent->parent());
    if (!copy) {
        waiting = false;
        return;
    }
    copy->SetActive(true);
    auto tran = copy->transform();
    tran->SetLocalPosition(Vector3(-800, 0, 0));
    SetScale(tran, 1.25f);
    using ui::UIFind;
    Color killerColor = kWhite, killedColor = kWhite;
    if (tip.DeaderTroop) {
        // Brings the next spacer forward to 0.2 s from now. It moves this entry up one slot, and
        // the one 3 s later pushes it out, so a lone death is gone after roughly 3.7 s.
        time1 = 2.8f;
        auto killerName = UIFind::Get<engine::Text>(tran, "Killer/KillerName/mKillerName");
        auto killerHead = UIFind::Get<engine::Image>(tran, "Killer/mKillerHead");
        if (tip.KillerTroop) {
            SetText(killerName, tip.KillerTroop->Name());
            if (killerHead) killerHead->SetSprite(tip.KillerTroop->Avatar);
            // Colours are numbered one above the troop ids: id 0 takes colour 1. A death without a
            // killer takes colour 9.
            killerColor = ArenaColor(tip.KillerTroop->id + 1);
        } else {
            SetText(killerName, Local(std::string(names::kZoneKiller)));
            if (killerHead) killerHead->SetSprite("UI_Item_Icon_Speed");
            killerColor = ArenaColor(9);
        }
        SetText(UIFind::Get<engine::Text>(tran, "Killed/KilledName/mKilledName"), tip.DeaderTroop->Name());
        if (auto head = UIFind::Get<engine::Image>(tran, "Killed/mKilledHead")) head->SetSprite(tip.DeaderTroop->Avatar);
        killedColor = ArenaColor(tip.DeaderTroop->id + 1);
    } else if (auto group = copy->GetComponent<engine::CanvasGroup>()) {
        // The spacer is transparent but still fills a slot, which is how it pushes the others up.
        group->SetAlpha(0.0f);
    }
    for (const char* path : {"Killer/mKillerFrame", "Killer/KillerName/BG"}) {
        if (auto img = UIFind::Get<engine::Image>(tran, path)) img->SetColor(killerColor);
    }
    for (const char* path : {"Killed/mKilledFrame", "Killed/KilledName/BG"}) {
        if (auto img = UIFind::Get<engine::Image>(tran, path)) img->SetColor(killedColor);
    }
    if (auto bg = UIFind::Get<engine::Image>(tran, "mBG")) bg->SetSprite("UI_Arena_Img_Attack01");
    if (auto icon = UIFind::Get<engine::Image>(tran, "mIconKill")) icon->SetSprite("UI_Arena_Img_Attack02");
    if (auto killTip = UIFind::Get<engine::Text>(tran, "mKillTip")) {
        killTip->SetText(tip.KillTips);
        SetScale(killTip, 0.0f);
        // The row slides for 0.25 s, then waits 0.1 s and shrinks for 0.2 s, so it is at rest
        // after 0.55 s and the text pops out just after that.
        TweenEngine::Scale(killTip->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(0.65f);
    }
    auto weak = Weak();
    std::weak_ptr<engine::GameObject> weakCopy = copy;
    // The tip is moved into the callback last, after its names, pictures and text have been used
    // above.
    TweenEngine::LocalMoveX(tran, 0.0f, 0.25f)->OnComplete([weak, weakCopy, tip = std::move(tip)] {
        auto self = weak.lock();
        auto c = weakCopy.lock();
        if (engine::Alive(self) && engine::Alive(c)) self->OnKillTipArrived(c, tip);
    });
}

void UIDuel::OnKillTipArrived(const std::shared_ptr<engine::GameObject>& copy, const KillTip& tip) {
    TweenEngine::Scale(copy->transform(), 1.0f, 0.2f)->SetDelay(0.1f);
    const auto n = List_KillTip.size();
    auto weak = Weak();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& entry = List_KillTip[i];
        if (!engine::Alive(entry)) continue;
        // Older entries have lower indexes and go higher. With two in the list, entry 0 moves to
        // 300 and entry 1 to 150, while the new one stays at 0.
        const float slots = static_cast<float>(n - i);
        TweenEngine::LocalMoveY(entry->transform(), slots * kFeedSlot, 0.25f);
        // An entry two or more slots up fades out as it moves and is then removed.
        if (n - i >= 2) {
            std::weak_ptr<engine::GameObject> weakEntry = entry;
            auto group = entry->GetComponent<engine::CanvasGroup>();
            // Without a CanvasGroup a plain delay of the same length stands in, so the entry is
            // still removed. That delay has no target, hence the link that ties it to the entry.
            auto fade = group ? TweenEngine::Fade(group, 0.0f, 0.25f) : TweenEngine::DelayedCall(0.25f, nullptr);
            if (!group) fade->SetLink(*entry);
            fade->OnComplete([weak, weakEntry] {
                auto self = weak.lock();
                if (engine::Alive(self)) self->OnPushedOut(weakEntry.lock());
            });
        }
    }
    // Added only after the loop, so the newcomer is not moved along with the older entries.
    List_KillTip.push_back(copy);
    waiting = false;
    if (tip.DeaderTroop) {
        --LessTroopCount;
        SetLeftCount();
        if (tip.DeaderTroop->id == 0) {
            // The count has already dropped, so the dead troop's own place is one higher: if five
            // were left, it is now 4 and the rank is 5.
            ShowResult(LessTroopCount + 1);
        } else if (LessTroopCount == 1) {
            // One troop is left and it was not id 0 that died now. Had id 0 died earlier, the
            // result would already be set and ShowResult would ignore this call.
            ShowResult(1);
        }
    } else {
        SetLeftCount();
    }
}

// The entry may be null if its object is already gone; the queue is served all the same. It must
// not be a reference into List_KillTip, because it is used after the erase.
void UIDuel::OnPushedOut(const std::shared_ptr<engine::GameObject>& entry) {
    if (entry) {
        List_KillTip.erase(std::remove(List_KillTip.begin(), List_KillTip.end(), entry), List_KillTip.end());
        engine::EngineObject::Destroy(entry);
    }
    if (!List_KillTip_Wait.empty() && List_KillTip.size() <= 2 && !waiting) {
        KillTip next = std::move(List_KillTip_Wait.front());
        // Removed from the queue before it is shown; ShowKillTip sets waiting again, so one tip at
        // a time gets in.
        List_KillTip_Wait.erase(List_KillTip_Wait.begin());
        ShowKillTip(std::move(next));
    }
}

void UIDuel::ShowResult(std::int32_t rank) {
    auto module = CurrentArena();
    // The first result wins. Without this, deaths during the 3 s wait could start a second timer
    // with another rank.
    if (!module || module->gameState == GameState::Finish) return;
    module->gameState = GameState::Finish;
    world::CameraManager::Instance().ArenaFinish();
    app::TimeInstance::Instance().AddTimerCallback(
        3.0f,
        [rank] {
            // Closing destroys this screen: nothing of it is touched after this line.
            app::UIManager::Instance().CloseUI(kName);
            app::UIManager::Instance().ShowUIAsync(kSettlement, [rank](const std::shared_ptr<engine::GameObject>& go) {
                if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) {
                    screen->OnShow(core::BoxedValue::From<std::int32_t>(rank));
                }
                auto& guide = features::GuideInstance::Instance();
                if (guide.IsHandMove() && guide.DoNewPlayerGuide()) guide.HandMove();
            });
        },
        false, GetLifeToken());
}

// The order matters: rows for new troops first, then the power list rebuilt and sorted, and only
// then the rows updated, since SetArenaData reads rank and top power from that list.
void UIDuel::RankingStep() {
    auto module = CurrentArena();
    if (!module) return;
    auto templ = ObjectOf(mArenaData);
    if (engine::Alive(templ)) {
        for (const auto& [id, troop] : module->troops) {
            if (DicArenaData.contains(id)) continue;
            auto row = engine::GameObject::Instantiate(templ, mArenaList);
            if (!row) continue;
            row->SetActive(true);
            DicArenaData[id] = row;
            row->transform()->SetLocalPosition(Vector3(0, -kRowStep * static_cast<float>(id), 0));
            // Ranks start at 1, so the name "0" makes the first real rank count as a change and
            // move the row into place.
            row->SetName("0");
            SetArenaData(id, row, true);
        }
    }
    DicArenaPower.clear();
    for (auto it = DicArenaData.begin(); it != DicArenaData.end();) {
        auto found = module->troops.find(it->first);
        if (found == module->troops.end()) {
            if (engine::Alive(it->second)) engine::EngineObject::Destroy(it->second);
            // erase returns the next element, so the loop must not step forward as well.
            it = DicArenaData.erase(it);
            continue;
        }
        if (found->second) {
            // A troop with no widget keeps its row but gets no power entry, and SetArenaData then
            // scales the row to zero.
            if (auto widget = WidgetOf(*found->second)) DicArenaPower.emplace_back(it->first, widget->nowHP);
        }
        ++it;
    }
    // A stable sort keeps troops of equal power in the order of their rows, so ties do not swap
    // places every second.
    std::stable_sort(DicArenaPower.begin(), DicArenaPower.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [id, row] : DicArenaData) SetArenaData(id, row, false);
}

void UIDuel::SetArenaData(std::int64_t id, const std::shared_ptr<engine::GameObject>& row, bool first) {
    if (!engine::Alive(row)) return;
    auto module = CurrentArena();
    TroopPtr troop;
    if (module) {
        if (auto found = module->troops.find(id); found != module->troops.end()) troop = found->second;
    }
    auto widget = troop ? WidgetOf(*troop) : nullptr;
    const std::int64_t power = widget ? widget->nowHP : 0;
    auto tran = row->transform();
    // Hidden by scale, not destroyed: the row lives as long as the module lists the troop, and
    // comes back if its power rises above 0.
    SetScale(tran, power <= 0 ? 0.0f : 1.0f);
    auto line = ui::UIFind::Node(tran, "Line");
    auto lineName = ui::UIFind::Get<engine::Text>(tran, "Line/Name");
    if (power > 0) {
        SetText(lineName, troop->Name());
        SetText(ui::UIFind::Get<engine::Text>(tran, "Power"), std::to_string(power));
    }
    // A troop that is not in the list ranks last; with an empty list this is 0, which matches a
    // new row's name and leaves it where it is.
    std::int32_t r = static_cast<std::int32_t>(DicArenaPower.size());
    for (std::size_t k = 0; k < DicArenaPower.size(); ++k) {
        if (DicArenaPower[k].first == id) {
            r = static_cast<std::int32_t>(k + 1);
            break;
        }
    }
    // The name holds the last rank shown, so the slide starts only on a change and is not
    // restarted at each pass. Rank 1 goes to y 0, rank 3 to 35 - 105 = -70.
    if (r != NameNumber(row->GetName())) {
        row->SetName(std::to_string(r));
        Kill(tran);
        TweenEngine::LocalMoveY(tran, kRowStep - kRowStep * static_cast<float>(r), 0.35f);
    }
    if (first) {
        const Color c = ArenaColor(id + 1);
        if (auto img = line ? line->gameObject()->GetComponent<engine::Image>() : nullptr) img->SetColor(c);
        if (lineName) lineName->SetColor(c);
    }
    if (!DicArenaPower.empty() && engine::Alive(line)) {
        // The list is sorted, so its front is the strongest troop and has a full bar. With 1000 at
        // the top, a second place of 800 gets 0.8 * -200 = -160, a bar reaching 160 to the left of
        // 0.
        const double top = static_cast<double>(DicArenaPower.front().second);
        const double w = r == 1 ? -250.0 : r == 2 ? -200.0 : -150.0;
        const double share = top > 0 ? static_cast<double>(power) / top : 0.0;
        SetOffsets(line->gameObject()->GetComponent<engine::RectTransform>(), Vector2(static_cast<float>(share * w), 0),
                   Vector2(0, 30));
        const Vector3 p = line->localPosition();
        // SetOffsets leaves the anchored y at 30 times the pivot's y, so the bar is set back to
        // the row's own height; x is kept.
        line->SetLocalPosition(Vector3(p.x, 0, 0));
    }
}

void UIDuel::SkillStep() {
    auto module = CurrentArena();
    if (!module) return;
    const float fill = std::clamp(SkillProgress(*module), 0.0f, 1.0f);
    if (mSkillCircle) mSkillCircle->SetFillAmount(fill);
    if (fill == 0.0f) {
        // The glow plays once, on the change to ready, and not in every frame the skill stays
        // ready.
        if (!IsSkillCanUse) {
            if (engine::Alive(mSkillBG1)) {
                // A click leaves the glow at scale 3, so it is set back before it fades in again.
                SetScale(mSkillBG1, 1.0f);
                TweenEngine::Fade(mSkillBG1, 1.0f, 0.35f)->SetEase(engine::Ease::InBack);
            }
            IsSkillCanUse = true;
        }
        SetText(mSkillTime, std::string());
        SetShown(mSkillBtn_ready_fx, true);
    } else {
        const std::int32_t left = platform::Numeric::TruncateToInt32(module->Skill_NowCDTime);
        // Counts the second in progress: 4.2 s left shows 5 and 0.3 s shows 1, so 0 never appears
        // during a cool-down. The sum is 64-bit so that the largest int32 does not overflow.
        SetText(mSkillTime, std::to_string(std::int64_t{left} + 1));
        SetShown(mSkillBtn_ready_fx, false);
    }
}

void UIDuel::OnButtonClick_mSkillBtn() {
    auto module = CurrentArena();
    if (!IsSkillCanUse || !module || !module->TargetTroop) return;
    const auto& own = app::GameInstance::Instance().OwnPlayerTroopData();
    const auto* ownMap = own ? world::MapSide(own.get()) : nullptr;
    if (!ownMap) return;
    // The reach is measured on the ground plane: the height axis does not count.
    const Vector3 a = PositionOf(*module->TargetTroop), b = PositionOf(*ownMap);
    const double dx = static_cast<double>(a.x) - b.x, dz = static_cast<double>(a.z) - b.z;
    // The edge is inside the reach: 6 along x and 8 along z make exactly 10 and pass. Written as a
    // negation, it turns a NaN distance away too.
    if (!(std::sqrt(dx * dx + dz * dz) <= kSkillReach)) return;
    if (hooks().useSkill) {
        // The hook has to start the cool-down. If the progress is still 0 at the next SkillStep,
        // the button is ready again at once.
        hooks().useSkill(*module);
    } else {
        engine::Debug::LogWarning("UIDuel: no lightning skill is wired");
    }
    IsSkillCanUse = false;
    if (engine::Alive(mSkillBG1)) {
        // The glow fades while it grows to three times its size; SkillStep undoes both when the
        // skill is next ready.
        TweenEngine::Fade(mSkillBG1, 0.0f, 0.5f);
        TweenEngine::Scale(mSkillBG1->transform(), 3.0f, 0.5f);
    }
    ShowMessage(Local(std::string(names::kSkillUsed)));
    if (features::GuideInstance::Instance().IsHandMove()) core::EventManager::Instance().Publish(core::GuideUINewPlayerMove);
}

void UIDuel::OnButtonClick_mFireBtn() {
    auto module = CurrentArena();
    if (!module) return;
    // The fireball comes from troop 0, the same id whose death decides the rank. Once it has left
    // the module's troops the button does nothing.
    if (auto found = module->troops.find(0); found != module->troops.end() && found->second) {
        module->UseSkillFire1(*found->second);
    }
}

}  // namespace arena::screens
