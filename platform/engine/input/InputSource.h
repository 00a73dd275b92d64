#pragma once

#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/input/Touch.h"

namespace engine {

// One raw input event as a device (or a script) reports it.
struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp };
    Kind kind = Kind::TouchDown;
    int fingerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
};

// Where the input of a frame comes from: the input pass asks it once per frame for the events
// since the last frame, in the order they happened. Main thread only.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Collect(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
