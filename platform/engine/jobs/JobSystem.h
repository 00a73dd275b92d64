#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/jobs/JobHandle.h"

namespace engine {

// Runs data-parallel jobs. A job is a function over a range of indices, cut into fixed batches
// [k * batchSize, (k + 1) * batchSize) that run in any order and on any thread; the per-index
// work must write only its own outputs (then both modes give identical results).
//
// Serial mode (the default, and what tests use): a job runs on the scheduling thread inside
// Schedule, once its dependencies have (they have always run already in this mode).
// Parallel mode: a job runs on worker threads as soon as its dependencies have run; the
// scheduling thread goes on, and in JobHandle::Complete runs batches itself until the job is
// done. Everything the scheduling thread
// wrote before Schedule is visible to the job, and everything the job wrote is visible after
// Complete (or to jobs that depend on it).
//
// Schedule, complete and switch modes on the main thread; a mode switch first waits for every
// job still running. A job's work may schedule and complete jobs of its own: those run inline
// on its thread inside Schedule (after their dependencies), in both modes, and Complete there
// only waits; the failures and completions of such a job wait for a Complete of its handle on
// the main thread.
class JobSystem {
public:
    // Work over one batch: indices [begin, end).
    using RangeFunction = std::function<void(std::int32_t begin, std::int32_t end)>;

    static void UseSerial();
    // Parallel mode with `threads` worker threads (at least 1, at most 256).
    static void UseParallel(int threads);
    static bool IsParallel();
    // Worker threads of parallel mode; 0 in serial mode.
    static int WorkerCount();
    // This thread is running a job's work.
    static bool InsideJob();

    // Schedules `work` over [0, length) in batches of `batchSize` after `dependsOn`. A length
    // of 0 or less runs nothing; a batch size below 1 counts as 1.
    static JobHandle Schedule(std::int32_t length, std::int32_t batchSize, RangeFunction work,
                              JobHandle dependsOn = {});

    // Runs `work` over [0, length) here and now, in either mode as serial mode runs a job: after
    // `dependsOn`, its batches in order on this thread, the jobs its work schedules inline there.
    // For work too small to pay for waking the workers; it gives the same results as Schedule.
    static JobHandle RunInline(std::int32_t length, std::int32_t batchSize, RangeFunction work,
                               JobHandle dependsOn = {});

    // Waits for every job still running (mode switches and resets do so first).
    static void CompleteAll();

private:
    friend class JobHandle;
    static void Wait(JobState& state);
};

}  // namespace engine
