#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/engine/GameObject.h"
#include "sdk/core/ORNRoutineMgr.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/ThreadManager.h"
#include "sdk/core/V3SDKManager.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::OrnThreadMgr;
using sdk::V3SDKManager;
using sdktest::SdkTest;

class MainThreadTest : public SdkTest {};

TEST_F(MainThreadTest, ActionsFromAWorkerRunInOrderOnTheNextPumpPassOnTheMainThread) {
    V3SDKManager::RegisterUpdate();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<bool> onMain;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            OrnThreadMgr::RunInMainThread([&, i] {
                order.push_back(i);
                onMain.push_back(std::this_thread::get_id() == mainThread);
            });
        }
    });
    worker.join();
    Frames(5);  // under 0.1 s: the first pass has not come yet
    EXPECT_TRUE(order.empty());
    Frames(2);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(MainThreadTest, AThrowingActionLeavesTheRestForTheNextPassAndThePumpGoesOn) {
    std::vector<std::string> ran;
    OrnThreadMgr::RunInMainThread([&] { ran.push_back("a"); });
    OrnThreadMgr::RunInMainThread([] { throw std::runtime_error("boom"); });
    OrnThreadMgr::RunInMainThread([&] { ran.push_back("c"); });
    V3SDKManager::PumpOnce();
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_EQ(OrnThreadMgr::Count(), 1u);
    V3SDKManager::PumpOnce();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
}

TEST_F(MainThreadTest, AnActionQueuedFromTheMainThreadDuringADrainRunsInThatDrain) {
    int second = 0;
    OrnThreadMgr::RunInMainThread([&] { OrnThreadMgr::RunInMainThread([&] { ++second; }); });
    OrnThreadMgr::FixedUpdate();
    EXPECT_EQ(second, 1);
}

TEST_F(MainThreadTest, AProducerIsNeverBlockedByARunningAction) {
    // The action waits for a worker that posts meanwhile: with the lock held across actions this
    // would never end.
    std::atomic<bool> posted{false};
    int late = 0;
    OrnThreadMgr::RunInMainThread([&] {
        std::thread worker([&] {
            OrnThreadMgr::RunInMainThread([&] { ++late; });
            posted = true;
        });
        worker.join();
    });
    OrnThreadMgr::FixedUpdate();
    EXPECT_TRUE(posted);
    EXPECT_EQ(late, 1);
}

TEST_F(MainThreadTest, ThePumpDrainsThreadManagerRightAfterOrnThreadMgr) {
    std::vector<std::string> ran;
    sdk::ThreadManager::RunInMainThread([&] { ran.push_back("thread-manager"); });
    OrnThreadMgr::RunInMainThread([&] { ran.push_back("orn"); });
    sdk::ThreadManager::RunInMainThread([] { throw std::runtime_error("swallowed"); });
    V3SDKManager::RegisterOldUpdate();  // the older pump drains at once
    EXPECT_EQ(ran, (std::vector<std::string>{"orn", "thread-manager"}));
}

TEST_F(MainThreadTest, EitherPumpStartsOncePerProcess) {
    sdk::LogUtil::SetInternalLogEnable(true);
    V3SDKManager::RegisterUpdate();
    V3SDKManager::RegisterUpdate();
    V3SDKManager::RegisterOldUpdate();
    EXPECT_TRUE(log->Contains("already has register update"));
    EXPECT_TRUE(log->Contains("already has register old update"));
    EXPECT_EQ(sdk::ORNRoutineMgr::Count(), 1u);
}

class RoutineMgrTest : public SdkTest {
protected:
    // A task that counts its steps and waits `seconds` between them.
    static sdk::RoutineEnumerator Counting(int& steps, float seconds = 0.1f, int limit = 1000) {
        return [&steps, seconds, limit]() -> std::optional<sdk::YieldItem> {
            if (++steps > limit) return std::nullopt;
            return sdk::YieldItem(engine::Wait::Seconds(seconds));
        };
    }
};

TEST_F(RoutineMgrTest, ANameTakenAgainLogsAndTheOldTaskNeverRemovesItsSuccessor) {
    int oldSteps = 0;
    int newSteps = 0;
    sdk::ORNRoutineMgr::StartRoutine(Counting(oldSteps), "job");
    sdk::ORNRoutineMgr::StartRoutine(Counting(newSteps), "job");
    EXPECT_TRUE(log->Contains("job, 失败!"));
    Frames(30);
    EXPECT_EQ(oldSteps, 1);  // ended at its first resume
    EXPECT_GT(newSteps, 2);
    EXPECT_TRUE(sdk::ORNRoutineMgr::HasRoutine("job"));
}

TEST_F(RoutineMgrTest, ATaskWhoseOwnerIsDestroyedEndsAndLeavesTheTable) {
    int steps = 0;
    auto owner = engine::GameObject::Create("owner");
    sdk::ORNRoutineMgr::StartRoutine(Counting(steps), "owned", owner);
    Frames(10);
    const int before = steps;
    engine::EngineObject::Destroy(owner);
    Frames(20);
    EXPECT_EQ(steps, before);
    EXPECT_FALSE(sdk::ORNRoutineMgr::HasRoutine("owned"));
}

TEST_F(RoutineMgrTest, ASuspendedTaskWaitsWithoutSteppingUntilResumed) {
    int steps = 0;
    sdk::ORNRoutineMgr::StartRoutine(Counting(steps), "s");
    sdk::ORNRoutineMgr::SuspendRoutine("s");
    Frames(60);
    EXPECT_EQ(steps, 1);
    sdk::ORNRoutineMgr::ResumeRoutine("s");
    Frames(60);
    EXPECT_GT(steps, 5);
}

TEST_F(RoutineMgrTest, DelayCallRunsItsActionOnceAboutTwoSecondsOfGameTimeLater) {
    int calls = 0;
    sdk::ORNRoutineMgr::DelayCall(2.0f, [&] { ++calls; });
    Frames(115);
    EXPECT_EQ(calls, 0);
    Frames(10);
    EXPECT_EQ(calls, 1);
    Frames(200);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sdk::ORNRoutineMgr::Count(), 0u);
}

TEST_F(RoutineMgrTest, AYieldObjectGatesTheNextStep) {
    struct Gate : sdk::IYieldObject {
        bool done = false;
        bool IsDone() override { return done; }
    };
    auto gate = std::make_shared<Gate>();
    int steps = 0;
    sdk::ORNRoutineMgr::StartRoutine([&steps, gate]() -> std::optional<sdk::YieldItem> {
        if (++steps > 2) return std::nullopt;
        return sdk::YieldItem(std::static_pointer_cast<sdk::IYieldObject>(gate));
    });
    Frames(10);
    EXPECT_EQ(steps, 1);
    gate->done = true;
    Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(sdk::ORNRoutineMgr::Count(), 0u);
}

TEST_F(RoutineMgrTest, UniqueNamesCountUp) {
    const auto a = sdk::ORNRoutineMgr::GetUniqueName("p");
    const auto b = sdk::ORNRoutineMgr::GetUniqueName("p");
    EXPECT_TRUE(a.starts_with("p_0_"));
    EXPECT_TRUE(b.starts_with("p_1_"));
}

}  // namespace
