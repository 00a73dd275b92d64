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
// which the clock jumps by `stall`; the loop sleeps until the pacer's time.
struct Loop {
    Clock::duration work = milliseconds(2);
    int stallAt = 10;
    Clock::duration stall{};

    struct Counts {
        int atOnce = 0;      // frames after the stall that started with no wait before them
        int inASecond = 0;   // frames that started within the second after the first of them (its last
                             // millisecond left out: the 61st frame falls on it)
    };
    Counts Run(int frames) const {
        Clock::time_point now{};
        FramePacer pacer(kFrame, now);
        Clock::time_point stallEnd{};
        Counts counts;
        bool waited = false;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame > stallAt && now - stallEnd < seconds(1) - milliseconds(1)) ++counts.inASecond;
            now += work;
            if (frame == stallAt) {
                now += stall;
                stallEnd = now;
            }
            const auto next = pacer.Next(now);
            if (frame >= stallAt && !waited) {
                if (next > now) {
                    waited = true;
                } else {
                    ++counts.atOnce;
                }
            }
            now = std::max(now, next);
        }
        return counts;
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
        // Enough frames for every missed one of the hour to be made up, were they made up.
        const auto counts = loop.Run(220000);
        EXPECT_EQ(counts.atOnce, 1);
        EXPECT_EQ(counts.inASecond, 60);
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
