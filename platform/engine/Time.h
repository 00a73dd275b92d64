#pragma once

#include <cstdint>

namespace engine {

// The frame clock. The frame loop advances it once per frame; game code reads it and
// never the wall clock, so tests control time completely.
class Time {
public:
    // Game time in seconds since start-up, read at the start of the frame.
    static float time() { return static_cast<float>(time_); }
    // Duration of the current frame in seconds (capped by maximumDeltaTime); inside the fixed-step
    // pass it reads fixedDeltaTime.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Length of one fixed step of game time (0.02 s unless set; values not above 0 are refused).
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float seconds);
    // Game time at the start of the current (or last) fixed step.
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static bool inFixedTimeStep() { return inFixedStep_; }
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

    // The frame loop's fixed-step pass: true while another fixed step is due in this frame, and
    // moves the fixed clock on by one step; EndFixedSteps leaves the pass.
    static bool BeginFixedStep();
    static void EndFixedSteps() { inFixedStep_ = false; }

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
    static inline float fixedDeltaTime_ = 0.02f;
    static inline double fixedTime_ = 0.0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
