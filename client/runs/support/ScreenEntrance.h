#pragma once

namespace engine {
class GameObject;
}

namespace client {

// When a screen that has just opened stands still as a player would read it: at least kMinFrames
// after it opened, then once no tween moves any of its elements, and after kMaxFrames in any case
// (an element turning or pulsing for as long as the screen is open, or a timer, is not part of its
// entrance). Main thread only.
class ScreenEntrance {
public:
    static constexpr long long kMinFrames = 30;
    static constexpr long long kMaxFrames = 240;

    // Whether a tween is still to end on the object or on anything below it.
    static bool Moving(const engine::GameObject& go);
    static bool Over(const engine::GameObject& go, long long framesOpen) {
        return framesOpen >= kMinFrames && (framesOpen >= kMaxFrames || !Moving(go));
    }
};

}  // namespace client
