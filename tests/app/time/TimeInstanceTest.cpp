#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/time/TimeInstance.h"
#include "platform/engine/LifeToken.h"
#include "platform/engine/Time.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using app::TimeInstance;

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Time::Reset();
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        engine::Time::Reset();
    }

    TimeInstance& timers() { return TimeInstance::Instance(); }

    // One frame: the clock advances, then the timers are updated; returns the frame's number (1-based).
    void Frame(float seconds = 1.0f / 60.0f) {
        engine::Time::Advance(seconds);
        ++frame_;
        timers().Update();
    }
    void Frames(int n, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Frame(seconds);
    }
    // A timer action that records the frame it ran in under a label.
    TimeInstance::Action Log(std::string label) {
        return [this, label] { log_.push_back(label + "@" + std::to_string(frame_)); };
    }

    int frame_ = 0;
    std::vector<std::string> log_;
};

TEST_F(TimersTest, FirstTimerIsIdZeroAndRunsEveryTenthUpdate) {
    std::vector<int> runs;
    const int id = timers().AddTimerCallback(0.0f, [&] { runs.push_back(frame_); }, true);
    EXPECT_EQ(id, 0);
    Frames(30);
    EXPECT_EQ(runs, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(timers().NeedUpdate(), 0);
}

TEST_F(TimersTest, ConsecutiveIdsFallIntoConsecutiveBuckets) {
    // All due at once: each runs in the first frame whose counter equals its bucket.
    for (int i = 0; i < 12; ++i) timers().AddTimerCallback(0.0f, Log("t" + std::to_string(i)), false);
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"t1@1", "t2@2", "t3@3", "t4@4", "t5@5", "t6@6", "t7@7", "t8@8",
                                              "t9@9", "t0@10"}));
    Frames(10);
    EXPECT_EQ(log_[10], "t11@11");
    EXPECT_EQ(log_[11], "t10@20");
}

// Frames of 1/64 s keep game time exact in a float, so due times fall on known frames.
constexpr float kFrame = 1.0f / 64.0f;

TEST_F(TimersTest, RepeatingTimerIsReArmedFromTheTimeItRan) {
    struct Case {
        float period;
        int expectedGap;  // frames between runs: whole turns of 10 frames covering the period
    } const cases[] = {
        {0.0f, 10}, {-1.0f, 10}, {0.1f, 10}, {10 * kFrame, 10}, {11 * kFrame, 20}, {0.5f, 40}, {1.0f, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        platform::StateRegistry::ResetAll();
        engine::Time::Reset();
        frame_ = 0;
        std::vector<int> runs;
        timers().AddTimerCallback(c.period, [&] { runs.push_back(frame_); }, true);
        Frames(300, kFrame);
        ASSERT_GE(runs.size(), 4u);
        for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i] - runs[i - 1], c.expectedGap) << i;
    }
}

TEST_F(TimersTest, OneShotRunsAtTheFirstTurnOfItsBucketAtOrAfterItsDueTime) {
    const int exact = timers().AddTimerCallback(10 * kFrame, Log("exact"), false);  // bucket 0, due at frame 10
    timers().AddTimerCallback(12 * kFrame, Log("late"), false);                      // bucket 1, due at frame 12
    Frames(9, kFrame);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(timers().IsLive(exact));
    Frames(30, kFrame);
    EXPECT_EQ(log_, (std::vector<std::string>{"exact@10", "late@21"}));
    EXPECT_EQ(timers().LiveCount(), 0u);
    EXPECT_EQ(timers().FreeCount(), 2u);
}

TEST_F(TimersTest, AnEndedIdIsHandedOutAgain) {
    const int first = timers().AddTimerCallback(0.0f, Log("a"), false);
    Frames(10);
    ASSERT_EQ(log_.size(), 1u);
    const int second = timers().AddTimerCallback(5.0f, Log("b"), false);
    EXPECT_EQ(second, first);
    // An owner that kept the old id removes the new timer with it.
    timers().RemoveCallback(first);
    EXPECT_FALSE(timers().IsLive(second));
    EXPECT_EQ(timers().NoUsedIndex(), 1);
}

TEST_F(TimersTest, FreedIdsAreReusedLastFreedFirst) {
    for (int i = 0; i < 4; ++i) timers().AddTimerCallback(9.0f, [] {}, false);
    timers().RemoveCallback(1);
    timers().RemoveCallback(2);
    EXPECT_EQ(timers().AddTimerCallback(9.0f, [] {}, false), 2);
    EXPECT_EQ(timers().AddTimerCallback(9.0f, [] {}, false), 1);
    EXPECT_EQ(timers().AddTimerCallback(9.0f, [] {}, false), 4);
    EXPECT_EQ(timers().NoUsedIndex(), 5);
    EXPECT_EQ(timers().LiveIdsInOrder(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(TimersTest, AReusedIdTakesBackItsPlaceInTheRegistry) {
    // Ids 0 and 10 share bucket 0; re-added, id 0 is walked ahead of 10 again, not placed at the end.
    for (int i = 0; i < 10; ++i) timers().AddTimerCallback(99.0f, [] {}, false);
    timers().AddTimerCallback(0.0f, Log("ten"), false);
    timers().RemoveCallback(0);
    EXPECT_EQ(timers().AddTimerCallback(0.0f, Log("zero"), false), 0);
    Frames(20);
    EXPECT_EQ(log_, (std::vector<std::string>{"zero@10", "ten@20"}));
}

TEST_F(TimersTest, OneOneShotPerFrameAndLaterTimersOfItsBucketWait) {
    // Bucket 4: one-shots 4, 14, 24 and a repeating timer 34, all due.
    for (int i = 0; i < 35; ++i) {
        if (i % 10 != 4) timers().AddTimerCallback(99.0f, [] {}, false);
        else if (i < 34) timers().AddTimerCallback(0.0f, Log("once" + std::to_string(i)), false);
        else timers().AddTimerCallback(0.0f, Log("loop"), true);
    }
    Frames(44);
    EXPECT_EQ(log_, (std::vector<std::string>{"once4@4", "once14@14", "once24@24", "loop@34", "loop@44"}));
}

TEST_F(TimersTest, RepeatingTimersOfABucketAllRunInOneTurn) {
    timers().AddTimerCallback(0.0f, Log("a"), true);
    for (int i = 1; i < 10; ++i) timers().AddTimerCallback(99.0f, [] {}, false);
    timers().AddTimerCallback(0.0f, Log("b"), true);
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"a@10", "b@10"}));
}

TEST_F(TimersTest, AnActionThatChangesTheRegistryEndsTheWalk) {
    // Bucket 0 holds repeating 0, 10 and 20. In the first turn 0 adds a timer, so 10 and 20 wait;
    // in the second turn 10 removes 20, so nothing after it runs.
    bool added = false;
    timers().AddTimerCallback(0.0f, [&] {
        log_.push_back("zero");
        if (!added) {
            added = true;
            timers().AddTimerCallback(99.0f, [] {}, false);
        }
    }, true);
    for (int i = 1; i < 10; ++i) timers().AddTimerCallback(99.0f, [] {}, false);
    bool removed = false;
    timers().AddTimerCallback(0.0f, [&] {
        log_.push_back("ten");
        if (!removed) {
            removed = true;
            timers().RemoveCallback(20);
        }
    }, true);
    for (int i = 11; i < 20; ++i) timers().AddTimerCallback(99.0f, [] {}, false);
    timers().AddTimerCallback(0.0f, Log("twenty"), true);
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"zero"}));
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"zero", "zero", "ten"}));
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"zero", "zero", "ten", "zero", "ten"}));
    // The repeating timers that changed the registry were re-armed before the walk ended.
    EXPECT_FLOAT_EQ(timers().Find(0)->callBackTime, engine::Time::time());
}

TEST_F(TimersTest, OneShotThatRemovesItselfIsFreedOnce) {
    int id = -1;
    id = timers().AddTimerCallback(0.0f, [&] { timers().RemoveCallback(id); }, false);
    Frames(10);
    EXPECT_EQ(timers().LiveCount(), 0u);
    EXPECT_EQ(timers().FreeCount(), 1u);
    EXPECT_EQ(timers().AddTimerCallback(1.0f, [] {}, false), 0);
    EXPECT_EQ(timers().AddTimerCallback(1.0f, [] {}, false), 1);
}

TEST_F(TimersTest, OneShotThatRestartsItselfUnderItsOwnIdKeepsTheNewTimer) {
    // The usual "RemoveCallback(mTimer); mTimer = AddTimerCallback(...)" from inside the timer's own
    // action: the new timer reuses the same record and id and must survive the end of the old one.
    int timer = -1;
    int runs = 0;
    std::function<void()> restart = [&] {
        ++runs;
        timers().RemoveCallback(timer);
        auto keep = std::make_shared<int>(runs);  // state owned by the running action's successor
        timer = timers().AddTimerCallback(0.0f, [&, keep] { restart(); }, false);
    };
    timer = timers().AddTimerCallback(0.0f, [&] { restart(); }, false);
    Frames(30);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(timer, 0);
    EXPECT_TRUE(timers().IsLive(0));
    EXPECT_EQ(timers().LiveCount(), 1u);
    EXPECT_EQ(timers().FreeCount(), 0u);
}

TEST_F(TimersTest, AFailingActionReachesTheCallerAndItsTimerStaysAsItWas) {
    int oneShotCalls = 0;
    int loopCalls = 0;
    timers().AddTimerCallback(0.0f, [&] {
        if (++oneShotCalls < 3) throw std::runtime_error("one-shot");
    }, false);
    timers().AddTimerCallback(0.5f, [&] {
        ++loopCalls;
        throw std::runtime_error("loop");
    }, true);
    for (int f = 1; f <= 30; ++f) {
        engine::Time::Advance(1.0f / 60.0f);
        ++frame_;
        if (f == 10 || f == 20) {
            EXPECT_THROW(timers().Update(), std::runtime_error) << f;
        } else {
            EXPECT_NO_THROW(timers().Update()) << f;
        }
    }
    EXPECT_EQ(oneShotCalls, 3);  // ran at 10 and 20 (failed) and 30 (succeeded)
    EXPECT_FALSE(timers().IsLive(0));
    // The repeating timer (bucket 1) is due from frame 30 and first examined at 31; as it fails it
    // is not re-armed, so it runs again at its bucket's next turn.
    EXPECT_THROW(Frame(), std::runtime_error);
    Frames(9);
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_EQ(frame_, 41);
    EXPECT_EQ(loopCalls, 2);
}

TEST_F(TimersTest, RemovingUnknownIdsDoesNothing) {
    timers().AddTimerCallback(1.0f, Log("kept"), false);
    timers().RemoveCallback(-1);
    timers().RemoveCallback(1);
    timers().RemoveCallback(1 << 30);
    EXPECT_EQ(timers().LiveCount(), 1u);
    EXPECT_EQ(timers().FreeCount(), 0u);
    EXPECT_THROW(timers().AddTimerCallback(1.0f, nullptr, false), platform::ArgumentException);
    EXPECT_EQ(timers().NoUsedIndex(), 1);
}

TEST_F(TimersTest, TimersOfADestroyedOwnerNeverRunAndGo) {
    auto owner = std::make_shared<int>(0);
    const engine::LifeToken token{std::weak_ptr<const void>(owner)};
    const int loop = timers().AddTimerCallback(0.0f, Log("loop"), true, token);
    const int once = timers().AddTimerCallback(0.0f, Log("once"), false, token);
    timers().AddTimerCallback(0.0f, Log("free"), true);
    Frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"once@1", "free@2", "loop@10"}));
    owner.reset();
    Frames(10);
    EXPECT_EQ(log_.size(), 4u);
    EXPECT_EQ(log_.back(), "free@12");
    EXPECT_FALSE(timers().IsLive(loop));
    EXPECT_FALSE(timers().IsLive(once));
    EXPECT_EQ(timers().LiveCount(), 1u);
}

TEST_F(TimersTest, RecordsArePooled) {
    for (int round = 0; round < 5; ++round) {
        std::vector<int> ids;
        for (int i = 0; i < 8; ++i) ids.push_back(timers().AddTimerCallback(1.0f, [] {}, false));
        for (int id : ids) timers().RemoveCallback(id);
    }
    EXPECT_EQ(timers().NoUsedIndex(), 8);
    EXPECT_EQ(timers().FreeCount(), 8u);
}

}  // namespace
