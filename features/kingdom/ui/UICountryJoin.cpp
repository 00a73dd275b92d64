/*
 * Plays the celebration for joining a kingdom as a chain of tweens that ends in the hero pop-up.
 * OnStart sets the starting pose and launches the icon; the end of one stage then starts the next
 * through Then, from Phase2 up to ShowKingdomHero. Separately, OnShow listens for a reward pop-up
 * being closed, and GetRewardClose answers by shutting the screen and handing over to the
 * world-map flight. The stages hold the screen weakly, so the chain stops if the screen is
 * destroyed midway.
 */
#include "features/kingdom/ui/UICountryJoin.h"

#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/city/CityInstance.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiParts.h"
#include "platform/engine/Debug.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/runtime/DroppedOnReset.h"
#include "protocol/city.pb.h"
#include "tables/city/Kingdom.pb.h"

namespace features::kingdom {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using engine::Vector3;

// Kept outside the screen object, so the hook can be filled before a screen exists and outlives
// each one.
struct Hooks {
    UICountryJoin::FlyingHook flying;
};

// Turns an Image or Text pointer into its Graphic base, the type the colour fades here are called
// with; CanvasGroup fades go without it.
std::shared_ptr<engine::Graphic> G(const std::shared_ptr<engine::Graphic>& g) { return g; }

// Runs `step` on the screen when the tween completes, while the screen lives.
template <class Step>
void Then(const std::shared_ptr<engine::Tween>& tween, const std::weak_ptr<UICountryJoin>& weak, Step step) {
    // The callback captures a weak pointer: a strong one would let a running tween keep a closed
    // screen alive.
    tween->OnComplete([weak, step] {
        if (auto s = weak.lock(); s && engine::Alive(s)) step(*s);
    });
}

}  // namespace

// Returns a reference, so assigning to the result installs the hook.
UICountryJoin::FlyingHook& UICountryJoin::flyingHook() {
    return platform::DroppedOnReset<Hooks>::Instance("features.kingdom.UICountryJoin.hooks").flying;
}

void UICountryJoin::OnStart() {
    if (mDes2) return;  // the opening runs once per screen object
    auto root = transform();
    mBG = parts::Get<engine::Image>(root, "Root/mBG");
    mWhite = parts::Get<engine::Image>(root, "Root/mWhite");
    mIcon = parts::Get<engine::Image>(root, "Root/mIcon");
    mDes1 = parts::Get<engine::Text>(root, "Root/mDes1");
    mDes2 = parts::Get<engine::Text>(root, "Root/mDes2");
    if (!mBG || !mWhite || !mIcon || !mDes1 || !mDes2) {
        engine::Debug::LogError("UICountryJoin: the screen lacks an element");
        return;
    }
    mBG->SetColor(engine::Color(1, 1, 1, 0));
    mWhite->SetColor(engine::Color(1, 1, 1, 0));
    TweenEngine::Fade(G(mBG), 1.0f, 0.5f);
    // Tweens of zero length serve as setters here: both texts start transparent and at scale 0,
    // ready to burst in during Phase2.
    for (const auto& t : {mDes1, mDes2}) {
        TweenEngine::Fade(G(t), 0.0f, 0.0f);
        t->transform()->SetLocalScale(Vector3(0, 0, 0));
    }
    TweenEngine::LocalMoveY(mIcon->transform(), 0.0f, 0.0f);
    mIcon->transform()->SetLocalScale(Vector3(0, 0, 0));
    std::weak_ptr<UICountryJoin> weak = std::static_pointer_cast<UICountryJoin>(shared_from_this());
    // The icon waits 0.35 s and grows for 0.35 s, so Phase2 starts 0.7 s after the opening.
    Then(TweenEngine::Scale(mIcon->transform(), 1.75f, 0.35f)->SetDelay(0.35f)->SetEase(engine::Ease::InCubic), weak,
         [](UICountryJoin& s) { s.Phase2(); });
}

// Delays in this method count from its own start. The icon rises and shrinks from 0.2 to 0.35 s,
// and the white flash begins at 0.35 s, just as the icon lands.
void UICountryJoin::Phase2() {
    TweenEngine::LocalMoveY(mIcon->transform(), 180.0f, 0.15f)->SetDelay(0.2f);
    TweenEngine::Scale(mIcon->transform(), 1.0f, 0.15f)->SetDelay(0.2f)->SetEase(engine::Ease::OutBack);
    std::weak_ptr<engine::Image> white = mWhite;
    TweenEngine::Fade(G(mWhite), 1.0f, 0.1f)->SetDelay(0.35f)->OnComplete([white] {
        if (auto w = white.lock(); w && engine::Alive(w)) TweenEngine::Fade(G(w), 0.0f, 0.35f);
    });
    auto& store = KingdomInstance::Instance();
    const auto& info = store.PlayerKingdomInfo;
    // The player who is the kingdom's king gets the "created" text, others the "joined" one.
    // Missing kingdom info counts as not king.
    const bool king = info && info->kingid() == app::GameInstance::Instance().mPID;
    parts::SetText(mDes1, app::TableManager::Instance().GetLocalString(king ? kCreated : "ui_empire_select_txt_01"));
    if (info && app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(info->id())) {
        parts::SetText(mDes2, store.GetKingdomName(info->id()));
    }
    TweenEngine::Fade(G(mDes1), 1.0f, 0.25f)->SetDelay(0.4f);
    // The two scale tweens share one transform and must not overlap: growth to 3 runs from 0.3 to
    // 0.4 s, the shrink to 1 from 0.4 to 0.55 s. The text is transparent until 0.4 s, so only the
    // shrink is seen.
    TweenEngine::Scale(mDes1->transform(), 3.0f, 0.1f)->SetDelay(0.3f);
    TweenEngine::Scale(mDes1->transform(), 1.0f, 0.15f)->SetDelay(0.4f);
    TweenEngine::Fade(G(mDes2), 1.0f, 0.25f)->SetDelay(0.65f);
    std::weak_ptr<UICountryJoin> weak = std::static_pointer_cast<UICountryJoin>(shared_from_this());
    // The name grows while still transparent (0.5 to 0.6 s) and starts fading in at 0.65 s. Its
    // growth ends last in the chain, which puts Phase3 at 0.7 + 0.6 = 1.3 s.
    Then(TweenEngine::Scale(mDes2->transform(), 2.0f, 0.1f)->SetDelay(0.5f), weak, [](UICountryJoin& s) { s.Phase3(); });
}

void UICountryJoin::Phase3() {
    std::weak_ptr<UICountryJoin> weak = std::static_pointer_cast<UICountryJoin>(shared_from_this());
    Then(TweenEngine::Scale(mDes2->transform(), 1.0f, 0.15f)->SetDelay(0.15f), weak, [](UICountryJoin& s) { s.Phase4(); });
}

void UICountryJoin::Phase4() {
    TweenEngine::Fade(G(mIcon), 0.0f, 0.35f)->SetDelay(1.0f);
    TweenEngine::Fade(G(mDes1), 0.0f, 0.5f)->SetDelay(1.0f);
    TweenEngine::Fade(G(mBG), 0.0f, 0.5f)->SetDelay(1.0f);
    auto group = mDes2->gameObject()->GetComponent<engine::CanvasGroup>();
    // The name fades through a CanvasGroup, added on first use if its object has none.
    if (!group) group = mDes2->gameObject()->AddComponent<engine::CanvasGroup>();
    TweenEngine::Fade(group, 0.0f, 0.5f)->SetDelay(1.0f);
    std::weak_ptr<UICountryJoin> weak = std::static_pointer_cast<UICountryJoin>(shared_from_this());
    // The scale is already 1 after Phase3, so this tween changes nothing visible and acts as a
    // 0.35 s timer. The hero is shown at 1.6 + 0.35 = 1.95 s, while the fades above start only at
    // 2.6 s.
    Then(TweenEngine::Scale(mDes2->transform(), 1.0f, 0.35f), weak, [](UICountryJoin& s) { s.ShowKingdomHero(); });
}

void UICountryJoin::ShowKingdomHero() {
    const auto& info = KingdomInstance::Instance().PlayerKingdomInfo;
    const auto* row = info ? app::TableRows::Find<ExcelToProtobuf::Table_Kingdom>(info->id()) : nullptr;
    if (!row) return;
    // The reward message is built locally from the table row just to feed the pop-up; no request
    // is sent from here.
    auto gacha = std::make_shared<msg::city::TavernGachaInfo>();
    gacha->mutable_heroinfo()->set_cfgid(row->hero());
    RewardInstance::Instance().ShowReward(RewardInstance::RewardList{gacha});
}

void UICountryJoin::OnShow(const core::BoxedValue&) {
    core::EventManager::Instance().Subscribe(
        core::GetRewardClose, Action::Bind<&UICountryJoin::GetRewardClose>(std::static_pointer_cast<UICountryJoin>(shared_from_this())));
}

void UICountryJoin::GetRewardClose() {
    app::UIManager::Instance().CloseUI(kName);
    auto& bus = core::EventManager::Instance();
    // The mask goes up before the hook is called, because a started flight lifts it when done.
    // Raised afterwards, it could cover the HUD with nothing left to remove it.
    bus.Publish(core::AllMask_Open);
    const auto& fly = flyingHook();
    const bool started = fly && fly(true, CityInstance::Instance().ReviveCityID);
    // No flight means nothing would lift the mask, and the HUD would stay locked.
    if (!started) bus.Publish(core::AllMask_Close);
}

// The action is bound anew from the same method and object as in OnShow; both must stay identical
// for the subscription to be found. OnDestroy calls this too, so it can run more than once.
void UICountryJoin::OnHide() {
    core::EventManager::Instance().Unsubscribe(
        core::GetRewardClose, Action::Bind<&UICountryJoin::GetRewardClose>(std::static_pointer_cast<UICountryJoin>(shared_from_this())));
}

}  // namespace features::kingdom
