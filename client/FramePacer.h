#pragma once

#include <chrono>

namespace client {

// When the frame loop's next frame is due. Frames come one frame time apart; a frame that ends
// past the due time of the next starts the schedule again from then, so that a stall (a slow
// frame, a stopped process, a jump of the clock) is followed by one frame and then the usual pace,
// never by a burst of the frames it missed.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(Clock::duration frameTime, Clock::time_point start) : frameTime_(frameTime), next_(start) {}

    // Called when a frame's work is over, with the time then: when the next frame may start.
    Clock::time_point Next(Clock::time_point now) {
        next_ += frameTime_;
        if (now > next_) next_ = now;
        return next_;
    }

private:
    Clock::duration frameTime_;
    Clock::time_point next_;
};

}  // namespace client
