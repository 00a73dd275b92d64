#include "platform/engine/jobs/JobSystem.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

// The shared state of one job. Hand-offs between threads go through this state's own atomics
// and mutex (not only through the pool's internal queues), so that every write before a hand-off
// is visible after it, also to ThreadSanitizer, which cannot see inside the pool's library.
struct JobState {
    JobSystem::RangeFunction work;
    std::int32_t length = 0;
    std::int32_t batchSize = 1;

    // Dependencies still running, plus one held by Schedule until it has registered them all.
    std::atomic<int> pendingDependencies{1};
    // Released by whoever starts the job; acquired by every batch before it reads `work`.
    std::atomic<int> started{0};
    // Batches not yet run; the last one to finish sees every batch's writes.
    std::atomic<std::int32_t> batchesLeft{0};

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

struct Pool {
    std::unique_ptr<oneapi::tbb::global_control> control;
    std::unique_ptr<oneapi::tbb::task_arena> arena;
    int threads = 0;
};

Pool& ThePool() {
    static Pool* pool = [] {
        auto* p = new Pool();
        platform::StateRegistry::Register("engine.JobSystem", [] { JobSystem::UseSerial(); });
        return p;
    }();
    return *pool;
}

// Jobs scheduled and not yet finished, so that a mode switch can wait for them.
std::mutex g_inFlightMutex;
std::condition_variable g_inFlightSignal;
int g_inFlight = 0;

void Launch(const std::shared_ptr<JobState>& state);

void RunBatches(JobState& state, std::int32_t firstBatch, std::int32_t lastBatch) {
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
    }
    state->finishedSignal.notify_all();
    for (auto& s : ready) Launch(s);
    {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        --g_inFlight;
    }
    g_inFlightSignal.notify_all();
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

void RunParallel(const std::shared_ptr<JobState>& state) {
    const std::int32_t batches = BatchCount(*state);
    state->batchesLeft.store(batches, std::memory_order_relaxed);
    state->started.store(1, std::memory_order_release);
    ThePool().arena->enqueue([state, batches] {
        std::exception_ptr failure;
        try {
            oneapi::tbb::parallel_for(
                oneapi::tbb::blocked_range<std::int32_t>(0, batches, 1),
                [&state](const oneapi::tbb::blocked_range<std::int32_t>& r) {
                    (void)state->started.load(std::memory_order_acquire);
                    RunBatches(*state, r.begin(), r.end());
                    state->batchesLeft.fetch_sub(r.end() - r.begin(), std::memory_order_acq_rel);
                },
                oneapi::tbb::simple_partitioner());
        } catch (...) {
            failure = std::current_exception();
        }
        (void)state->batchesLeft.load(std::memory_order_acquire);
        Finish(state, failure);
    });
}

void Launch(const std::shared_ptr<JobState>& state) {
    // A job without batches (a combination of handles) needs no worker.
    if (ThePool().arena && BatchCount(*state) > 0) {
        RunParallel(state);
    } else {
        RunSerial(state);
    }
}

}  // namespace

void JobSystem::CompleteAll() {
    std::unique_lock<std::mutex> lock(g_inFlightMutex);
    g_inFlightSignal.wait(lock, [] { return g_inFlight == 0; });
}

void JobSystem::UseSerial() {
    CompleteAll();
    Pool& pool = ThePool();
    pool.arena.reset();
    pool.control.reset();
    pool.threads = 0;
}

void JobSystem::UseParallel(int threads) {
    threads = threads < 1 ? 1 : (threads > 256 ? 256 : threads);
    CompleteAll();
    Pool& pool = ThePool();
    pool.arena.reset();
    // The pool lends an arena at most its own worker count; make room for the threads asked for
    // even on machines with fewer cores.
    pool.control = std::make_unique<oneapi::tbb::global_control>(
        oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads) + 1);
    pool.arena = std::make_unique<oneapi::tbb::task_arena>(threads, 0);
    pool.arena->initialize();
    pool.threads = threads;
}

bool JobSystem::IsParallel() { return ThePool().arena != nullptr; }
int JobSystem::WorkerCount() { return ThePool().threads; }

JobHandle JobSystem::Schedule(std::int32_t length, std::int32_t batchSize, RangeFunction work, JobHandle dependsOn) {
    auto state = std::make_shared<JobState>();
    state->work = work ? std::move(work) : RangeFunction([](std::int32_t, std::int32_t) {});
    state->length = length < 0 ? 0 : length;
    state->batchSize = batchSize < 1 ? 1 : batchSize;
    {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        ++g_inFlight;
    }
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

void JobSystem::Wait(JobState& state) {
    std::unique_lock<std::mutex> lock(state.mutex);
    state.finishedSignal.wait(lock, [&] { return state.finished; });
}

void JobHandle::Complete() {
    if (!state_) return;
    JobSystem::Wait(*state_);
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
            if (c.fn) c.fn();
        }
    }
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
    {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        ++g_inFlight;
    }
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
