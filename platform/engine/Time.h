#pragma once

#include <cstdint>

namespace engine {

// The frame clock. The frame loop advances it once per frame; game code reads it and
// never the wall clock, so tests control time completely.
class Time {
public:
    // Game time in seconds since start-up, read at the start of the frame.
    static float time() { return static_cast<float>(time_); }
    // Duration of the current frame in seconds (capped by maximumDeltaTime).
    static float deltaTime() { return deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static std::int32_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }

    // Advances one frame of `realSeconds` of device time; called by the frame loop only.
    static void Advance(float realSeconds);
    static void SetTimeScale(float scale) { timeScale_ = scale; }
    static void Reset();

private:
    // Sums are kept in double and read as float, so long runs do not drift frame by frame.
    static inline double time_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline double unscaledTime_ = 0.0;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double realtime_ = 0.0;
    static inline std::int32_t frameCount_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline float maximumDeltaTime_ = 0.3333333f;
};

}  // namespace engine
