#include <stdexcept>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/EndOfFrameQueue.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "tests/engine/EngineFixture.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

namespace {

Routine Sequence(Log& log) {
    log.push_back("r.begin");
    co_await Wait::NextFrame();
    log.push_back("r.next");
    co_await Wait::EndOfFrame();
    log.push_back("r.end");
}

}  // namespace

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {

    auto go = GameObject::Create("A");
    AddRecorder(go, log);
    auto& loop = FrameLoop::Instance();
    loop.AddHook(FramePhase::Input, [&] { log.push_back("input"); });
    loop.AddHook(FramePhase::AfterUpdate, [&] { log.push_back("module"); });
    loop.AddHook(FramePhase::Render, [&] { log.push_back("render"); });
    auto owner = GameObject::Create("HookOwner");
    loop.AddHook(FramePhase::Render, [&] { log.push_back("owned"); }, owner->GetLifeToken());
    EngineObject::Destroy(owner);
    RoutineScheduler::Instance().Start(Sequence(log));
    log.clear();

    loop.Step();
    EndOfFrameQueue::Instance().Post([&] { log.push_back("late post"); });
    EXPECT_EQ(log, (Log{"input", "Start", "Update", "module", "r.next", "LateUpdate", "render", "r.end"}));
    log.clear();
    loop.Step();
    EXPECT_EQ(log, (Log{"input", "Update", "module", "LateUpdate", "render", "late post"}));
}

namespace {

Routine WaitSeconds(Log& log, float s) {
    co_await Wait::Seconds(s);
    log.push_back("woke at " + std::to_string(Time::frameCount()));
}

Routine Inner(Log& log) {
    log.push_back("inner");
    co_await Wait::NextFrame();
    log.push_back("inner done");
}

Routine Outer(Log& log) {
    co_await Inner(log);
    log.push_back("outer done");
}

Routine Failing() {
    co_await Wait::NextFrame();
    throw std::runtime_error("routine broke");
}

Routine Counting(int& n) {
    for (;;) {
        ++n;
        co_await Wait::NextFrame();
    }
}

}  // namespace

TEST_F(EngineTest, RoutinesWaitForTimeConditionsAndOtherRoutines) {

    auto& sched = RoutineScheduler::Instance();
    sched.Start(WaitSeconds(log, 0.2f));
    bool flag = false;
    sched.Start([](Log& l, bool& f) -> Routine {
        co_await Wait::Until([&f] { return f; });
        l.push_back("until");
    }(log, flag));
    sched.Start(Outer(log));
    EXPECT_EQ(log, (Log{"inner"}));  // the first step runs inside Start

    FrameLoop::Instance().StepFrames(1, 0.1f);
    EXPECT_EQ(log, (Log{"inner", "inner done", "outer done"}));
    flag = true;
    FrameLoop::Instance().StepFrames(2, 0.1f);
    EXPECT_EQ(log, (Log{"inner", "inner done", "outer done", "woke at 2", "until"}));
    EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(EngineTest, RoutineFailureIsLoggedAndOwnedRoutinesEndWithTheirOwner) {
    LogCapture capture;
    auto& sched = RoutineScheduler::Instance();
    sched.Start(Failing());
    FrameLoop::Instance().Step();
    EXPECT_TRUE(capture.Contains("routine broke"));

    int n = 0;
    auto go = GameObject::Create("Owner");
    auto owner = go->AddComponent<Component>();
    int id = owner->StartRoutine(Counting(n));
    FrameLoop::Instance().StepFrames(2);
    EXPECT_EQ(n, 3);
    EngineObject::Destroy(go);
    FrameLoop::Instance().StepFrames(2);
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(sched.IsRunning(id));

    int m = 0;
    int id2 = sched.Start(Counting(m));
    sched.Stop(id2);
    FrameLoop::Instance().Step();
    EXPECT_EQ(m, 1);
    EXPECT_EQ(sched.Count(), 0u);
}

TEST_F(EngineTest, EndOfFrameQueueTakesPostsFromOtherThreadsAndDropsDeadOwners) {
    auto& q = EndOfFrameQueue::Instance();
    int runs = 0;
    std::thread t([&] { q.Post([&] { ++runs; }); });
    t.join();
    auto go = GameObject::Create("Owner");
    q.Post([&] { runs += 10; }, go->GetLifeToken());
    EngineObject::Destroy(go);
    q.Post([&] {
        ++runs;
        q.Post([&] { runs += 100; });  // runs at the end of the next frame
    });
    FrameLoop::Instance().Step();
    EXPECT_EQ(runs, 2);
    FrameLoop::Instance().Step();
    EXPECT_EQ(runs, 102);
}

TEST_F(EngineTest, FrameClockAdvancesOncePerStep) {
    FrameLoop::Instance().StepFrames(3, 0.5f);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);  // each frame capped at the maximum frame time
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.5f);
}

// Hooks run in place: one that removes itself, adds others (more than the list had room for) and
// removes a later one while it runs keeps its own captures alive until it returns; what it added
// runs from the next frame.
TEST_F(EngineTest, AHookThatChangesTheHookListWhileItRunsIsSafe) {
    auto& loop = FrameLoop::Instance();
    Log log;
    int later = 0;
    int self = 0;
    auto captured = std::make_shared<std::string>("still here");
    self = loop.AddHook(FramePhase::AfterUpdate, [&, captured] {
        loop.RemoveHook(self);
        for (int i = 0; i < 64; ++i) loop.AddHook(FramePhase::AfterUpdate, [&log, i] { if (i == 0) log.push_back("added"); });
        loop.RemoveHook(later);
        log.push_back(*captured);  // its callable was not destroyed under it
    });
    later = loop.AddHook(FramePhase::AfterUpdate, [&] { log.push_back("removed before it ran"); });
    std::weak_ptr<std::string> weak = captured;
    captured.reset();
    loop.Step();
    EXPECT_EQ(log, (Log{"still here"}));
    EXPECT_TRUE(weak.expired()) << "the removed hook's callable goes after the phase";
    loop.Step();
    EXPECT_EQ(log, (Log{"still here", "added"}));
}

// A hook added during its own phase and removed before the phase ends never runs; a reset from a
// hook drops the hooks after it, those added before it in the same phase, and keeps the running
// one's captures until it returns.
TEST_F(EngineTest, HooksAddedOrResetDuringTheirPhaseNeverRunAfterBeingDropped) {
    auto& loop = FrameLoop::Instance();
    Log log;
    loop.AddHook(FramePhase::AfterUpdate, [&] {
        const int added = loop.AddHook(FramePhase::AfterUpdate, [&] { log.push_back("added then removed"); });
        loop.RemoveHook(added);
        log.push_back("first");
    });
    loop.Step();
    loop.Step();
    EXPECT_EQ(log, (Log{"first", "first"}));

    loop.Reset();
    log.clear();
    auto captured = std::make_shared<std::string>("reset ran");
    std::weak_ptr<std::string> weak = captured;
    loop.AddHook(FramePhase::AfterUpdate, [&, captured] {
        loop.AddHook(FramePhase::AfterUpdate, [&] { log.push_back("added before the reset"); });
        loop.Reset();
        log.push_back(*captured);
    });
    loop.AddHook(FramePhase::AfterUpdate, [&] { log.push_back("after the reset"); });
    captured.reset();
    loop.Step();
    EXPECT_TRUE(weak.expired());
    loop.Step();
    EXPECT_EQ(log, (Log{"reset ran"}));
}

namespace {

// Components that each do work in only one of the frame's passes.
struct OnlyUpdates : Component {
    int* count = nullptr;
    void Update() override { ++*count; }
};
struct OnlyLateUpdates : Component {
    int* count = nullptr;
    void LateUpdate() override { ++*count; }
};
struct Neither : Component {};

}  // namespace

// A pass skips a component whose call there is the default, and only that pass: the other pass
// keeps calling it every frame, across a disable and a copy.
TEST_F(EngineTest, AComponentWithWorkInOnePassIsCalledThereEveryFrame) {
    int updates = 0, lateUpdates = 0;
    auto go = GameObject::Create("A");
    go->AddComponent<Neither>();
    auto u = go->AddComponent<OnlyUpdates>();
    u->count = &updates;
    auto l = go->AddComponent<OnlyLateUpdates>();
    l->count = &lateUpdates;
    auto& loop = FrameLoop::Instance();
    loop.StepFrames(5);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(lateUpdates, 5);
    u->SetEnabled(false);
    l->SetEnabled(false);
    loop.StepFrames(2);
    u->SetEnabled(true);
    l->SetEnabled(true);
    loop.StepFrames(3);
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(lateUpdates, 8);
    auto copy = GameObject::Instantiate(go);
    loop.StepFrames(2);
    EXPECT_EQ(updates, 12) << "the copy's and the original's";
    EXPECT_EQ(lateUpdates, 12);
}
