#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/runtime/StateRegistry.h"
#include "sdk/core/SdkTimers.h"
#include "tests/support/StateWait.h"

namespace {

// Waits on the steady clock until done holds (the limit only ends a wait that hangs).
template <class Done>
bool WaitFor(Done done) {
    const auto until = std::chrono::steady_clock::now() + testsupport::kStateWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class SteadyTimers : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        sdk::SdkTimers::Instance().UseManualClock(false);
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

// The clock moved on by an hour: the hourly timer fires at once, and a 30 s timer that missed 120
// ticks fires once, not 120 times, then keeps its schedule.
TEST_F(SteadyTimers, AJumpFiresWhatFellDueOnceEach) {
    auto& timers = sdk::SdkTimers::Instance();
    std::atomic<int> hourly{0}, often{0};
    const int hour = timers.Schedule(3600000, 3600000, [&] { ++hourly; });
    const int beat = timers.Schedule(30000, 30000, [&] { ++often; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(hourly.load(), 0);
    const auto before = timers.NowMs();
    timers.Jump(3600000);
    EXPECT_GE(timers.NowMs() - before, 3600000);
    ASSERT_TRUE(WaitFor([&] { return hourly.load() == 1; }));
    // The earlier-due timer fires first, so it has run by now.
    EXPECT_EQ(often.load(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(hourly.load(), 1);
    EXPECT_EQ(often.load(), 1);
    EXPECT_TRUE(timers.IsScheduled(hour));
    EXPECT_TRUE(timers.IsScheduled(beat));
    // A second jump of one period brings the next tick of each.
    timers.Jump(3600000);
    ASSERT_TRUE(WaitFor([&] { return hourly.load() == 2 && often.load() == 2; }));
}

// On the manual clock a jump is an advance: every tick in between runs, in time order.
TEST(ManualTimers, AJumpAdvancesTheManualClock) {
    platform::StateRegistry::ResetAll();
    auto& timers = sdk::SdkTimers::Instance();
    timers.UseManualClock(true);
    int often = 0;
    timers.Schedule(30000, 30000, [&] { ++often; });
    timers.Jump(90000);
    EXPECT_EQ(often, 3);
    platform::StateRegistry::ResetAll();
}

}  // namespace
