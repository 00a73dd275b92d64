/*
 * Presses controls through scripted touches, so that a press passes through the same hit testing
 * as a finger and can miss. Tapper is a state machine: Press arms it and Poll moves it from
 * Waiting to Tapping and then to Pressed or Missed, or to Gone when the control dies before the
 * tap. The end of a tap is recognised by a change in the finger's touch serial. TapPresses drives
 * a Tapper over repeated calls and falls back to a direct tap after a miss.
 */
#include "client/runs/support/Tapper.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"

namespace client {

namespace {

// A scripted tap is down in the frame after it is queued and up in the one after that; far more
// polls than that without its end mean the input never took it.
constexpr long long kTapPolls = 30;

std::uint64_t LastSerial() {
    const auto* last = engine::UIInput::Last(Tapper::kFinger);
    return last ? last->serial : 0;
}

}  // namespace

namespace {

// One function shared by all tappers; while it is empty, Poll does not pause.
std::function<bool(const engine::Vector2&)>& Pause() {
    static std::function<bool(const engine::Vector2&)> pausing;
    return pausing;
}

}  // namespace

void Tapper::SetPause(std::function<bool(const engine::Vector2&)> pausing) { Pause() = std::move(pausing); }

std::shared_ptr<engine::ScriptedInput> Tapper::Input() {
    static std::shared_ptr<engine::ScriptedInput> script = std::make_shared<engine::ScriptedInput>();
    // Checked on each call, so the script is put back if another source was set in the meantime.
    if (engine::Input::source() != script) engine::Input::SetSource(script);
    return script;
}

std::optional<engine::Vector2> Tapper::TapPoint(const engine::Selectable& control) {
    auto go = control.gameObject();
    auto rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    const auto face = rect ? engine::UIHitTest::ScreenRect(*rect) : std::nullopt;
    if (!face) return std::nullopt;
    const engine::Vector2 centre(face->x + face->width * 0.5f, face->y + face->height * 0.5f);
    const auto landing = engine::UIInput::At(centre);
    auto inner = landing.target;
    const auto own = control.transform();
    // The centre also stands when something outside this control covers it; Reachable then fails
    // there, and the miss is reported for that point.
    if (!inner || inner.get() == &control || !own || !inner->transform() || !inner->transform()->IsChildOf(*own)) return centre;
    // A control of its own lies at the centre (a row's claim button): a finger taps the row beside it.
    constexpr int kColumns = 9, kRows = 3;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Tries the middle of each cell of a 9 by 3 grid: on a face 900 wide and 90 high the
            // first point lies 50 and 15 in from its corner.
            const engine::Vector2 at(face->x + face->width * (static_cast<float>(c) + 0.5f) / kColumns,
                                     face->y + face->height * (static_cast<float>(r) + 0.5f) / kRows);
            if (engine::UIInput::At(at).target.get() == &control) return at;
        }
    }
    return centre;
}

// Looks at the point TapPoint chooses, so the name given is that of what the tap itself would
// meet.
std::string Tapper::TopmostAt(const engine::Selectable& control) {
    const auto centre = TapPoint(control);
    if (!centre) return "no place on screen";
    const auto landing = engine::UIInput::At(*centre);
    auto top = landing.topmost ? landing.topmost->gameObject() : nullptr;
    return top ? top->GetName() : "nothing";
}

bool Tapper::Reachable(const engine::Selectable& control) {
    const auto centre = TapPoint(control);
    return centre && engine::UIInput::At(*centre).target.get() == &control && engine::UIInput::TakesTouches(control);
}

// Walks upwards, because a tween on a parent moves the control too. The object `upTo` is itself
// examined before the walk stops; with null the walk goes on to the root.
bool Tapper::AtRest(const engine::Component& control, const engine::GameObject* upTo) {
    auto& tweens = engine::TweenEngine::Instance();
    for (auto t = control.transform(); t; t = t->parent()) {
        auto go = t->gameObject();
        if (!go) break;
        if (tweens.EndingTweensOf(go.get(), kStillFor) != 0) return false;
        for (const auto& c : go->components()) {
            if (c && tweens.EndingTweensOf(c.get(), kStillFor) != 0) return false;
        }
        if (go.get() == upTo) break;
    }
    return true;
}

int Tapper::DragIntoView(const engine::ScrollRect& area, const engine::Selectable& control) {
    auto go = control.gameObject();
    const auto placed = go ? engine::ScriptedInput::CentreOf(*go) : std::nullopt;
    auto vp = area.viewport();
    auto vpObj = vp ? vp->gameObject() : area.gameObject();
    auto vpRect = vpObj ? vpObj->GetComponent<engine::RectTransform>() : nullptr;
    const auto shown = vpRect ? engine::UIHitTest::ScreenRect(*vpRect) : std::nullopt;
    if (!placed || !shown) return 0;
    const engine::Vector2 centre = *placed;
    const engine::Rect view = *shown;
    // Being in view is not enough: a control whose centre is inside the viewport but covered is
    // still dragged towards the middle.
    const bool inView = centre.x >= view.xMin() && centre.x <= view.xMax() && centre.y >= view.yMin() && centre.y <= view.yMax();
    if (inView && Reachable(control)) return 0;
    const engine::Vector2 mid(view.x + view.width * 0.5f, view.y + view.height * 0.5f);
    const float reachX = area.horizontal() ? view.width * 0.5f : 0.0f;
    const float reachY = area.vertical() ? view.height * 0.5f : 0.0f;
    // This is the way the control has to travel, cut to half the view on each axis that scrolls
    // and to 0 on one that does not. In a view from 0 to 600 a control at -500 needs 800 and gets
    // 300, so the finger goes from 150 to 450 in 8 steps, and a further call is needed for the
    // rest. Both ends stay within a quarter of the view from the middle.
    const engine::Vector2 d(std::clamp(mid.x - centre.x, -reachX, reachX), std::clamp(mid.y - centre.y, -reachY, reachY));
    const float length = d.magnitude();
    // A drag shorter than the input's tolerance would be a tap.
    if (!(length > 2.0f * engine::UIInput::kDragThreshold)) return 0;
    // From half the way before the middle to as far past it, in steps a finger makes in a frame.
    constexpr float kStep = 40.0f;
    const engine::Vector2 from(mid.x - d.x * 0.5f, mid.y - d.y * 0.5f);
    const int steps = static_cast<int>(std::ceil(length / kStep));
    auto input = Input();
    input->TouchDown(kFinger, from);
    for (int i = 1; i <= steps; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        input->TouchMove(kFinger, engine::Vector2(from.x + d.x * f, from.y + d.y * f));
    }
    // The halt: a move that goes nowhere leaves the content no speed to glide on.
    input->TouchMove(kFinger, engine::Vector2(from.x + d.x, from.y + d.y));
    input->TouchUp(kFinger);
    // The number of touch events queued: one down, the steps, the halt and the up. A return of 0
    // means nothing was queued.
    return steps + 3;
}

void Tapper::Press(const std::shared_ptr<engine::Selectable>& control, long long reachFrames) {
    control_ = control;
    state_ = State::Waiting;
    reachFrames_ = reachFrames;
    polls_ = 0;
    pauses_ = 0;
    retaps_ = 0;
    topmost_.clear();
    // Polls at once, so the state may already be Tapping, Missed or Gone when Press returns.
    Poll();
}

void Tapper::Clear() {
    control_.reset();
    state_ = State::Idle;
    topmost_.clear();
}

Tapper::State Tapper::Poll() {
    auto control = control_.lock();
    if (state_ == State::Waiting) {
        if (!engine::Alive(control)) {
            // Never given, or gone before the tap.
            state_ = State::Gone;
            return state_;
        }
        // A miss known beforehand is not tapped at all: the stray tap would press what lies on top.
        if (reachFrames_ < 0 && !Reachable(*control)) {
            state_ = State::Missed;
            topmost_ = TopmostAt(*control);
            return state_;
        }
        // Polls are counted only while the control moves or is out of reach: with reachFrames_ 2,
        // two polls wait and the third taps regardless.
        if (!(AtRest(*control) && Reachable(*control)) && polls_++ < reachFrames_) return state_;
        const auto centre = TapPoint(*control);
        if (!centre) {
            state_ = State::Missed;
            topmost_ = "no place on screen";
            return state_;
        }
        // pauses_ grows only when the pause function holds this point back, and after kPauseFrames
        // such polls the tap goes ahead.
        if (const auto& pausing = Pause(); pausing && pausing(*centre) && pauses_++ < kPauseFrames) return state_;
        // Must be read before the tap is queued, as a different serial is what later marks the
        // touch as the new one.
        before_ = LastSerial();
        Input()->Tap(kFinger, *centre);
        state_ = State::Tapping;
        polls_ = 0;
        return state_;
    }
    if (state_ != State::Tapping) return state_;
    const auto* last = engine::UIInput::Last(kFinger);
    if (last && last->serial != before_ && last->ended) {
        // By owner, not by pointer: a press that closes the control's screen leaves both expired.
        const bool pressed = !last->tapped.owner_before(control_) && !control_.owner_before(last->tapped);
        // The touch landed on the living control without dragging, yet nothing was tapped. That
        // case is worth another try, whereas a touch that met something else is a miss.
        const bool onControl = !last->dragged && !last->target.owner_before(control_) && !control_.owner_before(last->target) &&
                               last->tapped.expired() && !control_.expired();
        if (!pressed && onControl && retaps_ < kRetaps) {
            // retaps_ is kept while the other two counters restart, so each retry gets its full
            // waiting time but the number of retries stays bounded.
            ++retaps_;
            state_ = State::Waiting;
            polls_ = 0;
            pauses_ = 0;
            return state_;
        }
        state_ = pressed ? State::Pressed : State::Missed;
        if (!pressed) topmost_ = last->topmost.empty() ? "nothing" : last->topmost;
        return state_;
    }
    // polls_ restarted at 0 with the tap, so the 31st poll without an end gives up.
    if (++polls_ > kTapPolls) {
        state_ = State::Missed;
        topmost_ = "nothing (the tap never ended)";
    }
    return state_;
}

// Meant to be called again until it returns true. While a press is under way the arguments are
// ignored and the ones stored by the first call count. A control that is gone also ends in true,
// with no miss reported.
bool TapPresses::Press(const std::string& screen, const std::string& button,
                       const std::shared_ptr<engine::Selectable>& control, long long reachFrames) {
    if (!busy_) {
        busy_ = true;
        control_ = control;
        screen_ = screen;
        button_ = button;
        tapper_.Press(control, reachFrames);
    } else {
        tapper_.Poll();
    }
    const auto state = tapper_.state();
    if (state == Tapper::State::Waiting || state == Tapper::State::Tapping) return false;
    // Copied because Clear empties the tapper's own string.
    const std::string topmost = tapper_.topmost();
    tapper_.Clear();
    busy_ = false;
    if (state == Tapper::State::Missed) {
        if (onMiss_) onMiss_(screen_, button_, topmost);
        // After a miss the control is pressed directly, so the press still reaches it. It is
        // locked only after onMiss_ has run, which covers a control that goes away during the
        // callback.
        if (auto c = control_.lock(); engine::Alive(c)) engine::UIInput::Tap(*c);
    }
    control_.reset();
    return true;
}

// Ends the press without reporting a miss, and the next Press starts afresh. Touches already
// queued in the script are not withdrawn.
void TapPresses::Cancel() {
    tapper_.Clear();
    busy_ = false;
    control_.reset();
}

}  // namespace client
