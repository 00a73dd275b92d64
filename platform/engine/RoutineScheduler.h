#pragma once

#include <coroutine>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/LifeToken.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Wait.h"

namespace engine {

// One running routine as the scheduler sees it.
struct RoutineState {
    int id = 0;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost routine, suspended on `wait`
    Wait wait = Wait::NextFrame();
    double wakeTime = 0.0;
    std::int32_t suspendFrame = 0;
    bool suspendedAtEndOfFrame = false;
    LifeToken owner;
    bool hasOwner = false;
    bool done = false;
    bool running = false;
    bool stopped = false;
};

// Runs routines on the main thread, resumed by the frame loop. A routine with an owner is dropped,
// without being resumed again, once its owner is destroyed. A failure inside a routine ends it and is
// written to the log.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Starts the routine at once (it runs up to its first wait) and returns its id, or 0 when it
    // already ended within the call.
    int Start(Routine routine);
    int Start(Routine routine, LifeToken owner);
    void Stop(int id);
    bool IsRunning(int id) const;
    std::size_t Count() const;

    // Called by the frame loop.
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

    void Reset();

    // Used by the routine's awaiters.
    void NoteSuspended(RoutineState& state, std::coroutine_handle<> leaf, Wait wait);

private:
    RoutineScheduler() = default;
    int Launch(Routine routine, LifeToken owner, bool hasOwner);
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Sweep();
    bool Due(const RoutineState& s) const;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    int nextId_ = 1;
    int depth_ = 0;
    int iterating_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
