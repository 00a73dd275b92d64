#pragma once

#include <functional>

#include "platform/runtime/Object.h"

namespace engine {

// The progress of work that finishes over later frames (scene loads). Polled by its starter.
class AsyncOperation : public platform::Object {
public:
    bool isDone() const { return done_; }
    // 0 to 1; a scene load holds at 0.9 until it is activated.
    float progress() const { return progress_; }
    // Done without the result it was started for (a scene template that could not be built).
    bool failed() const { return failed_; }

    // Called once when the operation is done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Used by the engine.
    void SetProgress(float p) { progress_ = p; }
    void Complete(bool failed);

private:
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0.0f;
    std::function<void(AsyncOperation&)> completed_;
};

}  // namespace engine
