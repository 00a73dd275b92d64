#pragma once

#include <functional>

namespace engine {

// A share of one frame's wall time for work that outside input can make long (the dispatch of
// received messages): the work asks Spent() after each piece and leaves the rest, in order, for the
// next frame. Game logic still reads only the frame clock; this decides how much of a queue one
// frame takes, never what happens. The clock is the device's monotonic one; tests install their own.
class FrameBudget {
public:
    explicit FrameBudget(double seconds);
    bool Spent() const;

    // Seconds from any fixed point; empty restores the device's clock.
    static void SetClock(std::function<double()> clock);

private:
    double end_;
};

}  // namespace engine
