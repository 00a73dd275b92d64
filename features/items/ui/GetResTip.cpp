/*
 * Turns batches of rewards into a column of animated tips with a banner, driven by delayed tweens
 * rather than a per-frame update. A batch arrives through OnTips and GetRes, which sends each
 * reward to ShowResTip or to ListWait. The tip at local height 0 runs a timer that calls Leave and
 * then RemoveTipOnce; that call moves the others up, fills free slots from ListWait, and calls
 * HideResTitle once nothing shows or waits. ListTip holds the tips that occupy slots, and each
 * tip's object name carries its slot number, so names, positions and ListTip have to change
 * together.
 */
#include "features/items/ui/GetResTip.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFind.h"

namespace features::itemsui {
namespace {

using engine::TweenEngine;

// Adds a canvas group when the object has none, so one alpha value fades a whole tip or banner
// with its children. Later calls on the same object find the group added earlier.
std::shared_ptr<engine::CanvasGroup> Group(const std::shared_ptr<engine::GameObject>& go) {
    auto g = go->GetComponent<engine::CanvasGroup>();
    return g ? g : go->AddComponent<engine::CanvasGroup>();
}

// Reads the slot back from a tip's name, counted from 1 at the top. The whole name must be a
// number: "3" gives 3, while an empty name or "3a" gives 0.
std::int32_t SlotOf(const std::shared_ptr<engine::GameObject>& tip) {
    const std::string& name = tip->GetName();
    std::int32_t slot = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), slot);
    return error == std::errc() && end == name.data() + name.size() ? slot : 0;
}

// An endless full turn about z, linked to what turns.
void Spin(const std::shared_ptr<engine::Transform>& t, float seconds) {
    if (!t) return;
    // Linear easing keeps the speed even where one turn ends and the next begins; an eased turn
    // would slow down at each restart.
    TweenEngine::Rotate(t, engine::Vector3(0.0f, 0.0f, 360.0f), seconds, engine::Tweener::RotateMode::FastBeyond360)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::Tween::LoopType::Restart);
}

}  // namespace

void GetResTip::OnStart() {
    auto root = transform();
    mGetResTipItem = ui::UIFind::Object(ui::UIFind::Node(root, "mGetResTipItem"));
    mGetResForm = ui::UIFind::Object(ui::UIFind::Node(root, "mGetResForm"));
    // Both objects serve as templates and stay inactive. What the player sees are copies, which is
    // why each copy is switched on after Instantiate.
    if (mGetResTipItem) mGetResTipItem->SetActive(false);
    if (mGetResForm) mGetResForm->SetActive(false);
    core::EventManager::Instance().Subscribe(
        core::HUDRewardTips,
        core::MyEventAction<std::shared_ptr<HUDRewardTips>>::Bind<&GetResTip::OnTips>(std::static_pointer_cast<GetResTip>(shared_from_this())));
    ShowCount_Once = 5;
    NowGetResFormType = GetResFormType::Standby;
}

void GetResTip::OnTips(std::shared_ptr<HUDRewardTips> tips) {
    if (tips) GetRes(tips->resFormType, tips->rewards);
}

void GetResTip::GetRes(GetResFormType getResForm, const std::vector<RewardPtr>& list) {
    if (getResForm != NowGetResFormType) {
        NowGetResFormType = getResForm;
        ShowResTitle(getResForm);
        // ListAll also covers tips that RemoveTipOnce has taken out of ListTip but that are still
        // fading, so they go with the rest. Entries whose tip is already gone fail to lock and are
        // skipped.
        for (const auto& weak : ListAll) {
            if (auto tip = weak.lock()) engine::EngineObject::Destroy(tip);
        }
        ListAll.clear();
        ListTip.clear();
        ListWait.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i < static_cast<std::size_t>(ShowCount_Once)) {
                ShowResTip(list[i], static_cast<std::int32_t>(i));
            } else {
                Wait(list[i]);
            }
        }
        return;
    }
    // HideResTitle sets the stored type back to Standby, so a batch of type Standby itself takes
    // this path and still needs a banner.
    if (!engine::Alive(GetResForm)) ShowResTitle(getResForm);
    // Waiting gains count as well as shown ones, so a new gain cannot take a slot ahead of older
    // ones. With 3 shown and none waiting, n is 3: of four new gains the first two take indexes 3
    // and 4 and the others go to Wait. The limit can fall below zero, as 5 - 8 = -3, hence the
    // signed comparison.
    const auto n = static_cast<std::int64_t>(ListTip.size() + ListWait.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (static_cast<std::int64_t>(i) < ShowCount_Once - n) {
            ShowResTip(list[i], static_cast<std::int32_t>(n + static_cast<std::int64_t>(i)));
        } else {
            Wait(list[i]);
        }
    }
}

void GetResTip::Wait(const RewardPtr& reward) {
    if (!reward) return;
    // A gain of a kind already waiting adds to it (rows are never changed: a new one holds the sum),
    // so a stream of the same gains waits as one tip; past the bound the oldest goes.
    for (auto& waiting : ListWait) {
        if (!waiting || waiting->Type != reward->Type || waiting->Id != reward->Id || waiting->Icon != reward->Icon ||
            waiting->Name != reward->Name || waiting->Quality != reward->Quality) {
            continue;
        }
        auto sum = std::make_shared<CommonRewardData>(*waiting);
        const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
        // The sum stops at the ends of the 64-bit range, because signed overflow is undefined. The
        // room left is tested before adding: with limit - 3 waiting and 10 more gained, limit - 3
        // is above limit - 10, so the sum becomes limit.
        sum->Count = reward->Count > 0 && waiting->Count > limit - reward->Count ? limit
                     : reward->Count < 0 && waiting->Count < std::numeric_limits<std::int64_t>::min() - reward->Count
                         ? std::numeric_limits<std::int64_t>::min()
                         : waiting->Count + reward->Count;
        waiting = std::move(sum);
        return;
    }
    // Reached only when nothing merged, so a gain of a kind already waiting never pushes another
    // one out.
    if (ListWait.size() >= kMaxWaiting) ListWait.pop_front();
    ListWait.push_back(reward);
}

void GetResTip::ShowResTitle(GetResFormType) {
    // The old banner goes before the template is checked, so a missing template leaves no banner
    // instead of an outdated one.
    if (GetResForm) engine::EngineObject::Destroy(GetResForm);
    GetResForm = nullptr;
    if (!mGetResForm) return;
    GetResForm = engine::GameObject::Instantiate(mGetResForm, transform(), false);
    GetResForm->SetActive(true);
    Group(GetResForm)->SetAlpha(1.0f);
    auto root = GetResForm->transform();
    if (auto icon = ui::UIFind::Get<engine::Image>(root, "GetResIcon")) {
        icon->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        TweenEngine::Fade(icon, 1.0f, 0.25f);
        icon->transform()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        TweenEngine::Scale(icon->transform(), 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
    }
    if (auto bg = ui::UIFind::Get<engine::Image>(root, "GetResBG")) {
        bg->SetFillAmount(0.0f);
        // The getter and setter hold the image weakly, so the running tween does not keep it
        // alive; once it is gone they read 0 and write nothing.
        std::weak_ptr<engine::Image> weakBg = bg;
        TweenEngine::To([weakBg] { auto b = weakBg.lock(); return b ? b->fillAmount() : 0.0f; },
                        [weakBg](float v) { if (auto b = weakBg.lock()) b->SetFillAmount(v); }, 1.0f, 1.5f)
            ->SetDelay(0.25f)
            ->SetLink(*bg);
    }
    if (auto title = ui::UIFind::Get<engine::Text>(root, "GetResBG/GetResTitle")) {
        title->SetText(app::TableManager::Instance().GetLocalString("ui_hud_txt_reward_01"));
    }
    if (auto star = ui::UIFind::Get<engine::Image>(root, "GetResStar")) {
        auto c = star->color();
        c.a = 0.0f;
        star->SetColor(c);
        TweenEngine::Fade(star, 1.0f, 0.25f);
        auto t = star->transform();
        t->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        TweenEngine::Scale(t, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack);
        TweenEngine::LocalMoveX(t, 160.0f, 1.5f)->SetDelay(0.25f);
        TweenEngine::Rotate(t, engine::Vector3(0.0f, 0.0f, 360.0f), 1.5f, engine::Tweener::RotateMode::FastBeyond360)->SetEase(engine::Ease::Linear);
        // The star's tweens overlap: it fades in by 0.25 s, travels from 0.25 s to 1.75 s, and
        // fades out between 0.75 s and 1.2 s, so it vanishes while still moving.
        TweenEngine::Fade(star, 0.0f, 0.45f)->SetDelay(0.75f);
    }
}

void GetResTip::ShowResTip(const RewardPtr& reward, std::int32_t index) {
    // Without a template or a reward no tip is made and ListTip does not grow, so the slot stays
    // free.
    if (!mGetResTipItem || !reward) return;
    auto tip = engine::GameObject::Instantiate(mGetResTipItem, transform(), false);
    tip->SetActive(true);
    auto group = Group(tip);
    group->SetAlpha(0.0f);
    auto root = tip->transform();
    // Index counts from 0 and the name from 1: index 2 sits at y = -120 and is named "3".
    // RemoveTipOnce relies on this pairing. Zero scale and zero alpha keep the tip unseen until
    // its entrance.
    root->SetLocalPosition(engine::Vector3(0.0f, -empty * static_cast<float>(index), 0.0f));
    root->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    auto bgLight = ui::UIFind::Node(root, "IconBG/BGLight");
    auto iconLight = ui::UIFind::Node(root, "IconLight");
    // Both lights start at zero scale, and only a tip of quality 5 or more grows them at its
    // entrance.
    if (bgLight) bgLight->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    if (iconLight) iconLight->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    auto icon = ui::UIFind::Get<engine::Image>(root, "IconBG/Mask/mGetResTipIcon");
    if (icon) icon->SetSprite(reward->Icon);
    if (auto bg = ui::UIFind::Get<engine::Image>(root, "IconBG/Mask/mGetResTipBG")) bg->SetSprite(ItemInstance::GetItemBG(reward->Quality, 1));
    if (auto name = ui::UIFind::Get<engine::Text>(root, "mGetResTipTitle")) name->SetText(reward->Name);
    if (auto count = ui::UIFind::Get<engine::Text>(root, "mGetResTipTitle/mGetResTipNumber")) count->SetText(std::to_string(reward->Count));
    const bool bright = reward->Quality >= 5;
    if (bright) ItemInstance::Instance().AddSweepLight(icon, 5, false, true);
    tip->SetName(std::to_string(index + 1));
    ListTip.push_back(tip);
    ListAll.push_back(tip);

    std::weak_ptr<GetResTip> weakSelf = std::static_pointer_cast<GetResTip>(shared_from_this());
    std::weak_ptr<engine::GameObject> weakTip = tip;
    // Entrances are staggered from the top down: index 0 waits 0.05 s and index 4 waits 0.65 s.
    const float delay = 0.15f * static_cast<float>(index + 1) - 0.1f;
    // Linked to the tip: a tip destroyed before its entrance runs none of it.
    TweenEngine::DelayedCall(delay, [weakSelf, weakTip, bright, bgLight, iconLight] {
        auto self = weakSelf.lock();
        auto t = weakTip.lock();
        if (!self || !t || !t->IsAlive()) return;
        auto tr = t->transform();
        tr->SetLocalScale(engine::Vector3(1.5f, 1.5f, 1.5f));
        TweenEngine::Scale(tr, 1.0f, 0.15f);
        if (bright) {
            if (bgLight) {
                TweenEngine::Scale(bgLight, 1.0f, 0.15f)->SetEase(engine::Ease::OutBack);
                Spin(bgLight, 8.0f);
            }
            if (iconLight) {
                // The icon light is a short flash: it grows from 0.1 s to 0.25 s after the
                // entrance and has faded out by 0.7 s. The background light stays for as long as
                // the tip does.
                TweenEngine::Scale(iconLight, 1.0f, 0.15f)->SetDelay(0.1f);
                Spin(iconLight, 5.0f);
                if (auto img = iconLight->gameObject()->GetComponent<engine::Image>()) TweenEngine::Fade(img, 0.0f, 0.2f)->SetDelay(0.5f);
            }
        }
        TweenEngine::Fade(Group(t), 1.0f, 0.1f);
        if (auto light = ui::UIFind::Get<engine::Image>(tr, "Light")) {
            light->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
            TweenEngine::Fade(light, 1.0f, 0.2f);
            TweenEngine::Fade(light, 0.0f, 0.45f)->SetDelay(0.35f);
        }
        // Only the top tip starts the timer here. The exact comparison holds because index 0 gives
        // -60 * 0, a negative zero that equals 0. Lower tips get their timer in RemoveTipOnce when
        // they reach the top.
        if (tr->localPosition().y == 0.0f) {
            TweenEngine::DelayedCall(3.0f, [weakSelf, weakTip] {
                auto s = weakSelf.lock();
                auto tt = weakTip.lock();
                if (s && s->IsAlive() && tt && tt->IsAlive()) s->Leave(tt);
            })->SetLink(*t);
        }
    })->SetLink(*tip);
}

// Starts the fade and gives up the slot 0.05 s later, so the other tips begin to move while this
// one is still fading.
void GetResTip::Leave(const std::shared_ptr<engine::GameObject>& tip) {
    TweenEngine::Fade(Group(tip), 0.0f, 0.25f);
    std::weak_ptr<GetResTip> weakSelf = std::static_pointer_cast<GetResTip>(shared_from_this());
    std::weak_ptr<engine::GameObject> weakTip = tip;
    TweenEngine::DelayedCall(0.05f, [weakSelf, weakTip] {
        auto s = weakSelf.lock();
        auto t = weakTip.lock();
        if (s && s->IsAlive() && t && t->IsAlive()) s->RemoveTipOnce(t);
    })->SetLink(*tip);
}

void GetResTip::RemoveTipOnce(const std::shared_ptr<engine::GameObject>& remove) {
    ListTip.erase(std::remove(ListTip.begin(), ListTip.end(), remove), ListTip.end());
    std::weak_ptr<engine::GameObject> gone = remove;
    // About 0.2 s of the fade from Leave is left at this point, so destroying the tip waits 0.5 s.
    // This call is linked to the component, not to the tip.
    TweenEngine::DelayedCall(0.5f, [gone] {
        if (auto g = gone.lock()) engine::EngineObject::Destroy(g);
    })->SetLink(*this);
    if (ListTip.empty() && ListWait.empty()) {
        HideResTitle();
    } else {
        std::weak_ptr<GetResTip> weakSelf = std::static_pointer_cast<GetResTip>(shared_from_this());
        for (const auto& tip : ListTip) {
            // Each remaining tip moves up one slot: the tip named "2" becomes "1" and slides to y
            // = -60 * (1 - 1) = 0, and "3" becomes "2" and slides to -60.
            const std::int32_t slot = SlotOf(tip) - 1;
            tip->SetName(std::to_string(slot));
            std::weak_ptr<engine::GameObject> weakTip = tip;
            TweenEngine::LocalMoveY(tip->transform(), -empty * static_cast<float>(slot - 1), 0.25f)->OnComplete([weakSelf, weakTip, slot] {
                auto s = weakSelf.lock();
                auto t = weakTip.lock();
                // Only the tip that has arrived in slot 1 goes on to schedule its own leave, so
                // tips go one at a time. From one removal to the next it takes 0.25 s to move, 0.6
                // s to wait and 0.05 s in Leave, about 0.9 s.
                if (!s || !s->IsAlive() || !t || !t->IsAlive() || slot != 1) return;
                if (auto light = ui::UIFind::Get<engine::Image>(t->transform(), "Light")) TweenEngine::Fade(light, 0.0f, 0.35f)->SetDelay(0.25f);
                TweenEngine::DelayedCall(0.6f, [weakSelf, weakTip] {
                    auto s2 = weakSelf.lock();
                    auto t2 = weakTip.lock();
                    if (s2 && s2->IsAlive() && t2 && t2->IsAlive()) s2->Leave(t2);
                })->SetLink(*t);
            });
        }
    }
    // Runs after the renumbering, so ListTip's size is the first free index: with four tips left
    // the next reward gets index 4 and the name "5". If no tip is left, it starts at index 0 and
    // gets the 3 s timer.
    while (static_cast<std::int32_t>(ListTip.size()) < ShowCount_Once && !ListWait.empty()) {
        auto next = ListWait.front();
        ListWait.pop_front();
        ShowResTip(next, static_cast<std::int32_t>(ListTip.size()));
    }
}

void GetResTip::HideResTitle() {
    if (!engine::Alive(GetResForm)) return;
    std::weak_ptr<GetResTip> weakSelf = std::static_pointer_cast<GetResTip>(shared_from_this());
    std::weak_ptr<engine::GameObject> banner = GetResForm;
    // Linked to this banner: a newer banner is never destroyed by an old fade's end.
    TweenEngine::Fade(Group(GetResForm), 0.0f, 0.25f)->OnComplete([weakSelf, banner] {
        auto s = weakSelf.lock();
        auto b = banner.lock();
        if (!s || !b || s->GetResForm != b) return;
        engine::EngineObject::Destroy(b);
        s->GetResForm = nullptr;
        // Back to Standby, so the next batch of any other type counts as a new source and builds a
        // fresh banner.
        s->NowGetResFormType = GetResFormType::Standby;
    });
}

void GetResTip::OnDestroy() { core::EventManager::Instance().RemoveAllSubscribe(core::HUDRewardTips); }

}  // namespace features::itemsui
