#pragma once

#include <vector>

#include "platform/engine/input/InputSource.h"

namespace engine {

// Input that a test (or the run command) scripts: each call queues an event for the next frame's
// input pass. Events of one finger or key apply one per frame, so a press and a release queued
// together give a Began frame and then an Ended frame. Main thread only.
class ScriptedInput : public InputSource {
public:
    void TouchDown(int finger, const Vector2& position) { Queue({InputEvent::Kind::TouchDown, finger, position}); }
    void TouchMove(int finger, const Vector2& position) { Queue({InputEvent::Kind::TouchMove, finger, position}); }
    void TouchUp(int finger) { Queue({InputEvent::Kind::TouchUp, finger, {}}); }
    void TouchCancel(int finger) { Queue({InputEvent::Kind::TouchCancel, finger, {}}); }
    void KeyDown(KeyCode key) { Queue({InputEvent::Kind::KeyDown, 0, {}, key}); }
    void KeyUp(KeyCode key) { Queue({InputEvent::Kind::KeyUp, 0, {}, key}); }
    // A key pressed for one frame: down now, up the frame after.
    void PressKey(KeyCode key) {
        KeyDown(key);
        KeyUp(key);
    }

    void Collect(std::vector<InputEvent>& out) override;
    std::size_t pending() const { return events_.size(); }

private:
    void Queue(const InputEvent& e) { events_.push_back(e); }
    std::vector<InputEvent> events_;
};

}  // namespace engine
