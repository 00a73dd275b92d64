#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Vector2.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

namespace app {

// One tap, one press: a tap that opened or closed a screen is not taken again by the screen that
// comes up under the same finger. Taps follow in one sequence while each ends within kInterval
// seconds (unscaled time) and kSlop pixels of the one before; once the open screens have changed
// since a tap of the sequence, a later tap of it that reaches a control of another screen than
// that tap's presses nothing (a double tap on the HUD's task button opens the task screen and
// leaves it open; one on a return closes its screen and presses nothing beneath). A tap that
// reaches the same screen again, a tap elsewhere or after a pause presses as usual. The screen
// manager installs it as the input's tap gate. Main thread only.
class ScreenTapGuard {
public:
    static constexpr float kInterval = 0.4f;
    static constexpr float kSlop = 60.0f;

    // The tap gate: whether the tap that reached `target` at `at` presses it.
    static bool Allow(const engine::Selectable& target, const engine::Vector2& at);
    // A tap ending at `at` now would not be held back for the screens changed since the last one
    // (a player's pause after a screen opened or closed under the finger is over, or the tap is elsewhere).
    static bool Settled(const engine::Vector2& at);
    // Installs the gate on the input (idempotent).
    static void Install();
    static void Reset();

    // The open screen holding the object (the UIManager's record whose object is it or above it); none.
    static std::shared_ptr<engine::GameObject> ScreenOf(const engine::GameObject& go);
};

}  // namespace app
