/*
 * Leads the player through a chain of buttons with an animated hand. The list overload of
 * ShowBtnGuide stores the chain and takes its first id; the other finds that button, listens to
 * its click and starts a sequence of tweens that ends in HandPointMove, which then restarts
 * itself. BtnClick drops the pressed target and takes the next id from ListBtn, or clears the goto
 * target when none is left. Tween callbacks hold weak pointers and compare TargetBtn with the
 * button they were started for, so a step that has been overtaken stops by itself.
 */
#include "features/tasks/ui/BtnGuideRoot.h"

#include <algorithm>

#include "app/tables/TableRows.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/DroppedOnReset.h"
#include "tables/task/Guide_button_path.pb.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

using engine::TweenEngine;
using engine::Vector3;

struct Instance {
    std::weak_ptr<BtnGuideRoot> guide;
};

// Puts the hand's rest offset on the side towards the middle: a target at y = 120 gets (30, -40),
// one at y = -120 gets (30, 40). Zero, and a target that is null or destroyed, take the second
// case.
Vector3 NudgePoint(const std::shared_ptr<engine::Button>& target) {
    const bool above = engine::Alive(target) && target->transform()->position().y > 0.0f;
    return above ? Vector3(30.0f, -40.0f, 0.0f) : Vector3(30.0f, 40.0f, 0.0f);
}

// Tweens are killed per target object, so the transform and the rect component are both cleared.
void KillOn(const std::shared_ptr<engine::RectTransform>& r) {
    if (!r) return;
    TweenEngine::Instance().Kill(*r->transform());
    TweenEngine::Instance().Kill(*r);
}

}  // namespace

// The holder keeps a weak pointer, so it never extends the guide's life; callers must lock it and
// expect an empty result before OnStart has run.
std::weak_ptr<BtnGuideRoot>& BtnGuideRoot::instance() {
    return platform::DroppedOnReset<Instance>::Instance("features.tasks.BtnGuideRoot.instance").guide;
}

void BtnGuideRoot::OnStart() {
    auto r = transform();
    mHandPoint0 = ui::UIFind::Get<engine::RectTransform>(r, "mHandPoint0");
    mHandPoint1 = ui::UIFind::Get<engine::RectTransform>(r, "mHandPoint0/mHandPoint1");
    mHandImg = ui::UIFind::Get<engine::Image>(r, "mHandPoint0/mHandPoint1/mHandImg");
    mCircleLight = ui::UIFind::Get<engine::Image>(r, "mHandPoint0/mCircleLight");
    if (mCircleLight) mCircleLight->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    instance() = std::static_pointer_cast<BtnGuideRoot>(shared_from_this());
    gameObject()->SetActive(false);
}

void BtnGuideRoot::OnDestroy() { Detach(); }

// Runs twice for one target, when it is found and again when the hand has arrived. Detaching first
// keeps it at a single listener, so one press advances the chain by one step.
void BtnGuideRoot::Attach() {
    if (!TargetBtn) return;
    Detach();
    std::weak_ptr<BtnGuideRoot> weak = std::static_pointer_cast<BtnGuideRoot>(shared_from_this());
    attachedId_ = TargetBtn->onClick.AddListener([weak] {
        if (auto s = weak.lock(); engine::Alive(s)) s->BtnClick();
    }, GetLifeToken());
    attachedTo_ = TargetBtn;
}

// Works on attachedTo_ and not on TargetBtn, because ShowBtnGuide has already replaced TargetBtn
// by the time the old listener must go. A button that no longer exists needs no removal.
void BtnGuideRoot::Detach() {
    if (auto b = attachedTo_.lock()) b->onClick.RemoveListener(attachedId_);
    attachedTo_.reset();
    attachedId_ = 0;
}

// The list is stored before the empty test, so an empty one discards the rest of an earlier chain.
// With {7, 8, 9}, 7 is shown and {8, 9} wait in ListBtn.
void BtnGuideRoot::ShowBtnGuide(const std::vector<std::int32_t>& list) {
    ListBtn = list;
    if (ListBtn.empty()) return;
    const std::int32_t first = ListBtn.front();
    ListBtn.erase(ListBtn.begin());
    ShowBtnGuide(first);
}

void BtnGuideRoot::ShowBtnGuide(std::int32_t btn_id) {
    if (!mHandPoint0 || !mHandPoint1 || !mCircleLight) return;
    // A missing row is logged once by the lookup and ends the chain here.
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Guide_button_path>(btn_id);
    if (row == nullptr) return;
    const float wait = row->wait_time();
    auto go = GuideInstance::Instance().hooks().findObject(row->path());
    std::weak_ptr<BtnGuideRoot> weak = std::static_pointer_cast<BtnGuideRoot>(shared_from_this());
    auto ring = mCircleLight->transform();
    if (!engine::Alive(go) || !go->activeInHierarchy()) {
        // The ring's scale tween serves as the 0.15 s poll timer. Killing the previous one first
        // keeps a single timer on the ring, and each round looks the object up again by its path.
        TweenEngine::Instance().Kill(*ring);
        TweenEngine::Scale(ring, 0.0f, 0.15f)->OnComplete([weak, btn_id] {
            if (auto s = weak.lock(); engine::Alive(s)) s->ShowBtnGuide(btn_id);
        });
        return;
    }
    TargetBtn = go->GetComponent<engine::Button>();
    if (!TargetBtn) return;
    Attach();
    auto anchor = mHandPoint0->transform();
    KillOn(mHandPoint0);
    // BtnClick shrinks this anchor to zero, so it needs its full size back before the next target
    // is shown.
    anchor->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    gameObject()->SetActive(true);
    anchor->SetPosition(TargetBtn->transform()->position());
    auto hand = mHandPoint1->transform();
    KillOn(mHandPoint1);
    hand->SetLocalPosition(NudgePoint(TargetBtn));
    hand->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Instance().Kill(*ring);
    ring->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    std::weak_ptr<engine::Button> target = TargetBtn;
    // The hand is already at scale 0, so this tween changes nothing visible and only waits. With a
    // wait time of 0.5 the hand stays hidden for 0.6 s, grows for 0.35 s and slides for 0.4 s, so
    // the nudging begins after 1.35 s.
    TweenEngine::Scale(hand, 0.0f, wait + 0.1f)->OnComplete([weak, target] {
        auto s = weak.lock();
        auto b = target.lock();
        // The chain may have moved on during the wait; without the comparison an old step would
        // animate the hand for a button that is no longer the target.
        if (!engine::Alive(s) || !engine::Alive(b) || s->TargetBtn != b) return;
        s->mHandPoint0->transform()->SetPosition(b->transform()->position());
        auto h = s->mHandPoint1->transform();
        TweenEngine::Scale(h, 1.0f, 0.35f)->OnComplete([weak, target] {
            auto s2 = weak.lock();
            auto b2 = target.lock();
            if (!engine::Alive(s2) || !b2 || s2->TargetBtn != b2) return;
            TweenEngine::LocalMove(s2->mHandPoint1->transform(), Vector3(0.0f, 0.0f, 0.0f), 0.4f)->OnComplete([weak, target] {
                auto s3 = weak.lock();
                auto b3 = target.lock();
                if (!engine::Alive(s3) || !b3 || s3->TargetBtn != b3) return;
                s3->Attach();
                s3->HandPointMove();
            });
        });
    });
}

// One nudge cycle, restarted by the ring's completion. All parts end together at 0.8 s: the hand
// goes out and back in 2 x 0.4 s, the ring grows for 0.8 s, and its fade takes 0.4 s after a delay
// of 0.4 s.
void BtnGuideRoot::HandPointMove() {
    if (!TargetBtn || !mHandPoint1 || !mCircleLight) return;
    auto hand = mHandPoint1->transform();
    KillOn(mHandPoint1);
    hand->SetLocalPosition(Vector3(0.0f, 0.0f, 0.0f));
    const Vector3 nudge = NudgePoint(TargetBtn);
    TweenEngine::LocalMove(hand, nudge, 0.4f)->SetEase(engine::Ease::OutSine)->SetLoops(2, engine::Tween::LoopType::Yoyo);
    auto ring = mCircleLight->transform();
    TweenEngine::Instance().Kill(*ring);
    TweenEngine::Instance().Kill(*mCircleLight);
    // The previous cycle left the ring transparent and at three times its size, so colour and
    // scale are both set back.
    mCircleLight->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    TweenEngine::Fade(mCircleLight, 0.0f, 0.4f)->SetEase(engine::Ease::Linear)->SetDelay(0.4f);
    ring->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    std::weak_ptr<BtnGuideRoot> weak = std::static_pointer_cast<BtnGuideRoot>(shared_from_this());
    TweenEngine::Scale(ring, 3.0f, 0.8f)->SetEase(engine::Ease::Linear)->OnComplete([weak] {
        // The cycle ends here once BtnClick has reset TargetBtn.
        if (auto s = weak.lock(); engine::Alive(s) && s->TargetBtn) s->HandPointMove();
    });
}

void BtnGuideRoot::BtnClick() {
    if (mHandPoint0) {
        KillOn(mHandPoint0);
        mHandPoint0->transform()->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    }
    if (!TargetBtn) return;
    Detach();
    TargetBtn.reset();
    if (!ListBtn.empty()) {
        // Update hides the guide on the touch that makes the press. It must be active again before
        // the next id is tried, since the polling branch of ShowBtnGuide returns without
        // activating it.
        gameObject()->SetActive(true);
        const std::int32_t next = ListBtn.front();
        ListBtn.erase(ListBtn.begin());
        ShowBtnGuide(next);
        return;
    }
    TasksUiHooks::Current().clearGotoTarget();
}

void BtnGuideRoot::Update() {
    // A finger lifted in this frame has left the screen: the release of the press that started
    // a chain (a goto's tap, or the last target's press) must not hide the hand it brought.
    const auto& touches = engine::Input::touches();
    const bool touched = std::any_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
        return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
    });
    if (touched) {
        // TargetBtn, its listener and ListBtn stay as they are, which is what lets a later press
        // of the same button reach BtnClick and continue.
        gameObject()->SetActive(false);
        TasksUiHooks::Current().clearGotoTarget();
        return;
    }
    // A target destroyed meanwhile is no longer followed; its press can no longer come.
    if (engine::Alive(TargetBtn) && mHandPoint0) mHandPoint0->transform()->SetPosition(TargetBtn->transform()->position());
}

}  // namespace features::tasks
