/*
 * Plays the clan experience tip as a timed chain of tweens on a copy cloned from the hidden mType2
 * panel. A gain enters through OnGain, waits in the buffer_ fields while StartWaiting polls
 * CheckMain, and ShowExp then clones the panel and hands over to BarMode or LevelUpMode. The
 * widget members are rebound by Find to the newest copy, so the delayed steps capture their own
 * pointers instead of reading the members later. Non-zero buffers are what marks a tip as waiting,
 * so they are filled before the routine starts and cleared before the tip plays.
 */
#include "features/profile/ClanLevelTip.h"

#include <array>
#include <utility>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/util/ColorInstance.h"
#include "app/util/CompositeFormat.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/profile/UIClanInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tables/city/Player_level.pb.h"
#include "ui/UIFind.h"
#include "ui/UIMain.h"
#include "platform/runtime/Saturating.h"

namespace features::profile {
namespace {

using engine::TweenEngine;
using engine::Vector3;
using GainAction = core::MyEventAction<std::int32_t, std::int32_t, std::int64_t, std::int64_t>;

// Final opacities that LevelUpMode fades mBg and the two arrows to, about 0.74 and 0.77.
constexpr float kFadeBg = 188.0f / 255.0f;
constexpr float kFadeArrow = 197.0f / 255.0f;

// Experience total stored in the level's row; BarMode subtracts it to get progress inside the
// level. A level without a row counts from 0.
std::int64_t LevelExp(std::int32_t level) {
    const auto* row = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Player_level>().Find(level);
    return row == nullptr ? 0 : row->exp();
}

// Adds the CanvasGroup when the object has none, so the result is null only for a null object.
std::shared_ptr<engine::CanvasGroup> Group(const std::shared_ptr<engine::GameObject>& go) {
    if (!go) return nullptr;
    auto g = go->GetComponent<engine::CanvasGroup>();
    return g ? g : go->AddComponent<engine::CanvasGroup>();
}

template <class C>
std::shared_ptr<engine::GameObject> ObjectOf(const std::shared_ptr<C>& c) {
    return c ? c->gameObject() : nullptr;
}

// Changes the opacity alone and keeps the colour; a null graphic is skipped.
void Alpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    auto c = g->color();
    c.a = a;
    g->SetColor(c);
}

// The slider's value through a tween linked to the slider.
void SlideTo(const std::shared_ptr<engine::Slider>& s, float to, float duration, float delay) {
    if (!s) return;
    TweenEngine::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration)->SetDelay(delay)->SetLink(*s);
}

// A step of the timeline, dropped with the copy.
void At(const std::shared_ptr<engine::GameObject>& copy, float t, std::function<void()> step) {
    if (!copy) return;
    TweenEngine::DelayedCall(t, std::move(step))->SetLink(*copy);
}

}  // namespace

// Points every widget member at the parts under the given panel. OnStart calls it for the
// template, ShowExp again for each copy, so the paths must match the prefab's hierarchy.
void ClanLevelTip::Find(const std::shared_ptr<engine::GameObject>& panel) {
    auto root = panel ? panel->transform() : nullptr;
    mClanLevelGa = ui::UIFind::Get<engine::RectTransform>(root, "mClanLevelGa");
    mClanLevelTitle = ui::UIFind::Get<engine::Text>(root, "mClanLevelGa/mClanLevelTitle");
    mClanLevel = ui::UIFind::Get<engine::Text>(root, "mClanLevelGa/mClanLevel");
    mClanLevelNew = ui::UIFind::Get<engine::Text>(root, "mClanLevelGa/mClanLevelNew");
    mLight1 = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mLight1");
    mLight2 = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mLight2");
    mLight3 = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mLight3");
    mPoint = ui::UIFind::Get<engine::RectTransform>(root, "mClanLevelGa/mPoint");
    mBg = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mPoint/mBg");
    mArrow1 = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mPoint/mArrow1");
    mArrow2 = ui::UIFind::Get<engine::Image>(root, "mClanLevelGa/mPoint/mArrow2");
    mClanExpNowSlider = ui::UIFind::Get<engine::Slider>(root, "mClanExpNowSlider");
    mText_ClanExpNow = ui::UIFind::Get<engine::Text>(root, "mClanExpNowSlider/mText_ClanExpNow");
    mText_ClanExpAdd = ui::UIFind::Get<engine::Text>(root, "mClanExpNowSlider/mText_ClanExpAdd");
    mClanExpAddSlider = ui::UIFind::Get<engine::Slider>(root, "mClanExpNowSlider/mClanExpAddSlider");
    mImg_ExpAdd = ui::UIFind::Get<engine::Image>(root, "mClanExpNowSlider/mClanExpAddSlider/mImg_ExpAdd");
}

void ClanLevelTip::OnStart() {
    mType2 = ui::UIFind::Object(ui::UIFind::Node(transform(), "mType2"));
    Find(mType2);
    // The template stays hidden from here on; only its copies are switched on.
    if (mType2) mType2->SetActive(false);
    // A second OnStart without an OnHide between them must not subscribe twice, or one gain would
    // be handled twice.
    if (!subscribed_) {
        auto self = std::static_pointer_cast<ClanLevelTip>(shared_from_this());
        core::EventManager::Instance().Subscribe(core::GetClanExpTip, GainAction::Bind<&ClanLevelTip::OnGain>(self));
        subscribed_ = true;
    }
    // The full bar size is read once from the template, because BarMode collapses the copy's width
    // to 0 and needs a target to open it to.
    auto bar = mClanExpNowSlider ? mClanExpNowSlider->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    size = bar ? bar->sizeDelta() : engine::Vector2();
}

void ClanLevelTip::OnHide() {
    core::EventManager::Instance().RemoveAllSubscribe(core::GetClanExpTip);
    // Lets a later OnStart subscribe again.
    subscribed_ = false;
}

// True when the HUD is alive and its root holds fewer than three children: with two the tip may
// play, with a third it keeps waiting.
bool ClanLevelTip::CheckMain() const {
    auto hud = ui::UIMain::Instance();
    if (!hud || !engine::Alive(hud->gameObject())) return false;
    const auto& root = app::UIManager::Instance().HUDRoot();
    return root && root->transform()->childCount() < 3;
}

void ClanLevelTip::OnGain(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new) {
    // A gain that changes nothing is dropped. Whatever passes has two differing values, so at
    // least one of the four is non-zero and Waiting() turns true once they are stored.
    if (level_old == level_new && exp_old == exp_new) return;
    // A running wait takes the new values from the buffers, so no second routine is started.
    if (Waiting()) {
        buffer_level_old = level_old;
        buffer_level_new = level_new;
        buffer_exp_old = exp_old;
        buffer_exp_new = exp_new;
        return;
    }
    // Drops the gain while the tip root is inactive, which is also how the switch-off in ShowExp
    // keeps later gains out.
    if (!gameObject()->activeInHierarchy()) return;
    StartWaiting(level_old, level_new, exp_old, exp_new);
}

void ClanLevelTip::StartWaiting(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new) {
    buffer_level_old = level_old;
    buffer_level_new = level_new;
    buffer_exp_old = exp_old;
    buffer_exp_new = exp_new;
    // The routine's lambda captures nothing and takes its values as parameters: parameters are
    // copied into the coroutine frame, while captures would live in the temporary lambda, which is
    // gone after the first suspension.
    std::weak_ptr<ClanLevelTip> weak = std::static_pointer_cast<ClanLevelTip>(shared_from_this());
    // The routine belongs to this object: it stops when the tip root goes.
    StartRoutine([](std::weak_ptr<ClanLevelTip> weak, std::int32_t lo, std::int64_t eo) -> engine::Routine {
        for (;;) {
            co_await engine::Wait::SecondsRealtime(0.1f);
            // The strong pointer lasts for one pass only, so the routine does not keep the tip
            // alive while it sleeps.
            auto tip = weak.lock();
            if (!tip) co_return;
            // A gain that came meanwhile joins this tip: its new values are the latest.
            const std::int32_t ln = tip->buffer_level_new;
            const std::int64_t en = tip->buffer_exp_new;
            if (tip->CheckMain()) {
                // Ends the waiting state before the tip plays; a gain arriving from now on starts
                // a wait of its own. The new values were read into locals above, so clearing loses
                // nothing.
                tip->buffer_level_old = tip->buffer_level_new = 0;
                tip->buffer_exp_old = tip->buffer_exp_new = 0;
                tip->ShowExp(lo, ln, eo, en);
                co_return;
            }
            // Puts this tip's starting values back over those a later gain wrote. With gains 100
            // to 150 and then 150 to 180 during one wait, the tip shows 100 to 180.
            tip->buffer_level_old = lo;
            tip->buffer_exp_old = eo;
        }
    }(weak, level_old, exp_old));
}

void ClanLevelTip::ShowExp(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new) {
    const std::int32_t top = app::PlayerInfoInstance::Instance().GetFamilyMaxLevel();
    // Only the old level is tested: with a top of 30, a rise from 29 to 30 still plays, while a
    // gain that starts at 30 deactivates the root.
    if (level_old >= top) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Alive(ga)) {
        // The group's fades are not linked to the copy, so they are killed by hand before the copy
        // is destroyed.
        if (auto g = ga->GetComponent<engine::CanvasGroup>()) TweenEngine::Instance().Kill(*g);
        engine::EngineObject::Destroy(ga);
    }
    // Without a living template no tip is shown, and ga must not keep pointing at the destroyed
    // copy.
    ga = nullptr;
    if (!engine::Alive(mType2)) return;
    ga = engine::GameObject::Instantiate(mType2, transform(), true);
    ga->SetActive(true);
    // From here the members mean the new copy's widgets; before this call they still point at the
    // template or the previous copy.
    Find(ga);
    if (auto bar = ObjectOf(mClanExpNowSlider)) bar->SetActive(true);
    // Hidden by scale for both modes. BarMode leaves them at zero, LevelUpMode scales them up
    // again.
    for (const auto& t : {ObjectOf(mClanLevelNew), ObjectOf(mLight1), ObjectOf(mLight2), ObjectOf(mLight3)}) {
        if (t) t->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    }
    // A fall in level also takes the bar, since only a real rise has a new number to present.
    if (level_new <= level_old) {
        BarMode(level_old, level_new, exp_old, exp_new);
    } else {
        LevelUpMode(level_old, level_new);
    }
}

void ClanLevelTip::BarMode(std::int32_t level_old, std::int32_t level_new, std::int64_t exp_old, std::int64_t exp_new) {
    auto& player = app::PlayerInfoInstance::Instance();
    auto& tables = app::TableManager::Instance();
    auto copy = ga;
    if (mClanLevelTitle) {
        mClanLevelTitle->SetText(tables.GetLocalString("ui_clan_bar_level_txt_01"));
        Alpha(mClanLevelTitle, 1.0f);
    }
    if (mClanLevel) {
        mClanLevel->SetText(std::to_string(level_old));
        mClanLevel->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        mClanLevel->transform()->SetLocalPosition(Vector3(0.0f, -74.0f, 0.0f));
    }
    // Progress inside the old level: with a row value of 1000 and exp_old 1150 this is 150, shown
    // as "150/400" when the level needs 400. The subtraction saturates instead of overflowing.
    const std::int64_t now = platform::SatSub<std::int64_t>(exp_old, LevelExp(level_old));
    const std::int64_t need = player.GetFamilyExpNeed(level_old);
    if (mText_ClanExpNow) {
        mText_ClanExpNow->SetText(app::CompositeFormat::Format("{0}/{1}", {std::to_string(now), std::to_string(need)}));
        mText_ClanExpNow->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        Alpha(mText_ClanExpNow, 0.0f);
    }
    if (mText_ClanExpAdd) {
        // The whole difference is shown, so gains joined during the wait appear as one sum: 100 to
        // 180 gives "+80".
        mText_ClanExpAdd->SetText(tables.GetLocalString("ui_clan_bar_level_txt_02") + " +" + std::to_string(platform::SatSub(exp_new, exp_old)));
        mText_ClanExpAdd->transform()->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        Alpha(mText_ClanExpAdd, 0.0f);
    }
    if (mImg_ExpAdd) {
        mImg_ExpAdd->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        // Endless pulse between white and half grey, 0.35 s each way.
        TweenEngine::ColorTo(mImg_ExpAdd, engine::Color(0.5f, 0.5f, 0.5f, 1.0f), 0.35f)
            ->SetEase(engine::Ease::InOutQuad)
            ->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    }
    // The added part starts empty while the main bar starts at the old progress; both run to the
    // same value in step B.
    if (mClanExpAddSlider) mClanExpAddSlider->SetValue(0.0f);
    if (mClanExpNowSlider) mClanExpNowSlider->SetValue(UIClanInfo::BarValue(now, need));
    auto barGo = ObjectOf(mClanExpNowSlider);
    auto barGroup = Group(barGo);
    auto barRect = barGo ? barGo->GetComponent<engine::RectTransform>() : nullptr;
    if (barGroup) barGroup->SetAlpha(0.0f);
    // Only the width collapses; the height keeps the template's value so that the bar opens
    // sideways.
    if (barRect) barRect->SetSizeDelta(engine::Vector2(0.0f, size.y));
    if (mClanLevelGa) {
        mClanLevelGa->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
        mClanLevelGa->transform()->SetLocalPosition(Vector3(0.0f, 91.0f, 0.0f));
    }
    auto copyGroup = Group(copy);
    copyGroup->SetAlpha(0.0f);

    TweenEngine::Fade(copyGroup, 1.0f, 0.5f);
    if (mClanLevelGa) TweenEngine::Scale(mClanLevelGa->transform(), 0.2f, 0.5f)->SetEase(engine::Ease::InCubic);
    // Locals for the steps below: a later tip rebinds the members to another copy, and the steps
    // must keep acting on this one.
    const engine::Vector2 full = size;
    auto nowText = mText_ClanExpNow;
    auto addText = mText_ClanExpAdd;
    auto addSlider = mClanExpAddSlider;
    auto bar = mClanExpNowSlider;
    auto img1 = copy ? Group(ui::UIFind::Object(ui::UIFind::Node(copy->transform(), "mClanExpNowSlider/Img1"))) : nullptr;
    auto img2 = copy ? Group(ui::UIFind::Object(ui::UIFind::Node(copy->transform(), "mClanExpNowSlider/Img2"))) : nullptr;
    // Runs from 0.1 to 0.75 s, so the bar is fully open just as step A reveals its contents.
    if (barRect) TweenEngine::SizeDelta(barRect, full, 0.65f)->SetDelay(0.1f)->SetLink(*barRect);
    // Step A.
    At(copy, 0.75f, [barGroup, nowText, addText] {
        if (barGroup) TweenEngine::Fade(barGroup, 1.0f, 0.25f);
        if (nowText) TweenEngine::Fade(nowText, 1.0f, 0.25f)->SetDelay(0.1f);
        if (addText) {
            // Stops any scale tween still on the text before resetting it to zero, so that only
            // the new pop-in drives the scale.
            TweenEngine::Instance().Kill(*addText->transform());
            addText->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
            TweenEngine::Fade(addText, 1.0f, 0.25f)->SetDelay(0.25f);
            TweenEngine::Scale(addText->transform(), 1.0f, 0.5f)->SetDelay(0.25f)->SetEase(engine::Ease::OutBack);
        }
    });
    // Step B: the bar moves to the new experience, measured within the new level.
    const std::int64_t needNew = player.GetFamilyExpNeed(level_new);
    const std::int64_t nowNew = platform::SatSub<std::int64_t>(exp_new, LevelExp(level_new));
    const float v = UIClanInfo::BarValue(nowNew, needNew);
    // The added slider arrives at 1.85 s; the main bar follows from 2.25 to 3.0 s. The number
    // swells from 2.5 to 2.525 s, just in time for the next step to replace it.
    At(copy, 1.5f, [addSlider, bar, nowText, v] {
        SlideTo(addSlider, v, 0.35f, 0.0f);
        SlideTo(bar, v, 0.75f, 0.75f);
        if (nowText) TweenEngine::Scale(nowText->transform(), 1.25f, 0.025f)->SetDelay(1.0f);
    });
    // Steps C and D.
    At(copy, 2.525f, [nowText, nowNew, needNew] {
        if (!nowText) return;
        nowText->SetText(app::CompositeFormat::Format("{0}/{1}", {std::to_string(nowNew), std::to_string(needNew)}));
        TweenEngine::Scale(nowText->transform(), 1.0f, 0.25f)->SetDelay(0.05f);
    });
    // Everything here ends by 5.925 s, before the panel's own fade starts at 6.0 s.
    At(copy, 5.325f, [barRect, barGroup, img1, img2, full] {
        if (barRect) TweenEngine::SizeDelta(barRect, engine::Vector2(0.0f, full.y), 0.45f)->SetLink(*barRect);
        if (barGroup) TweenEngine::Fade(barGroup, 0.0f, 0.45f);
        if (img1) TweenEngine::Fade(img1, 0.0f, 0.25f)->SetDelay(0.35f);
        if (img2) TweenEngine::Fade(img2, 0.0f, 0.25f)->SetDelay(0.35f);
    });
    // Held weakly so that the pending fade does not keep a replaced copy alive; the callback
    // destroys the copy only if it still exists.
    std::weak_ptr<engine::GameObject> weakCopy = copy;
    TweenEngine::Fade(copyGroup, 0.0f, 0.5f)->SetDelay(6.0f)->OnComplete([weakCopy] {
        if (auto c = weakCopy.lock()) engine::EngineObject::Destroy(c);
    });
}

// Timeline in seconds: the old number grows in from 0 to 0.5, the new one drops in from 0.5 to
// 0.65, the lights flash at 0.65 and the panel fades out from 3.0 to 3.5.
void ClanLevelTip::LevelUpMode(std::int32_t level_old, std::int32_t level_new) {
    auto& tables = app::TableManager::Instance();
    auto copy = ga;
    auto copyGroup = Group(copy);
    copyGroup->SetAlpha(0.0f);
    // Only this copy's bar is switched off; the next tip gets a fresh copy and ShowExp switches
    // its bar on.
    if (auto bar = ObjectOf(mClanExpNowSlider)) bar->SetActive(false);
    if (mClanLevelGa) {
        mClanLevelGa->transform()->SetLocalPosition(Vector3(0.0f, 15.72f, 0.0f));
        mClanLevelGa->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    }
    if (mClanLevelTitle) {
        mClanLevelTitle->SetText(tables.GetLocalString("ui_clan_bar_level_txt_03"));
        Alpha(mClanLevelTitle, 0.0f);
    }
    const auto& colors = app::ColorInstance::Instance();
    // Sets the colour with zero opacity, so the image stays invisible until step F fades it in.
    auto tinted = [&colors](const std::shared_ptr<engine::Image>& i, const char* rgb) {
        if (!i) return;
        auto c = colors.GetColorBy16(rgb);
        c.a = 0.0f;
        i->SetColor(c);
    };
    tinted(mBg, "ADFD1E");
    tinted(mArrow1, "95CD57");
    tinted(mArrow2, "95CD57");
    const std::int32_t top = app::PlayerInfoInstance::Instance().GetFamilyMaxLevel();
    if (mClanLevel) mClanLevel->SetText(std::to_string(level_old));
    if (mClanLevelNew) {
        // With a top of 30, a rise to 30 reads "Max" and a rise to 29 reads "29".
        mClanLevelNew->SetText(level_new >= top ? "Max" : std::to_string(level_new));
        // Starts oversized and transparent; step E shrinks it to normal size, so the number seems
        // to land on the panel. This also undoes the zero scale set in ShowExp.
        mClanLevelNew->transform()->SetLocalScale(Vector3(3.5f, 3.5f, 1.0f));
        Alpha(mClanLevelNew, 0.0f);
    }
    if (mClanLevel) {
        mClanLevel->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 1.0f));
        Alpha(mClanLevel, 0.0f);
    }
    TweenEngine::Fade(copyGroup, 1.0f, 0.5f);
    // Step E.
    auto oldText = mClanLevel;
    auto newText = mClanLevelNew;
    if (oldText) {
        TweenEngine::Fade(oldText, 1.0f, 0.5f);
        TweenEngine::Scale(oldText->transform(), 1.0f, 0.5f);
    }
    if (newText) {
        TweenEngine::Fade(newText, 1.0f, 0.15f)->SetDelay(0.5f);
        TweenEngine::Scale(newText->transform(), 1.0f, 0.15f)->SetDelay(0.5f)->SetEase(engine::Ease::InCubic);
    }
    // Step F.
    auto bg = mBg, a1 = mArrow1, a2 = mArrow2;
    auto title = mClanLevelTitle;
    // Background, arrows and title appear together with the new number, all done at 0.65 s.
    At(copy, 0.5f, [bg, a1, a2, title] {
        if (bg) TweenEngine::Fade(bg, kFadeBg, 0.15f);
        if (a1) TweenEngine::Fade(a1, kFadeArrow, 0.15f);
        if (a2) TweenEngine::Fade(a2, kFadeArrow, 0.15f);
        if (title) TweenEngine::Fade(title, 1.0f, 0.15f);
    });
    // The old number is cut off while the new one is landing over it.
    At(copy, 0.55f, [oldText] { Alpha(oldText, 0.0f); });
    // Step G: the three lights.
    auto l1 = mLight1, l2 = mLight2, l3 = mLight3;
    // Fires at the moment the new number reaches its final size.
    At(copy, 0.65f, [l1, l2, l3] {
        // The three values are the final scale, the seconds of growth and the seconds of fading.
        // The third light grows to 10 within 0.25 s and fades from 0.1 to 0.3 s, so it is already
        // vanishing while it grows.
        const std::pair<std::shared_ptr<engine::Image>, std::array<float, 3>> lights[] = {
            {l1, {4.0f, 0.15f, 0.15f}}, {l2, {2.0f, 0.2f, 0.15f}}, {l3, {10.0f, 0.25f, 0.2f}}};
        for (const auto& [light, v] : lights) {
            if (!light) continue;
            TweenEngine::Scale(light->transform(), v[0], v[1])->SetEase(engine::Ease::OutBack);
            TweenEngine::Fade(light, 0.0f, v[2])->SetDelay(0.1f);
        }
    });
    std::weak_ptr<engine::GameObject> weakCopy = copy;
    TweenEngine::Fade(copyGroup, 0.0f, 0.5f)->SetDelay(3.0f)->OnComplete([weakCopy] {
        if (auto c = weakCopy.lock()) engine::EngineObject::Destroy(c);
    });
}

}  // namespace features::profile
