#pragma once

#include <optional>
#include <vector>

#include "platform/engine/input/InputSource.h"

namespace engine {

class GameObject;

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
    // A finger down at a screen point and up again the frame after, where it went down.
    void Tap(int finger, const Vector2& position) {
        TouchDown(finger, position);
        TouchUp(finger);
    }
    // A tap at the centre of an element's rectangle on screen; false (nothing queued) when the
    // element is not on a screen-space canvas.
    bool TapOn(int finger, const GameObject& element);
    // The centre of an element's rectangle on screen (see UIHitTest::ScreenRect).
    static std::optional<Vector2> CentreOf(const GameObject& element);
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
