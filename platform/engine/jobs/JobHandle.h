#pragma once

#include <functional>
#include <memory>

#include "platform/engine/LifeToken.h"

namespace engine {

struct JobState;

// A scheduled job: what later work depends on and what the main thread waits for. A default
// handle is a job that has already finished. Handles are cheap to copy; every copy names the
// same job. Complete, AddCompletion and CombineDependencies are called from the main thread,
// or from inside a job's work on handles of the jobs that work scheduled itself (there Complete
// only waits: failures and completions wait for the main thread's Complete).
class JobHandle {
public:
    JobHandle() = default;

    // Waits until the job (and so everything it depends on) has run, then runs the completions
    // added so far, once, on this thread. A failure thrown by the job's work is written to the
    // log here, once. Calling it again does nothing more.
    void Complete();
    // The job has run (its completions may still wait for Complete).
    bool IsCompleted() const;
    // Inside a job's work, on a handle of a job that work scheduled and whose copies no other
    // thread uses meanwhile: when the job has run without failing and has no completions
    // waiting, does all the main thread's Complete would (completions added later run at once)
    // and says so; otherwise leaves it to the main thread.
    bool CompleteQuietly();
    // Main thread, parallel mode: runs one claim of the job's batches here; false when none is
    // left to claim (or the job runs elsewhere).
    bool HelpOnce();

    // Runs `callback` on the main thread from the first Complete after the job ran; with an owner
    // token it is dropped once the owner is gone. Added after that Complete, it runs at once.
    // A completion may destroy objects, schedule jobs or complete other handles; one that throws
    // is written to the log and the others still run.
    void AddCompletion(std::function<void()> callback);
    void AddCompletion(std::function<void()> callback, LifeToken owner);

    // A handle that completes when both have.
    static JobHandle CombineDependencies(const JobHandle& a, const JobHandle& b);

    friend bool operator==(const JobHandle& a, const JobHandle& b) { return a.state_ == b.state_; }

private:
    friend class JobSystem;
    explicit JobHandle(std::shared_ptr<JobState> state) : state_(std::move(state)) {}

    std::shared_ptr<JobState> state_;
};

}  // namespace engine
