// Jobs: both modes give the same arrays, dependencies hold, batches are fixed, completions run
// once on the main thread and may destroy what scheduled them.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/jobs/ParallelFor.h"
#include "platform/runtime/StateRegistry.h"

using namespace engine;

namespace {

class JobsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

// A per-index job with a little arithmetic and no shared writes.
struct SquareJob {
    const float* in = nullptr;
    float* out = nullptr;
    void Execute(std::int32_t i) { out[i] = std::sqrt(in[i] * in[i] + 1.0f) * 0.5f + static_cast<float>(i % 7); }
};

// Reads what another job wrote: proves it ran after that job.
struct AddJob {
    const float* in = nullptr;
    float* out = nullptr;
    void Execute(std::int32_t i) { out[i] = in[i] + 1.0f; }
};

std::vector<float> RunSquare(int length, int batch) {
    std::vector<float> in(static_cast<std::size_t>(length)), out(static_cast<std::size_t>(length), -1.0f);
    for (int i = 0; i < length; ++i) in[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.37f - 11.0f;
    SquareJob job{in.data(), out.data()};
    ScheduleParallelFor(job, length, batch).Complete();
    return out;
}

TEST_F(JobsTest, SerialIsTheDefaultAndRunsAtSchedule) {
    EXPECT_FALSE(JobSystem::IsParallel());
    std::vector<float> in{1, 2, 3}, out(3, 0);
    JobHandle h = ScheduleParallelFor(AddJob{in.data(), out.data()}, 3, 2);
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(out, (std::vector<float>{2, 3, 4}));
}

TEST_F(JobsTest, SerialAndParallelGiveIdenticalArrays) {
    for (auto [length, batch] : std::vector<std::pair<int, int>>{{0, 32}, {1, 32}, {31, 32}, {32, 32}, {33, 32},
                                                                 {1023, 32}, {5000, 16}, {777, 1}, {100, 0}}) {
        JobSystem::UseSerial();
        const auto serial = RunSquare(length, batch);
        JobSystem::UseParallel(4);
        const auto parallel = RunSquare(length, batch);
        ASSERT_EQ(serial.size(), parallel.size());
        for (std::size_t i = 0; i < serial.size(); ++i) {
            ASSERT_EQ(std::memcmp(&serial[i], &parallel[i], sizeof(float)), 0) << length << "/" << batch << " at " << i;
        }
    }
}

TEST_F(JobsTest, BatchesAreFixedSlicesOfTheRange) {
    std::vector<std::pair<int, int>> seen;
    JobSystem::Schedule(70, 32, [&](std::int32_t b, std::int32_t e) { seen.emplace_back(b, e); }).Complete();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 32}, {32, 64}, {64, 70}}));

    JobSystem::UseParallel(4);
    std::vector<std::atomic<int>> hits(70);
    std::atomic<int> wrongSize{0};
    JobSystem::Schedule(70, 32, [&](std::int32_t b, std::int32_t e) {
        if (b % 32 != 0 || (e - b != 32 && e != 70)) wrongSize.fetch_add(1);
        for (int i = b; i < e; ++i) hits[static_cast<std::size_t>(i)].fetch_add(1);
    }).Complete();
    EXPECT_EQ(wrongSize.load(), 0);
    for (auto& h : hits) EXPECT_EQ(h.load(), 1);
}

TEST_F(JobsTest, DependenciesRunFirstInBothModes) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(3);
        const int n = 4096;
        std::vector<float> a(n, 0.0f), b(n, 0.0f), c(n, 0.0f), d(n, 0.0f);
        // a: i; b = a + 1; c = b + 1; d = c + 1 scheduled before any has had time to run.
        JobHandle first = JobSystem::Schedule(n, 64, [&](std::int32_t s, std::int32_t e) {
            for (int i = s; i < e; ++i) a[static_cast<std::size_t>(i)] = static_cast<float>(i);
        });
        JobHandle second = ScheduleParallelFor(AddJob{a.data(), b.data()}, n, 32, first);
        JobHandle third = ScheduleParallelFor(AddJob{b.data(), c.data()}, n, 128, second);
        // A job after a combination waits for both sides.
        JobHandle both = JobHandle::CombineDependencies(third, first);
        ScheduleParallelFor(AddJob{c.data(), d.data()}, n, 16, both).Complete();
        for (int i = 0; i < n; ++i) ASSERT_EQ(d[static_cast<std::size_t>(i)], static_cast<float>(i) + 3.0f) << parallel;
        EXPECT_TRUE(first.IsCompleted());
        EXPECT_TRUE(third.IsCompleted());
    }
}

TEST_F(JobsTest, ManyJobsInFlightThenSwitchBackToSerial) {
    JobSystem::UseParallel(8);
    const int jobs = 64, n = 2048;
    std::vector<std::vector<float>> in(jobs, std::vector<float>(n, 2.0f)), out(jobs, std::vector<float>(n, 0.0f));
    std::vector<JobHandle> handles;
    JobHandle chain;
    for (int j = 0; j < jobs; ++j) {
        handles.push_back(ScheduleParallelFor(AddJob{in[static_cast<std::size_t>(j)].data(), out[static_cast<std::size_t>(j)].data()}, n, 32));
        chain = JobHandle::CombineDependencies(chain, handles.back());
    }
    chain.Complete();
    for (const auto& h : handles) EXPECT_TRUE(h.IsCompleted());
    JobSystem::UseSerial();
    EXPECT_EQ(JobSystem::WorkerCount(), 0);
    for (const auto& o : out) EXPECT_EQ(o, std::vector<float>(n, 3.0f));
}

TEST_F(JobsTest, CompletionsRunOnceAtCompleteAndSkipGoneOwners) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(2);
        std::vector<int> calls;
        auto owner = GameObject::Create("owner");
        JobHandle h = JobSystem::Schedule(100, 10, [](std::int32_t, std::int32_t) {});
        h.AddCompletion([] { throw std::runtime_error("completion"); });
        h.AddCompletion([&] { calls.push_back(1); });
        h.AddCompletion([&] { calls.push_back(2); }, owner->GetLifeToken());
        LogCapture capture;
        EngineObject::Destroy(owner);
        EXPECT_TRUE(calls.empty()) << "completions wait for Complete";
        h.Complete();
        h.Complete();
        EXPECT_EQ(calls, std::vector<int>{1}) << "once, and not for a destroyed owner";
        EXPECT_TRUE(capture.Contains("completion")) << "a failing completion is logged, the rest run";
        h.AddCompletion([&] { calls.push_back(3); });
        EXPECT_EQ(calls, (std::vector<int>{1, 3})) << "added after Complete: runs at once";
        JobSystem::UseSerial();
    }
}

// A job's own jobs run inline on its thread and are done when Schedule returns; their
// completions wait for the main thread's Complete of their handles.
TEST_F(JobsTest, AJobsOwnJobsRunInlineAndLeaveCompletionsToTheMainThread) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(4);
        static constexpr int kOuter = 16, kInner = 40;
        std::vector<int> out(kOuter * kInner, -1);
        std::vector<JobHandle> inner(kOuter);
        std::vector<char> wrong(kOuter, 0);
        int completions = 0;
        JobHandle outer = JobSystem::Schedule(kOuter, 1, [&](std::int32_t begin, std::int32_t end) {
            for (std::int32_t i = begin; i < end; ++i) {
                JobHandle first = JobSystem::Schedule(kInner, 8, [&out, i](std::int32_t b, std::int32_t e) {
                    for (std::int32_t j = b; j < e; ++j) out[static_cast<std::size_t>(i * kInner + j)] = j;
                });
                // Depends on the first: reads what it wrote.
                JobHandle second = JobSystem::Schedule(kInner, 8, [&out, i](std::int32_t b, std::int32_t e) {
                    for (std::int32_t j = b; j < e; ++j) out[static_cast<std::size_t>(i * kInner + j)] += 1000;
                }, first);
                JobHandle both = JobHandle::CombineDependencies(first, second);
                both.AddCompletion([&completions] { ++completions; });
                both.Complete();
                wrong[static_cast<std::size_t>(i)] = !JobSystem::InsideJob() || !both.IsCompleted() || completions != 0;
                inner[static_cast<std::size_t>(i)] = both;
            }
        });
        outer.Complete();
        EXPECT_FALSE(JobSystem::InsideJob());
        EXPECT_EQ(wrong, std::vector<char>(kOuter, 0)) << "done at once inside, completions not run there";
        for (int k = 0; k < kOuter * kInner; ++k) ASSERT_EQ(out[static_cast<std::size_t>(k)], 1000 + k % kInner) << k;
        EXPECT_EQ(completions, 0);
        for (auto& h : inner) h.Complete();
        EXPECT_EQ(completions, kOuter) << "on the main thread, once each";
        JobSystem::UseSerial();
    }
}

// A job's own job completed quietly inside it needs nothing more of the main thread: a completion
// added afterwards on the main thread runs at once. One with a completion or a failure is left
// for the main thread's Complete.
TEST_F(JobsTest, QuietInnerJobsAreCompletedInsideTheirJob) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(4);
        std::vector<JobHandle> inner(3);
        std::vector<char> quiet(3, 2);
        JobHandle outer = JobSystem::Schedule(3, 1, [&](std::int32_t begin, std::int32_t end) {
            for (std::int32_t i = begin; i < end; ++i) {
                JobHandle h = JobSystem::Schedule(4, 1, [i](std::int32_t, std::int32_t) {
                    if (i == 2) throw std::runtime_error("inner");
                });
                if (i == 1) h.AddCompletion([] {});
                h.Complete();
                quiet[static_cast<std::size_t>(i)] = h.CompleteQuietly();
                inner[static_cast<std::size_t>(i)] = h;
            }
        });
        outer.Complete();
        EXPECT_EQ(quiet, (std::vector<char>{1, 0, 0}));
        int ran = 0;
        inner[0].AddCompletion([&ran] { ++ran; });
        EXPECT_EQ(ran, 1) << "already completed";
        LogCapture capture;
        for (auto& h : inner) h.Complete();
        int lines = 0;
        for (const auto& e : capture.Entries()) lines += e.message.find("inner") != std::string::npos;
        EXPECT_EQ(lines, 1) << "the inner failure, reported once by the main thread";
        EXPECT_TRUE(JobHandle().CompleteQuietly());
        JobSystem::UseSerial();
    }
}

// The main thread lends a hand one claim at a time: in serial mode there is nothing to claim;
// in parallel mode claims until none is left, and the job then finishes with every batch run once.
TEST_F(JobsTest, HelpOnceRunsOneClaimAtATime) {
    std::vector<int> runs(64, 0);
    auto work = [&runs](std::int32_t b, std::int32_t e) {
        for (std::int32_t i = b; i < e; ++i) ++runs[static_cast<std::size_t>(i)];
    };
    JobHandle serial = JobSystem::Schedule(64, 1, work);
    EXPECT_FALSE(serial.HelpOnce());
    EXPECT_FALSE(JobHandle().HelpOnce());
    JobSystem::UseParallel(2);
    JobHandle h = JobSystem::Schedule(64, 1, work);
    int claims = 0;
    while (h.HelpOnce()) ++claims;
    EXPECT_LE(claims, 64);
    h.Complete();
    EXPECT_FALSE(h.HelpOnce());
    EXPECT_EQ(runs, std::vector<int>(64, 2));
    JobSystem::UseSerial();
}

// Schedules a job in Update whose completion destroys this component's object; a second
// completion of the same handle then reads the component through a weak reference only.
class Scheduler : public Component {
public:
    std::vector<float> data = std::vector<float>(256, 1.0f);
    std::vector<float> result = std::vector<float>(256, 0.0f);
    bool* secondSawGone = nullptr;

protected:
    void Update() override {
        JobHandle h = ScheduleParallelFor(AddJob{data.data(), result.data()}, 256, 32);
        std::weak_ptr<GameObject> self = gameObject();
        auto token = GetLifeToken();
        h.AddCompletion([self] {
            if (auto go = self.lock()) EngineObject::Destroy(go);
        });
        h.AddCompletion([this, token] {
            // Still readable memory: released only at the frame's end.
            if (secondSawGone) *secondSawGone = !token.IsAlive() && result[0] == 2.0f;
        });
        h.Complete();
        result[1] = 5.0f;  // its own fields outlive the destroy until the frame ends
    }
};

TEST_F(JobsTest, DestroyDuringACompletionCallbackIsSafe) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(2);
        bool sawGone = false;
        auto go = GameObject::Create("scheduler");
        go->AddComponent<Scheduler>()->secondSawGone = &sawGone;
        std::weak_ptr<GameObject> weak = go;
        go.reset();
        FrameLoop::Instance().Step();
        EXPECT_TRUE(sawGone);
        EXPECT_FALSE(Alive(weak));
        FrameLoop::Instance().Step();
        EXPECT_TRUE(weak.expired()) << "memory released after the frame";
        JobSystem::UseSerial();
    }
}

TEST_F(JobsTest, AFailingJobIsReportedOnceAtComplete) {
    for (bool parallel : {false, true}) {
        if (parallel) JobSystem::UseParallel(2);
        LogCapture capture;
        JobHandle h = JobSystem::Schedule(64, 8, [](std::int32_t b, std::int32_t) {
            if (b == 16) throw std::runtime_error("bad index");
        });
        std::vector<float> in(8, 1.0f), out(8, 0.0f);
        JobHandle after = ScheduleParallelFor(AddJob{in.data(), out.data()}, 8, 8, h);
        after.Complete();
        EXPECT_EQ(out[0], 2.0f) << "dependents still run";
        h.Complete();
        h.Complete();
        int lines = 0;
        for (const auto& e : capture.Entries()) lines += e.message.find("bad index") != std::string::npos;
        EXPECT_EQ(lines, 1);
        JobSystem::UseSerial();
    }
}

// A job run inline in parallel mode runs on the calling thread before RunInline returns: after the
// workers' job it depends on, with its own jobs inline, and its failure reported at Complete.
TEST_F(JobsTest, RunInlineRunsHereAfterItsDependencyInParallelMode) {
    JobSystem::UseParallel(4);
    LogCapture capture;
    std::vector<int> out(4096, 0);
    JobHandle first = JobSystem::Schedule(4096, 16, [&out](std::int32_t b, std::int32_t e) {
        for (std::int32_t i = b; i < e; ++i) out[static_cast<std::size_t>(i)] = i;
    });
    const auto main = std::this_thread::get_id();
    bool elsewhere = false, nestedOutside = false;
    JobHandle second = JobSystem::RunInline(4096, 64, [&](std::int32_t b, std::int32_t e) {
        elsewhere |= std::this_thread::get_id() != main;
        JobHandle nested = JobSystem::Schedule(e - b, 8, [&, b](std::int32_t nb, std::int32_t ne) {
            nestedOutside |= std::this_thread::get_id() != main;
            for (std::int32_t i = b + nb; i < b + ne; ++i) out[static_cast<std::size_t>(i)] += 1;
        });
        nested.Complete();
        if (e == 4096) throw std::runtime_error("bad batch");  // the last batch, after its own job
    }, first);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(nestedOutside);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], i + 1) << i;
    second.Complete();
    EXPECT_TRUE(capture.Contains("bad batch"));
}

}  // namespace
