#pragma once

#include <cstdint>

#include "platform/engine/jobs/JobSystem.h"

namespace engine {

// Schedules a per-index job: a value with `void Execute(int32_t index)`, copied into the job as
// it is now (later changes to the caller's copy do not reach it; pointers and spans it holds
// still name the caller's arrays, which must outlive the job). Execute runs once for every
// index of [0, length), in batches of `batchSize`.
template <class Job>
JobHandle ScheduleParallelFor(const Job& job, std::int32_t length, std::int32_t batchSize,
                              JobHandle dependsOn = {}) {
    return JobSystem::Schedule(
        length, batchSize,
        [job](std::int32_t begin, std::int32_t end) {
            // One copy per batch: batches run at once on several threads, and Execute may keep
            // scratch state in the job's own fields.
            Job local = job;
            for (std::int32_t i = begin; i < end; ++i) local.Execute(i);
        },
        std::move(dependsOn));
}

}  // namespace engine
