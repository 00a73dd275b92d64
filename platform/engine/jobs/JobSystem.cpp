#include "platform/engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/jobs/ThreadPool.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

// The shared state of one job. Hand-offs between threads go through this state's own atomics
// and mutexes (never only through the pool's internal queues), so that every write before a
// hand-off is visible after it, also to ThreadSanitizer, which cannot see inside the pool.
struct JobState {
    JobSystem::RangeFunction work;
    std::int32_t length = 0;
    std::int32_t batchSize = 1;

    // Dependencies still running, plus one held by Schedule until it has registered them all.
    std::atomic<int> pendingDependencies{1};
    // Counted among the jobs in flight; a job run inline inside another is covered by that one.
    bool counted = true;
    // Released by whoever starts the job; acquired by every batch before it reads `work`.
    std::atomic<int> started{0};
    // Parallel mode: batches are claimed in runs of `grain` by whichever thread comes (workers,
    // and the main thread while it waits); the one that completes the last batch sees every
    // batch's writes and finishes the job.
    std::int32_t batchCount = 0;
    std::int32_t grain = 1;
    std::atomic<std::int32_t> nextBatch{0};
    std::atomic<std::int32_t> batchesDone{0};

    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;                           // guarded by mutex
    std::vector<std::shared_ptr<JobState>> successors;  // guarded by mutex
    std::exception_ptr failure;                      // guarded by mutex

    // Main thread only.
    bool completedOnMain = false;
    bool failureReported = false;
    struct Completion {
        std::function<void()> fn;
        LifeToken owner;
        bool hasOwner;
    };
    std::vector<Completion> completions;
};

namespace {

int g_threads = 0;
// Jobs this thread is running the work of (nested: a job's work may run jobs of its own inline).
thread_local int t_jobDepth = 0;

struct JobDepth {
    JobDepth() { ++t_jobDepth; }
    ~JobDepth() { --t_jobDepth; }
};

void RegisterReset() {
    static const bool registered = [] {
        platform::StateRegistry::Register("engine.JobSystem", [] { JobSystem::UseSerial(); });
        return true;
    }();
    (void)registered;
}

// Jobs scheduled and not yet finished, so that a mode switch can wait for them. Never destroyed:
// a worker may still be returning from its last job while the process exits.
struct InFlight {
    std::mutex mutex;
    std::condition_variable signal;
    int count = 0;
};
InFlight& TheInFlight() {
    static auto* inFlight = new InFlight();
    return *inFlight;
}

void AddInFlight() {
    std::lock_guard<std::mutex> lock(TheInFlight().mutex);
    ++TheInFlight().count;
}

void Launch(const std::shared_ptr<JobState>& state);

void RunBatches(JobState& state, std::int32_t firstBatch, std::int32_t lastBatch) {
    const JobDepth depth;
    for (std::int32_t k = firstBatch; k < lastBatch; ++k) {
        const std::int64_t begin = static_cast<std::int64_t>(k) * state.batchSize;
        const std::int64_t end = std::min<std::int64_t>(begin + state.batchSize, state.length);
        state.work(static_cast<std::int32_t>(begin), static_cast<std::int32_t>(end));
    }
}

std::int32_t BatchCount(const JobState& state) {
    if (state.length <= 0) return 0;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(state.length) + state.batchSize - 1) / state.batchSize);
}

// Marks the job run and starts the jobs waiting only for it.
void Finish(const std::shared_ptr<JobState>& state, std::exception_ptr failure) {
    std::vector<std::shared_ptr<JobState>> ready;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->finished = true;
        if (failure && !state->failure) state->failure = failure;
        for (auto& s : state->successors) {
            if (s->pendingDependencies.fetch_sub(1, std::memory_order_acq_rel) == 1) ready.push_back(s);
        }
        state->successors.clear();
        state->work = nullptr;  // its captures may hold the last references to arrays
        // Signalled under the lock: a waiter that sees `finished` may go on at once.
        state->finishedSignal.notify_all();
    }
    for (auto& s : ready) Launch(s);
    if (!state->counted) return;
    InFlight& f = TheInFlight();
    std::lock_guard<std::mutex> lock(f.mutex);
    --f.count;
    f.signal.notify_all();
}

void RunSerial(const std::shared_ptr<JobState>& state) {
    std::exception_ptr failure;
    try {
        RunBatches(*state, 0, BatchCount(*state));
    } catch (...) {
        failure = std::current_exception();
    }
    Finish(state, failure);
}

// Jobs running in parallel mode that still have batches to claim, oldest first.
struct Running {
    std::mutex mutex;
    std::vector<std::shared_ptr<JobState>> jobs;
};
Running& TheRunning() {
    static auto* running = new Running();
    return *running;
}

// Runs one claim of the job's batches; false when none was left.
bool ClaimOnce(const std::shared_ptr<JobState>& state) {
    JobState& s = *state;
    const std::int32_t begin = s.nextBatch.fetch_add(s.grain, std::memory_order_relaxed);
    if (begin >= s.batchCount) return false;
    const std::int32_t end = std::min(begin + s.grain, s.batchCount);
    try {
        RunBatches(s, begin, end);
    } catch (...) {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.failure) s.failure = std::current_exception();
    }
    if (s.batchesDone.fetch_add(end - begin, std::memory_order_acq_rel) + (end - begin) == s.batchCount) {
        Finish(state, nullptr);
    }
    return true;
}

void Work(const std::shared_ptr<JobState>& state) {
    (void)state->started.load(std::memory_order_acquire);
    while (ClaimOnce(state)) {
    }
}

// Claims work from the oldest running job that has some; false when none has.
bool HelpOne() {
    std::shared_ptr<JobState> state;
    {
        Running& r = TheRunning();
        std::lock_guard<std::mutex> lock(r.mutex);
        std::erase_if(r.jobs, [](const std::shared_ptr<JobState>& j) {
            return j->nextBatch.load(std::memory_order_relaxed) >= j->batchCount;
        });
        if (r.jobs.empty()) return false;
        state = r.jobs.front();
    }
    Work(state);
    return true;
}

void RunOnWorker() {
    while (HelpOne()) {
    }
}

void RunParallel(const std::shared_ptr<JobState>& state) {
    state->batchCount = BatchCount(*state);
    const int threads = g_threads < 1 ? 1 : g_threads;
    // A few claims per thread: enough to even out the load, few enough to keep claiming cheap.
    state->grain = std::max<std::int32_t>(1, state->batchCount / (threads * 8));
    state->started.store(1, std::memory_order_release);
    {
        Running& r = TheRunning();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.jobs.push_back(state);
    }
    const std::int32_t claims = (state->batchCount + state->grain - 1) / state->grain;
    for (std::int32_t k = 0; k < claims && k < threads; ++k) ThreadPool::Enqueue(&RunOnWorker);
}

void Launch(const std::shared_ptr<JobState>& state) {
    // A job without batches (a combination of handles) needs no worker.
    if (ThreadPool::Running() && BatchCount(*state) > 0) {
        RunParallel(state);
    } else {
        RunSerial(state);
    }
}

}  // namespace

void JobSystem::CompleteAll() {
    InFlight& f = TheInFlight();
    std::unique_lock<std::mutex> lock(f.mutex);
    f.signal.wait(lock, [&] { return f.count == 0; });
}

void JobSystem::UseSerial() {
    RegisterReset();
    CompleteAll();
    ThreadPool::Stop();
    g_threads = 0;
}

void JobSystem::UseParallel(int threads) {
    RegisterReset();
    threads = threads < 1 ? 1 : (threads > 256 ? 256 : threads);
    CompleteAll();
    ThreadPool::Start(threads);
    g_threads = threads;
}

bool JobSystem::IsParallel() { return ThreadPool::Running(); }
bool JobSystem::InsideJob() { return t_jobDepth > 0; }
int JobSystem::WorkerCount() { return g_threads; }

JobHandle JobSystem::Schedule(std::int32_t length, std::int32_t batchSize, RangeFunction work, JobHandle dependsOn) {
    // Inside a job the nested job runs here and now, after what it depends on: the job around it
    // must not finish before it, and no other thread waits for it.
    if (InsideJob()) return RunInline(length, batchSize, std::move(work), std::move(dependsOn));
    auto state = std::make_shared<JobState>();
    state->work = work ? std::move(work) : RangeFunction([](std::int32_t, std::int32_t) {});
    state->length = length < 0 ? 0 : length;
    state->batchSize = batchSize < 1 ? 1 : batchSize;
    AddInFlight();
    if (const auto& dep = dependsOn.state_) {
        std::lock_guard<std::mutex> lock(dep->mutex);
        if (!dep->finished) {
            state->pendingDependencies.fetch_add(1, std::memory_order_relaxed);
            dep->successors.push_back(state);
        }
    }
    if (state->pendingDependencies.fetch_sub(1, std::memory_order_acq_rel) == 1) Launch(state);
    return JobHandle(state);
}

JobHandle JobSystem::RunInline(std::int32_t length, std::int32_t batchSize, RangeFunction work, JobHandle dependsOn) {
    auto state = std::make_shared<JobState>();
    state->work = work ? std::move(work) : RangeFunction([](std::int32_t, std::int32_t) {});
    state->length = length < 0 ? 0 : length;
    state->batchSize = batchSize < 1 ? 1 : batchSize;
    if (dependsOn.state_) Wait(*dependsOn.state_);
    state->pendingDependencies.store(0, std::memory_order_relaxed);
    // Done before this returns: no mode switch has it to wait for.
    state->counted = false;
    RunSerial(state);
    return JobHandle(state);
}

void JobSystem::Wait(JobState& state) {
    // The waiting thread lends a hand: it runs batches of running jobs until its own is done, so a
    // job finishes even while the workers are slow to come.
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.finished) return;
        }
        if (!ThreadPool::Running() || !HelpOne()) break;
    }
    std::unique_lock<std::mutex> lock(state.mutex);
    state.finishedSignal.wait(lock, [&] { return state.finished; });
}

void JobHandle::Complete() {
    if (!state_) return;
    JobSystem::Wait(*state_);
    // Failures and completions belong to the main thread: its next Complete of this handle.
    if (JobSystem::InsideJob()) return;
    JobState& s = *state_;
    if (!s.failureReported) {
        std::exception_ptr failure;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            failure = s.failure;
        }
        if (failure) {
            s.failureReported = true;
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Job failed: ") + e.what());
            } catch (...) {
                Debug::LogError("Job failed");
            }
        }
    }
    s.completedOnMain = true;
    // A completion may complete this handle again or add completions: take the list first and
    // keep the state alive across the calls.
    auto keep = state_;
    while (!keep->completions.empty()) {
        auto batch = std::move(keep->completions);
        keep->completions.clear();
        for (auto& c : batch) {
            if (c.hasOwner && !c.owner.IsAlive()) continue;
            if (!c.fn) continue;
            // One failing completion must not keep the others from running.
            try {
                c.fn();
            } catch (const std::exception& e) {
                Debug::LogException(std::string("Job completion failed: ") + e.what());
            } catch (...) {
                Debug::LogException("Job completion failed");
            }
        }
    }
}

bool JobHandle::CompleteQuietly() {
    if (!state_) return true;
    JobState& s = *state_;
    if (!s.completions.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.finished || s.failure) return false;
    }
    s.completedOnMain = true;
    return true;
}

bool JobHandle::HelpOnce() {
    // Started is released after the batch count is set; a job not yet started has nothing to claim.
    if (!state_ || !ThreadPool::Running() || JobSystem::InsideJob()) return false;
    if (state_->started.load(std::memory_order_acquire) == 0) return false;
    return ClaimOnce(state_);
}

bool JobHandle::IsCompleted() const {
    if (!state_) return true;
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->finished;
}

void JobHandle::AddCompletion(std::function<void()> callback) {
    if (!callback) return;
    if (!state_) {
        callback();
        return;
    }
    state_->completions.push_back({std::move(callback), LifeToken(), false});
    if (state_->completedOnMain) Complete();
}

void JobHandle::AddCompletion(std::function<void()> callback, LifeToken owner) {
    if (!callback) return;
    if (!state_) {
        if (owner.IsAlive()) callback();
        return;
    }
    state_->completions.push_back({std::move(callback), std::move(owner), true});
    if (state_->completedOnMain) Complete();
}

JobHandle JobHandle::CombineDependencies(const JobHandle& a, const JobHandle& b) {
    if (!a.state_) return b;
    if (!b.state_) return a;
    if (a.state_ == b.state_) return a;
    // An empty job after the first that also waits for the second.
    auto state = std::make_shared<JobState>();
    state->work = [](std::int32_t, std::int32_t) {};
    if (JobSystem::InsideJob() && a.IsCompleted() && b.IsCompleted()) {
        state->pendingDependencies.store(0, std::memory_order_relaxed);
        state->counted = false;
        RunSerial(state);
        return JobHandle(state);
    }
    AddInFlight();
    for (const auto* dep : {&a.state_, &b.state_}) {
        std::lock_guard<std::mutex> lock((*dep)->mutex);
        if (!(*dep)->finished) {
            state->pendingDependencies.fetch_add(1, std::memory_order_relaxed);
            (*dep)->successors.push_back(state);
        }
    }
    if (state->pendingDependencies.fetch_sub(1, std::memory_order_acq_rel) == 1) Launch(state);
    return JobHandle(state);
}

}  // namespace engine

#if defined(__SANITIZE_THREAD__)
// The pool's library is built without ThreadSanitizer, so its own hand-offs between threads are
// invisible to it: what the library itself allocates, frees and copies is not checked. Our data
// crosses threads only through JobState's atomics and mutex, which stay checked, and so does the
// work of every job.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libtbb.so\n";
}
#endif
