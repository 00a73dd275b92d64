#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::Advance(float realSeconds) {
    if (!(realSeconds >= 0.0f) || std::isinf(realSeconds)) realSeconds = 0.0f;
    realtime_ += realSeconds;
    unscaledDeltaTime_ = std::min(realSeconds, maximumDeltaTime_);
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || std::isinf(seconds)) return;
    fixedDeltaTime_ = seconds;
}

bool Time::BeginFixedStep() {
    // The fixed clock trails game time by less than one step; a frame runs as many steps as it
    // takes to catch up (the frame's length is already capped, so their number is bounded).
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-7) {
        inFixedStep_ = false;
        return false;
    }
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

void Time::Reset() {
    time_ = unscaledTime_ = realtime_ = fixedTime_ = 0.0;
    fixedDeltaTime_ = 0.02f;
    inFixedStep_ = false;
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    frameCount_ = 0;
    timeScale_ = 1.0f;
}

}  // namespace engine
