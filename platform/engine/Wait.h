#pragma once

#include <functional>

namespace engine {

// What a routine waits for: `co_await Wait::NextFrame();`, `co_await Wait::Seconds(0.2f);`,
// `co_await Wait::EndOfFrame();`, `co_await Wait::Until([&] { return op->isDone(); });`.
class Wait {
public:
    enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

    // Resumes in the next frame, after Update.
    static Wait NextFrame() { return Wait(Kind::NextFrame, 0.0f, {}); }
    // Resumes in the first frame, after Update, whose game time has passed the wait (scaled time).
    static Wait Seconds(float seconds) { return Wait(Kind::Seconds, seconds, {}); }
    // The same in unscaled device time.
    static Wait SecondsRealtime(float seconds) { return Wait(Kind::SecondsRealtime, seconds, {}); }
    // Resumes at the end of the current frame (of the next one when already there).
    static Wait EndOfFrame() { return Wait(Kind::EndOfFrame, 0.0f, {}); }
    // Checked once per frame from the next frame on, after Update; resumes once it holds.
    static Wait Until(std::function<bool()> condition) { return Wait(Kind::Until, 0.0f, std::move(condition)); }
    static Wait While(std::function<bool()> condition) {
        return Until([c = std::move(condition)] { return !c(); });
    }

    Kind kind() const { return kind_; }
    float seconds() const { return seconds_; }
    const std::function<bool()>& condition() const { return condition_; }

private:
    Wait(Kind kind, float seconds, std::function<bool()> condition)
        : kind_(kind), seconds_(seconds), condition_(std::move(condition)) {}

    Kind kind_;
    float seconds_;
    std::function<bool()> condition_;
};

}  // namespace engine
