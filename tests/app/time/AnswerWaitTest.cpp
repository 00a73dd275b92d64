#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/time/AnswerWait.h"
#include "app/time/TimeInstance.h"
#include "platform/engine/Time.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using app::AnswerWait;

class AnswerWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::Time::Reset();
    }
    void TearDown() override {
        platform::StateRegistry::ResetAll();
        engine::Time::Reset();
    }
    // Frames of 0.1 s for `seconds` of game time.
    static void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
            engine::Time::Advance(0.1f);
            app::TimeInstance::Instance().Update();
        }
    }
};

// Only the last wait counts; a stopped one never times out; a timeout may wait again at once.
TEST_F(AnswerWaitTest, TheLastWaitAloneTimesOutAndMayWaitAgainFromItsTimeout) {
    AnswerWait wait;
    int first = 0;
    int last = 0;
    wait.Await(2.0f, [&] { ++first; });
    wait.Await(5.0f, [&] {
        if (++last == 1) wait.Await(5.0f, [&] { ++last; });
    });
    EXPECT_TRUE(wait.Waiting());
    Play(4.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    Play(2.0f);  // due at 5 s, looked at every tenth frame
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(wait.Waiting()) << "the timeout waits again";
    Play(6.0f);
    EXPECT_EQ(last, 2);
    EXPECT_FALSE(wait.Waiting());

    wait.Await(1.0f, [&] { ++first; });
    wait.Stop();
    EXPECT_FALSE(wait.Waiting());
    Play(3.0f);
    EXPECT_EQ(first, 0);
}

// A wait destroyed before its time (a screen closed meanwhile) never runs its timeout, and a copy
// of a waiting one (a screen made from its template) waits for nothing.
TEST_F(AnswerWaitTest, ADestroyedWaitNeverTimesOutAndACopyWaitsForNothing) {
    int ran = 0;
    auto wait = std::make_unique<AnswerWait>();
    wait->Await(1.0f, [&] { ++ran; });
    const AnswerWait copy(*wait);
    EXPECT_FALSE(copy.Waiting());
    wait.reset();
    AnswerWait other;
    other.Await(3.0f, [&] { ran += 10; });
    Play(2.0f);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(other.Waiting()) << "the empty timer's end leaves another wait alone";
    Play(2.0f);
    EXPECT_EQ(ran, 10);
}

}  // namespace
