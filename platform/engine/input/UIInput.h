#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Vector2.h"

namespace engine {

class Graphic;
class ScrollRect;
class Selectable;

// The interface's side of the input pass: touches press, flip and drag widgets as a finger does.
// It runs in every input pass after the frame's touch events are applied:
//   - a touch that begins lands on the topmost hit element (UIHitTest). Its target is the nearest
//     selectable at or above that element that is enabled on an active object (interactable or
//     not) and is not a scroll area (those take drags only), and its drag target the nearest
//     scroll area at or above it. Nothing under the point,
//     or an element with no selectable above it (a modal layer's background), takes the touch
//     and presses nothing.
//   - once it has moved more than kDragThreshold pixels from where it went down, a touch with a
//     drag target that takes touches drags it (BeginDrag, a Drag for each move, EndDrag when the
//     touch ends) and presses nothing.
//   - a touch that ends over an element whose target is the selectable it began on taps it when
//     that takes touches (TakesTouches): a button clicks, a toggle flips, a drop-down opens or
//     closes its option list. Ending elsewhere, a
//     cancel, or a target that went meanwhile taps nothing.
// Each finger's last touch is kept as an Outcome until the finger next goes down, for the latest
// kOutcomesKept fingers, so a script can tell what its tap reached. One finger drives a scroll area
// at a time: another that drags on it meanwhile moves nothing. When the driving finger lifts,
// another finger still on the area (the one that went down first) holds it and drives it on from
// where it is, so the area glides only once its last finger has lifted; that finger's lift taps
// nothing. A finger that goes down again while still held (its end lost to Input::Reset) ends
// what it dragged first. A tap's listeners may destroy anything (the target, its screen, the
// element under the touch): the pass holds what it calls until the call has returned and keeps
// only weak references across frames. Main thread only.
class UIInput {
public:
    static constexpr float kDragThreshold = 10.0f;
    static constexpr std::size_t kOutcomesKept = 16;

    struct Outcome {
        std::uint64_t serial = 0;          // counts the touches that went down, from 1
        Vector2 position;                  // where the finger went down
        std::string topmost;               // the object of the topmost element there ("": nothing)
        std::weak_ptr<Selectable> target;  // the selectable it went down on
        std::weak_ptr<Selectable> tapped;  // what it tapped, once it ended so
        bool dragged = false;
        bool ended = false;                // lifted or cancelled
    };
    // The last touch of a finger; none while that finger has never gone down.
    static const Outcome* Last(int finger);

    // What a touch at a screen point lands on now.
    struct Landing {
        std::shared_ptr<Graphic> topmost;
        std::shared_ptr<Selectable> target;
        std::shared_ptr<ScrollRect> dragTarget;
    };
    static Landing At(const Vector2& screenPoint);
    // A widget takes touches while it is interactable (Selectable::IsInteractable) and no enabled
    // canvas group at or above it is switched to non-interactable.
    static bool TakesTouches(const Selectable& widget);
    // What a tap that reached the widget does: a button clicks, a toggle flips, a drop-down opens or
    // closes its list, others do nothing.
    static void Tap(Selectable& widget);

    // Asked before a tap presses the widget it reached, with where the touch ended; false holds the
    // tap back (it presses nothing and is not kept as tapped). None (the default): every tap presses.
    // The screen framework installs it; Reset leaves it.
    using TapGate = std::function<bool(const Selectable& target, const Vector2& at)>;
    static void SetTapGate(TapGate gate);

    // The pass of one frame; the input pass runs it.
    static void ProcessFrame();
    static void Reset();
};

}  // namespace engine
