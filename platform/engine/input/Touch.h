#pragma once

#include <cstdint>

#include "platform/engine/Vector2.h"

namespace engine {

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen in the current frame; positions in screen pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the frame before
    Vector2 startPosition;  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
};

// The keys the client reads.
enum class KeyCode : std::int32_t { None = 0, Backspace = 8, Return = 13, Escape = 27, Space = 32 };

}  // namespace engine
