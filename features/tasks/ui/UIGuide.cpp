/*
 * Runs the overlay that points a new player at a control and ends the guide step once that control
 * is used. A presentation call normally starts with ShowGuide, which records the step current in
 * the guide store; ShowBtnGuidePos, DoMask, MoveHand or ShowTitle then dress the overlay for it.
 * PointAt keeps the guided control, and both the touch test of the dark layer and the fading of
 * hand and title are worked out from it. A press on that control publishes GuideUINewPlayerMove,
 * and the handler closes the overlay and finishes the step if the store's flag is raised. Update
 * closes the overlay when the store has moved to another step by itself.
 */
#include "features/tasks/ui/UIGuide.h"

#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "app/time/TimeInstance.h"
#include "app/ui/ScreenTapGuard.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/GuideCoverFilter.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/UiBind.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "ui/BezierInstance.h"
#include "ui/UIFind.h"

namespace features::tasks {
namespace {

using Action = core::MyEventAction<>;
using engine::TweenEngine;
using engine::Vector3;

GuideInstance& Guide() { return GuideInstance::Instance(); }

// The overlay subscribes to this event as well, so a call made by one of its own methods can end
// in GuideUINewPlayerMove and close the overlay. Code after such a call has to check its elements
// again.
void Publish31033() { core::EventManager::Instance().Publish(core::GuideUINewPlayerMove); }

// The open screen holding the object, or else its highest ancestor.
const engine::GameObject* ScreenOrRoot(const engine::GameObject& go) {
    // The result serves as an identity to compare, which tells whether two objects belong to the
    // same screen. It is not null, because the walk starts from the object itself and moves up
    // only to parents that have a game object.
    if (auto screen = app::ScreenTapGuard::ScreenOf(go)) return screen.get();
    const engine::GameObject* top = &go;
    for (auto t = go.transform(); t; t = t->parent()) {
        if (auto obj = t->gameObject()) top = obj.get();
    }
    return top;
}

// Set while the guided control's cover is asked from inside a hit test: the inner one looks past
// this layer.
bool asking = false;

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero. ShowTitle
// reads such a vector as "no position given" or "no offset given".
bool IsZero(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f; }

// Closes the overlay and finishes the step current then, at once or after the step's Delay.
void CloseAndFinishLater() {
    app::UIManager::Instance().CloseUI(UIGuide::kName);
    Guide().FinishGuideAfterDelay();
}

}  // namespace

void UIGuide::OnStart() {
    auto r = transform();
    mHandPoint = ui::UIFind::Get<engine::RectTransform>(r, "Root/mHandPoint");
    mHandImg = ui::UIFind::Get<engine::Image>(r, "Root/mHandPoint/mHandImg");
    mTitleRoot = ui::UIFind::Get<engine::RectTransform>(r, "Root/mTitleRoot");
    mTitle = ui::UIFind::Get<engine::Text>(r, "Root/mTitleRoot/mTitle");
    mBlack = ui::UIFind::Get<engine::Image>(r, "Root/mBlack");
    mMask = ui::UIFind::Get<engine::Image>(r, "Root/mBlack/mMask");
    mSoldier = ui::UIFind::Get<engine::Button>(r, "Root/mSoldier");
    mWorld = ui::UIFind::Get<engine::Button>(r, "Root/mWorld");
    mArena = ui::UIFind::Get<engine::Button>(r, "Root/mArena");
    rootGroup_ = ui::UIFind::Get<engine::CanvasGroup>(r, "Root");
    canvas_ = gameObject()->GetComponent<engine::Canvas>();
    // The whole overlay starts invisible; ShowGuide fades this group up to 1. CoverCatches
    // multiplies by the same alpha, so the dark layer takes no touch before that fade begins.
    if (rootGroup_) rootGroup_->SetAlpha(0.0f);
    // Taken before a title has moved the root, as ShowTitle uses it as the base when it gets an
    // offset without a position.
    if (mTitleRoot) mTxtRootPos = mTitleRoot->transform()->position();
    // The component check keeps the filter single if it is already on the object.
    if (mBlack && !mBlack->gameObject()->GetComponent<GuideCoverFilter>()) {
        mBlack->gameObject()->AddComponent<GuideCoverFilter>()->owner = std::static_pointer_cast<UIGuide>(shared_from_this());
    }
}

void UIGuide::OnShow(const core::BoxedValue&) {
    Wire(*this, mWorld, &UIGuide::OnButtonClick_mWorld);
    Wire(*this, mSoldier, &UIGuide::OnButtonClick_mSoldier);
    Wire(*this, mArena, &UIGuide::OnButtonClick_mArena);
    auto self = std::static_pointer_cast<UIGuide>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    bus.Subscribe(core::JoystickMove, Action::Bind<&UIGuide::JoystickMove>(self));
    bus.Subscribe(core::GuideUINewPlayerMove, Action::Bind<&UIGuide::GuideUINewPlayerMove>(self));
    // Marks that there are subscriptions to drop; OnHide tests it before it touches the event bus.
    shown_ = true;
}

void UIGuide::OnHide() {
    Unwire(mWorld);
    Unwire(mSoldier);
    Unwire(mArena);
    // Done before the shown_ test, so the press listener leaves the guided control even when there
    // are no subscriptions to drop.
    PointAt(nullptr);
    // OnDestroy runs OnHide too, so a destroy after a normal hide stops here instead of
    // unsubscribing a second time.
    if (!shown_) return;
    shown_ = false;
    auto self = std::static_pointer_cast<UIGuide>(shared_from_this());
    auto& bus = core::EventManager::Instance();
    // The actions are built anew from the same methods and target as in OnShow, so the two lists
    // have to be changed together.
    bus.Unsubscribe(core::JoystickMove, Action::Bind<&UIGuide::JoystickMove>(self));
    bus.Unsubscribe(core::GuideUINewPlayerMove, Action::Bind<&UIGuide::GuideUINewPlayerMove>(self));
}

void UIGuide::Update() {
    if (canvas_) canvas_->SetOverrideSorting(true);
    HideWhileCovered();
    // A step that ended by other means than this overlay (the arena's own checks, the server's
    // notice) takes its layer with it. One frame of grace: the step that follows may be shown on
    // this overlay at the end of the frame it began in.
    if (shownStep_ <= 0 || Guide().GetNewPlayerNowGuideId() == shownStep_) {
        staleFrames_ = 0;
        return;
    }
    // The first frame with a different step makes the count 1 and returns; the second makes it 2
    // and closes the overlay. If ShowGuide runs in between, it sets both the step and the count
    // anew.
    if (++staleFrames_ < 2) return;
    shownStep_ = 0;
    staleFrames_ = 0;
    app::UIManager::Instance().CloseUI(kName);
}

void UIGuide::ShowGuide() {
    shownStep_ = Guide().GetNewPlayerNowGuideId();
    // Drops the control of the previous step together with its press listener, so a late press on
    // it cannot be taken for a move of this step.
    PointAt(nullptr);
    // Shown only for the step that points at them.
    for (const auto& own : {mWorld, mArena}) {
        if (engine::Alive(own)) own->gameObject()->SetActive(false);
    }
    staleFrames_ = 0;
    joystickHint_ = false;
    // Called directly so that an overlay which is already open has its buttons and events
    // connected for the new step too.
    OnShow(NoData());
    TweenEngine::Fade(rootGroup_, 1.0f, 0.25f);
}

void UIGuide::ShowBlack(bool show) {
    if (!mBlack) return;
    if (show) {
        mBlack->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.75f));
    } else {
        engine::Color c = mBlack->color();
        // Hidden by alpha and not by deactivating the object. CoverCatches reads this alpha, and
        // zero lets touches through.
        c.a = 0.0f;
        mBlack->SetColor(c);
    }
}

void UIGuide::DoMask(std::int32_t guideId) {
    switch (guideId) {
        // Just these five steps have a mask. For another id the method leaves everything as it
        // was, MaskGuideID included.
        case 10202: case 10204: case 10301: case 10402: case 10502: break;
        default: return;
    }
    if (mMask) {
        mMask->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.4f));
        mMask->gameObject()->SetActive(true);
    }
    if (mSoldier) {
        mSoldier->gameObject()->SetActive(true);
        const auto row = Guide().GetGuideCfg();
        // This call also makes the control the guided one. If the control is not found it
        // publishes the move event, which can close this overlay, hence the second check on
        // mSoldier before it is moved.
        const Vector3 p = ShowBtnGuidePos(row ? row->sign_com() : 0);
        if (engine::Alive(mSoldier)) mSoldier->transform()->SetPosition(p);
    }
    // Remembered for OnButtonClick_mSoldier, which chooses its action by this id and not by the
    // step current at the time of the press.
    MaskGuideID = guideId;
}

std::shared_ptr<engine::GameObject> UIGuide::FindControl(std::int32_t btn_id) const {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Guide_button_path>();
    const auto* row = table ? table.Find(btn_id) : nullptr;
    if (row == nullptr) return nullptr;
    auto go = Guide().hooks().findObject(row->path());
    // An inactive control is reported as missing, so callers treat a control on a hidden panel the
    // same way as a wrong path.
    return engine::Alive(go) && go->activeInHierarchy() ? go : nullptr;
}

std::shared_ptr<engine::GameObject> UIGuide::OwnButton(std::int32_t btn_id) const {
    const auto table = app::TableRows::TryGet<ExcelToProtobuf::Table_Guide_button_path>();
    const auto* row = table ? table.Find(btn_id) : nullptr;
    if (row == nullptr || !engine::Alive(gameObject()) || !gameObject()->activeInHierarchy()) return nullptr;
    for (const auto& own : {mWorld, mArena}) {
        // The row's path is compared with the button's place under this overlay, for example
        // "Root/mWorld" for the object named mWorld.
        if (engine::Alive(own) && row->path() == "Root/" + own->gameObject()->GetName()) return own->gameObject();
    }
    return nullptr;
}

Vector3 UIGuide::ShowBtnGuidePos(std::int32_t btn_id) {
    // The overlay's own buttons are hidden until a step points at one: that step shows it, as
    // nothing else can (only a shown control is found).
    auto go = OwnButton(btn_id);
    if (go) go->SetActive(true);
    else go = FindControl(btn_id);
    if (go) {
        PointAt(go);
        return go->transform()->position();
    }
    // guided_ keeps its earlier value on this path; just a found control replaces it.
    Publish31033();
    return Vector3();
}

void UIGuide::PointAt(const std::shared_ptr<engine::GameObject>& control) {
    // The old listener goes before the new one is added, so at most one control reports to this
    // overlay. An id of 0 means that no listener is held.
    if (auto old = guidedButton_.lock(); old && guidedListener_ != 0) old->onClick.RemoveListener(guidedListener_);
    guidedButton_.reset();
    guidedListener_ = 0;
    // Stored even when the control has no Button. Touches still pass through to it and the cover
    // test still works; only the press report is left out.
    guided_ = control;
    auto button = engine::Alive(control) ? control->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    std::weak_ptr<UIGuide> weak = std::static_pointer_cast<UIGuide>(shared_from_this());
    guidedButton_ = button;
    // Runs after the control's own handlers; tied to the overlay, so a press after it closed does nothing.
    guidedListener_ = button->onClick.AddListener([weak] {
        if (auto self = weak.lock(); engine::Alive(self)) self->GuidedPressed();
    }, GetLifeToken());
}

void UIGuide::GuidedPressed() {
    // A control that reports the move itself has already closed this overlay; a press after the
    // step moved on reports nothing.
    if (!shown_ || shownStep_ <= 0 || Guide().GetNewPlayerNowGuideId() != shownStep_) return;
    Publish31033();
}

bool UIGuide::CoverCatches(const engine::Vector2& screenPoint) const {
    if (!mBlack) return true;
    float alpha = mBlack->color().a;
    // Each enabled group from the layer up to the root scales the alpha. With the layer at 0.75
    // and Root halfway through its fade at 0.5, the result is 0.375 and touches are caught.
    for (auto t = mBlack->transform(); t; t = t->parent()) {
        auto go = t->gameObject();
        if (!go) break;
        if (auto group = go->GetComponent<engine::CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    }
    // Written as a negated comparison so that a NaN alpha also counts as transparent.
    if (!(alpha > 0.0f)) return false;
    const auto r = GuidedRect();
    if (!r) return true;
    if (screenPoint.x >= r->xMin() && screenPoint.x <= r->xMax() && screenPoint.y >= r->yMin() && screenPoint.y <= r->yMax()) {
        return false;
    }
    // Outside the guided rectangle the layer blocks the touch only if the player can really reach
    // the control; otherwise nothing on screen could be pressed.
    return GuidedReachable(*r);
}

bool UIGuide::GuidedReachable(const engine::Rect& r) const {
    // A question asked from within the inner hit test is answered with "no catch", so it cannot
    // start yet another hit test.
    if (asking) return false;
    const auto control = guided_.lock();
    if (!control) return false;
    const auto* screen = ScreenOrRoot(*control);
    asking = true;
    // The centre of the rectangle stands for the whole control: for x from 100 to 300 and y from
    // 40 to 80 the point asked is (200, 60).
    const auto top = engine::UIHitTest::TopmostAbove(*screen, engine::Vector2((r.xMin() + r.xMax()) * 0.5f, (r.yMin() + r.yMax()) * 0.5f));
    asking = false;
    // A layer leading to a control that another screen covers would lock the game: it takes no touch then.
    auto topGo = top ? top->gameObject() : nullptr;
    if (!topGo) return true;
    // Something drawn above the control within its own screen, such as its label, does not count
    // as a cover.
    return screen == ScreenOrRoot(*topGo);
}

bool UIGuide::GuidedCovered() const {
    const auto control = guided_.lock();
    if (!engine::Alive(control) || asking) return false;
    // A control hidden with its screen is not seen either.
    if (!control->activeInHierarchy()) return true;
    const auto r = GuidedRect();
    if (!r) return false;
    // Only what is drawn over the control's screen is asked, not the whole scene: this runs every
    // frame, and a crowded map holds thousands of objects.
    const auto* screen = ScreenOrRoot(*control);
    asking = true;
    const auto top = engine::UIHitTest::TopmostAbove(*screen, engine::Vector2((r->xMin() + r->xMax()) * 0.5f, (r->yMin() + r->yMax()) * 0.5f));
    asking = false;
    auto topGo = top ? top->gameObject() : nullptr;
    if (!topGo) return false;
    // This overlay's own mask button may lie over the control: that is the guide's, not a cover.
    const auto* over = ScreenOrRoot(*topGo);
    return over != screen && (!engine::Alive(gameObject()) || over != ScreenOrRoot(*gameObject()));
}

void UIGuide::HideWhileCovered() {
    const auto control = guided_.lock();
    CoverAsked now{control, GuidedRect(), control && control->activeInHierarchy(), app::UIManager::Instance().OpenScreensVersion(), 0};
    auto& last = coverAsked_;
    // Compares what the last answer was based on. No control and a control destroyed since both
    // lock to null, so they count as the same.
    const bool same = last.control.lock() == control && last.rect == now.rect && last.active == now.active && last.screens == now.screens;
    // An unchanged situation is asked again on the tenth frame after the last look. The new record
    // starts with age 0, which begins the count afresh.
    if (!same || ++last.age >= kCoverRecheckFrames) {
        coverHides_ = GuidedCovered();
        last = std::move(now);
    }
    // Faded rather than deactivated: the hand's round and the title's timer go on unseen, and
    // both come back as they would stand then.
    for (const auto& part : {mHandPoint, mTitleRoot}) {
        if (!engine::Alive(part)) continue;
        auto go = part->gameObject();
        auto group = go->GetComponent<engine::CanvasGroup>();
        if (!group) group = go->AddComponent<engine::CanvasGroup>();
        if (group) group->SetAlpha(coverHides_ ? 0.0f : 1.0f);
    }
}

std::optional<engine::Rect> UIGuide::GuidedRect() const {
    const auto control = guided_.lock();
    // A hidden control has no rectangle, so CoverCatches then blocks over the whole layer while
    // the layer is visible.
    if (!engine::Alive(control) || !control->activeInHierarchy()) return std::nullopt;
    const auto rect = control->GetComponent<engine::RectTransform>();
    return rect ? engine::UIHitTest::ScreenRect(*rect) : std::nullopt;
}

void UIGuide::MoveHand(float rotate, const Vector3& start, const Vector3& end, float costTime, float sca_wait_time) {
    if (!mHandPoint) return;
    auto t = mHandPoint->transform();
    // The swing loops forever, so an earlier one must be stopped on both the transform and the
    // rect, or two tweens would pull the hand in different directions.
    TweenEngine::Instance().Kill(*t);
    TweenEngine::Instance().Kill(*mHandPoint);
    mHandPoint->gameObject()->SetActive(true);
    // Set before the Move tween is made, as the swing runs from the present position to end and
    // back, costTime seconds each way.
    t->SetPosition(start);
    TweenEngine::LocalRotate(t, Vector3(0.0f, 0.0f, rotate), 0.1f);
    TweenEngine::Move(t, end, costTime)->SetEase(engine::Ease::Linear)->SetLoops(-1, engine::Tween::LoopType::Yoyo);
    // The hand is scaled to nothing first and pops up after sca_wait_time, while the swing is
    // already running.
    t->SetLocalScale(Vector3(0.0f, 0.0f, 0.0f));
    TweenEngine::Scale(t, 1.0f, 0.25f)->SetEase(engine::Ease::OutBack)->SetDelay(sca_wait_time);
}

void UIGuide::MoveCircle(const engine::Vector2& center, float radius, float speed) { CircleRound(center, radius, speed); }

void UIGuide::CircleRound(engine::Vector2 center, float radius, float speed) {
    if (!mHandPoint || !mHandImg || !engine::Alive(gameObject())) return;
    auto point = mHandPoint->transform();
    auto img = mHandImg->transform();
    mHandPoint->gameObject()->SetActive(true);
    point->SetPosition(Vector3(center.x, center.y, 0.0f));
    // The centre arrives as a world position; writing it and reading back the local one converts
    // it for CircleMove.
    const Vector3 p = point->localPosition();
    mHandImg->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    TweenEngine::Fade(mHandImg, 1.0f, 0.35f)->SetDelay(0.2f);
    img->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    std::weak_ptr<UIGuide> weak = std::static_pointer_cast<UIGuide>(shared_from_this());
    // One round is a chain of callbacks: appear (0.2 s delay plus 0.35 s), circle from 0 to 360
    // degrees, fade out, then CircleRound again. Each link locks the weak pointer first, so the
    // chain stops once the overlay is gone.
    TweenEngine::Scale(img, 1.0f, 0.35f)->SetDelay(0.2f)->OnComplete([weak, center, radius, speed, p] {
        auto self = weak.lock();
        if (!engine::Alive(self) || !engine::Alive(self->mHandPoint)) return;
        ui::BezierInstance::Instance().CircleMove(self->mHandPoint->transform(), p, radius, 0.0f, 360.0f, speed, 0.0f,
                                                  engine::Ease::Linear, [weak, center, radius, speed] {
            auto s = weak.lock();
            if (!engine::Alive(s) || !engine::Alive(s->mHandImg)) return;
            TweenEngine::Fade(s->mHandImg, 0.0f, 0.35f);
            TweenEngine::Scale(s->mHandImg->transform(), 1.5f, 0.35f)->OnComplete([weak, center, radius, speed] {
                if (auto again = weak.lock(); engine::Alive(again)) again->CircleRound(center, radius, speed);
            });
        });
    });
}

void UIGuide::ShowTitle(const std::string& titleKey, float displayTime, const Vector3& pos, const engine::Vector2& offset,
                        bool controlByTalk) {
    if (mTitleRoot) {
        auto t = mTitleRoot->transform();
        mTitleRoot->gameObject()->SetActive(true);
        const bool hasPos = !IsZero(pos);
        if (hasPos) t->SetPosition(pos);
        // An offset of 100 moves the title by 18.518 units.
        const engine::Vector2 o(offset.x * kTitleOffsetScale, offset.y * kTitleOffsetScale);
        if (!IsZero(Vector3(o.x, o.y, 0.0f))) {
            const Vector3 base = hasPos ? pos : mTxtRootPos;
            // A non-zero offset is added to pos if one was given, and otherwise to the starting
            // position, not to where the last title stood.
            t->SetPosition(Vector3(base.x + o.x, base.y + o.y, base.z));
        }
    }
    if (mTitle) mTitle->SetText(app::TableManager::Instance().GetLocalString(titleKey));
    // Counts titles whose timers are still running. With two overlapping titles the count is 2;
    // the first timer lowers it to 1 and leaves the bubble up, the second reaches 0 and hides it.
    ++txtHideNum;
    // Not tied to the screen: the step still finishes when the overlay closed before the title ran out.
    std::weak_ptr<UIGuide> weak = std::static_pointer_cast<UIGuide>(shared_from_this());
    std::weak_ptr<GuideInstance> store = Guide().weak_from_this();
    app::TimeInstance::Instance().AddTimerCallback(displayTime, [weak, store, controlByTalk] {
        if (auto self = weak.lock(); engine::Alive(self) && engine::Alive(self->mTitleRoot)) {
            if (--self->txtHideNum == 0) self->mTitleRoot->gameObject()->SetActive(false);
        }
        auto guide = store.lock();
        if (!guide) return;
        // The delay is read when the title runs out, not when it was shown. Without controlByTalk
        // neither branch closes the overlay or finishes a step.
        const float d = guide->GuideDelayTime();
        if (d > 0.0f) {
            app::TimeInstance::Instance().AddTimerCallback(d, [store, controlByTalk] {
                auto g = store.lock();
                if (!g || !controlByTalk) return;
                app::UIManager::Instance().CloseUI(kName);
                g->FinishGuide(g->GetNewPlayerNowGuideId());
            }, false);
        } else if (controlByTalk) {
            app::UIManager::Instance().CloseUI(kName);
            guide->FinishGuide(guide->GetNewPlayerNowGuideId());
        }
    }, false);
}

void UIGuide::ShowJoystickMoveGuid() {
    ShowGuide();
    // Must follow ShowGuide, which clears the flag.
    joystickHint_ = true;
    if (mTitle) mTitle->SetText(app::TableManager::Instance().GetLocalString("new_player_txt_01"));
    // The stick stays in reach: steering is what ends the hint.
    PointAt(Guide().hooks().findObject(kJoystickPath));
    // Without a known stick position the hint consists of the text alone.
    if (const auto joystick = TasksUiHooks::Current().joystickPosition()) {
        CircleRound(engine::Vector2(joystick->x, joystick->y), 70.0f, 2.0f);
    }
}

void UIGuide::SetHandPos(const engine::Vector2& center) {
    if (!mHandPoint) return;
    mHandPoint->gameObject()->SetActive(true);
    mHandPoint->SetAnchoredPosition(center);
}

void UIGuide::SetBtnGuidePos(std::int32_t btn_id, std::int32_t z) {
    auto go = FindControl(btn_id);
    if (!go) {
        Publish31033();
        return;
    }
    auto t = go->transform();
    Vector3 p = t->position();
    // The shift is added to the control's present depth, so two calls with 5 move it by 10 in all.
    p.z += static_cast<float>(z);
    t->SetPosition(p);
}

void UIGuide::GuideUINewPlayerMove() {
    auto& guide = Guide();
    if (!guide.GuideUIMoveTip) return;
    // Lowered before closing, so a second event for the same move finds nothing to do.
    guide.GuideUIMoveTip = false;
    CloseAndFinishLater();
}

void UIGuide::JoystickMove() {
    auto& guide = Guide();
    if (guide.GuideJoystickTip) {
        guide.GuideJoystickTip = false;
        CloseAndFinishLater();
        return;
    }
    // The hint is over once the player steers, whether or not a step waits for the steering.
    if (joystickHint_) app::UIManager::Instance().CloseUI(kName);
}

void UIGuide::OnButtonClick_mWorld() {
    app::MessageSender::Send(msg::MsgCode::Msg_City_LeaveCityReq, std::make_shared<msg::city::LeaveCityReq>());
    Publish31033();
    auto& guide = Guide();
    // The talk group is asked for after the event has been published. The dialogue opens only for
    // a positive group and when DoNewPlayerGuide agrees.
    const std::int32_t t = guide.GetTalkGroup();
    if (t > 0 && guide.DoNewPlayerGuide()) guide.UITalk(t, true);
}

void UIGuide::OnButtonClick_mArena() {
    app::MessageSender::Send(msg::MsgCode::Msg_City_EnterArenaReq, std::make_shared<msg::city::EnterArenaReq>());
}

void UIGuide::OnButtonClick_mSoldier() {
    switch (MaskGuideID) {
        case 10202: {
            auto req = std::make_shared<msg::city::ArenaRewardGetReq>();
            req->set_arenacfgid(kArenaRewardId);
            app::MessageSender::Send(msg::MsgCode::Msg_City_ArenaRewardGetReq, req);
            if (!mSoldier) return;
            // The scale tween serves as a 1.5 second wait before the step is reported. Its
            // callback holds no pointer to the overlay and works through the store and the event
            // bus.
            TweenEngine::Scale(mSoldier->transform(), 1.0f, 1.5f)->OnComplete([] {
                Publish31033();
                // The dialogue step the guide store hosts: the group the step's Desc names, then
                // the next hand step.
                GuideInstance::Instance().HostDialogueStep();
            });
            break;
        }
        case 10204:
        case 10402: TasksUiHooks::Current().arenaReturn(); break;
        case 10301: TasksUiHooks::Current().arenaStart(); break;
        case 10502:
            if (auto panel = HUDChapterTask::inst().lock(); engine::Alive(panel)) panel->OnButtonClick_mButton();
            break;
        default: break;
    }
}

}  // namespace features::tasks
