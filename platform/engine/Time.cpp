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

void Time::Reset() {
    time_ = unscaledTime_ = realtime_ = 0.0;
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    frameCount_ = 0;
    timeScale_ = 1.0f;
}

}  // namespace engine
