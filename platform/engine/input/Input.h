#pragma once

#include <memory>
#include <vector>

#include "platform/engine/input/InputSource.h"
#include "platform/engine/input/Touch.h"

namespace engine {

// The frame's input: touches and keys, read by game code during the frame. The input pass runs
// first in every frame (the frame loop's Input phase): it ages last frame's touches (Began and
// Moved become Stationary, Ended and Canceled go), applies the source's events (one per finger
// and per key in a frame; the rest wait for the next frame), then lets the gesture service
// recognise gestures from them. Main thread only.
//
// Outside input is checked: a non-finite position, a second press of a finger that is down, a move
// or release of a finger that is not, an eleventh finger, are dropped with one log line each; at
// most kMaxPending events wait for later frames, the rest are dropped with one log line a frame.
class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr std::size_t kMaxPending = 1024;

    // The source of the frames from now on (none: no input); also starts the input pass.
    static void SetSource(std::shared_ptr<InputSource> source);
    static const std::shared_ptr<InputSource>& source();
    // Makes sure the input pass runs each frame (gestures and joysticks call it when they start).
    static void EnsurePass();

    static int touchCount();
    // The touch at an index of this frame's touches; ArgumentOutOfRangeException outside them.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down in this frame
    static bool GetKeyUp(KeyCode key);    // went up in this frame

    // The input pass of one frame; the frame loop runs it.
    static void ProcessFrame();
    static void Reset();
};

}  // namespace engine
