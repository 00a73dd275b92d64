#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Vector2.h"

namespace engine {
class Component;
class GameObject;
class ScriptedInput;
class ScrollRect;
class Selectable;
}  // namespace engine

namespace client {

// The runs' finger on the interface: it presses a control as a player does, by a tap at the
// control's centre on screen through the engine's input (engine::UIInput), and tells once the
// touch has ended whether the tap pressed the control or which element lay on top of it. Before
// the tap it waits, a limited number of frames, for the control to be at rest and reachable
// (nothing on top of it at its centre), as a player waits for a passing notice to go. One tap at a
// time; Poll once after each frame. Main thread only.
class Tapper {
public:
    // The stick of the runs is finger 0.
    static constexpr int kFinger = 1;

    // The scripted input the runs share (the stick's touches and the taps), made the engine's
    // input source whenever another has taken its place.
    static std::shared_ptr<engine::ScriptedInput> Input();

    // While it holds, a tap about to be made waits (at most kPauseFrames polls): the pause a player
    // makes after a screen came up or went under the finger, so that the next tap is not taken as
    // the second of a double tap. None: no pause.
    static constexpr long long kPauseFrames = 60;
    // It is asked with the point the tap would go to.
    static void SetPause(std::function<bool(const engine::Vector2& at)> pausing);

    // A tap that went down and up on the control and pressed nothing was held back by the game's
    // tap gate (a screen came or went under the finger within a double tap's time, as a notice
    // brings it): a player taps again once the pause is over, up to kRetaps times before a miss.
    static constexpr int kRetaps = 3;
    // Gone: the control went before the tap, and nothing was tapped.
    enum class State { Idle, Waiting, Tapping, Pressed, Missed, Gone };

    // Begins a press of the control: a tap once it is reachable, or after `reachFrames` polls
    // whatever lies on top of it. With `reachFrames` below 0 (a miss known beforehand), a control
    // that is not reachable at once is missed without a tap, so that nothing else is pressed.
    void Press(const std::shared_ptr<engine::Selectable>& control, long long reachFrames);
    // Once per frame, after the frame: how the press goes. Pressed, Missed and Gone stay until the
    // next Press or Clear.
    State Poll();
    State state() const { return state_; }
    void Clear();
    // Missed: the name of the object on top where the tap landed ("nothing": no element there;
    // "no place on screen": the control is on no screen-space canvas).
    const std::string& topmost() const { return topmost_; }

    // Where a finger taps the control: its centre, or, where a control of its own lies there (a
    // row's claim button), the first point of its face (scanned row by row) that the control itself
    // takes. None: the control has no place on screen.
    static std::optional<engine::Vector2> TapPoint(const engine::Selectable& control);
    // The name of the object of the topmost element where the control is tapped ("nothing" when none).
    static std::string TopmostAt(const engine::Selectable& control);
    // True when a tap at the control's tap point would press it now.
    static bool Reachable(const engine::Selectable& control);
    // True when no tween that ends moves the control or an element above it, up to `upTo` (none:
    // up to the root). A tween that waits out a delay longer than kStillFor moves nothing while a
    // tap lands: a tip that closes itself after a while stays still until then.
    static constexpr float kStillFor = 2.0f;
    static bool AtRest(const engine::Component& control, const engine::GameObject* upTo = nullptr);
    // As a player drags a map to bring a place into view: when the control's centre lies outside
    // the viewport of the scroll area that holds it, or the control is not reachable, queues a drag
    // of finger kFinger that moves the content toward bringing the control's centre to the
    // viewport's middle (by at most half the viewport's size on each axis, from a point inside
    // it; the finger halts before it lifts, so the content does not glide on). The number of
    // frames the drag takes; 0 (nothing queued) when the control is in view and reachable, when
    // it cannot come nearer, or when either has no place on screen.
    static int DragIntoView(const engine::ScrollRect& area, const engine::Selectable& control);

private:
    std::weak_ptr<engine::Selectable> control_;
    State state_ = State::Idle;
    long long pauses_ = 0;
    long long reachFrames_ = 0;
    long long polls_ = 0;
    int retaps_ = 0;
    std::uint64_t before_ = 0;  // the serial of the finger's last touch before the tap
    std::string topmost_;
};

// A run's presses, one at a time, each a tap through a Tapper. A tap that misses is handed to the
// run's miss handler and the control is then pressed directly (engine::UIInput::Tap), so that the run
// goes on; a control that went before its tap is neither tapped nor pressed. Main thread only.
class TapPresses {
public:
    // Told the screen and the button as the run names them, and the element on top.
    using MissHandler = std::function<void(const std::string& screen, const std::string& button, const std::string& topmost)>;
    void SetMissHandler(MissHandler handler) { onMiss_ = std::move(handler); }

    // The first call starts the control's tap; the calls after it follow that tap (their
    // arguments are not looked at). True once the press is over. Call once per frame, after the
    // frame.
    bool Press(const std::string& screen, const std::string& button, const std::shared_ptr<engine::Selectable>& control,
               long long reachFrames);
    bool busy() const { return busy_; }
    // Forgets the press under way, whatever its tap comes to: the next Press starts anew.
    void Cancel();

private:
    Tapper tapper_;
    bool busy_ = false;
    std::weak_ptr<engine::Selectable> control_;
    std::string screen_, button_;
    MissHandler onMiss_;
};

}  // namespace client
