#include <gtest/gtest.h>

#include <chrono>

#include "client/FramePacer.h"

namespace {

using client::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

// A frame loop on a fake clock: each frame's work takes `work`, except the frame `stallAt`, after
// which the clock jumps by `stall`; the loop sleeps until the pacer's time. Counts the frames that
// start within `window` after the stalled frame's end.
struct Loop {
    Clock::duration work = milliseconds(2);
    int stallAt = 10;
    Clock::duration stall{};

    int FramesWithin(Clock::duration window, int frames) const {
        Clock::time_point now{};
        FramePacer pacer(kFrame, now);
        Clock::time_point stallEnd{};
        int counted = 0;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame > stallAt && now - stallEnd < window) ++counted;
            now += work;
            if (frame == stallAt) {
                now += stall;
                stallEnd = now;
            }
            now = std::max(now, pacer.Next(now));
        }
        return counted;
    }
};

TEST(FramePacerTest, FramesComeOneFrameTimeApart) {
    Clock::time_point now{};
    FramePacer pacer(kFrame, now);
    for (int frame = 1; frame <= 600; ++frame) {
        now += milliseconds(3);
        const auto next = pacer.Next(now);
        ASSERT_EQ(next, Clock::time_point{} + kFrame * frame);
        now = next;
    }
}

// After a stall the missed frames are not made up: one frame at once, then the usual pace.
TEST(FramePacerTest, AStallGivesOneFrameThenTheUsualPace) {
    struct Case {
        const char* what;
        Clock::duration stall;
    };
    const Case cases[] = {
        {"a stop of 60 s", seconds(60)},
        {"a jump of the clock by an hour", std::chrono::hours(1)},
        {"a frame of two frame times", kFrame * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Loop loop;
        loop.stall = c.stall;
        // Within the first frame time after the stall: the one frame that starts at once.
        EXPECT_EQ(loop.FramesWithin(kFrame - milliseconds(1), 5000), 1);
        // Within the second after it: the usual 60.
        EXPECT_EQ(loop.FramesWithin(seconds(1) - milliseconds(1), 5000), 60);
    }
}

// A frame late by less than its time costs the schedule nothing.
TEST(FramePacerTest, AFrameWithinItsTimeKeepsTheSchedule) {
    Clock::time_point now{};
    FramePacer pacer(kFrame, now);
    now += kFrame - milliseconds(1);
    EXPECT_EQ(pacer.Next(now), Clock::time_point{} + kFrame);
    now = Clock::time_point{} + kFrame + kFrame + milliseconds(1);  // one millisecond late
    EXPECT_EQ(pacer.Next(now), now);
    EXPECT_EQ(pacer.Next(now + milliseconds(2)), now + kFrame);
}

}  // namespace
