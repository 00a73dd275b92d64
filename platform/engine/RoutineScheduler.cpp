/*
 * Drives coroutines from the frame loop. Launch runs a routine to its first wait, where the
 * awaiter records through NoteSuspended which coroutine to resume and when; the two Resume...Waits
 * passes later continue those that are due. Nested routines share the root's RoutineState, so a
 * whole chain counts as one routine. Stopping or finishing just sets flags, and Sweep frees the
 * frames once no routine is running and no pass is iterating.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

// A nested routine passes control straight back to its awaiting parent. The root has no
// continuation, so it marks the state done and returns to Resume. The frame stays suspended here,
// which keeps its stored error readable until the frame is destroyed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) {
    auto* state = h.promise().state;
    if (state) RoutineScheduler::Instance().NoteSuspended(*state, h, std::move(wait));
}

std::coroutine_handle<> Routine::promise_type::RoutineAwaiter::await_suspend(Handle parent) {
    auto& cp = child.handle_.promise();
    // Sharing the state lets a wait inside the child record the child as the leaf. Returning the
    // child's handle starts it at once, as it was created suspended.
    cp.state = parent.promise().state;
    cp.continuation = parent;
    return child.handle_;
}

// A child's failure surfaces at the parent's co_await, where the parent may catch it. Uncaught, it
// climbs to the root and is logged by Finish.
void Routine::promise_type::RoutineAwaiter::await_resume() {
    if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler* instance = [] {
        auto* s = new RoutineScheduler();
        platform::StateRegistry::Register("engine.RoutineScheduler", [] { RoutineScheduler::Instance().Reset(); });
        return s;
    }();
    return *instance;
}

int RoutineScheduler::Start(Routine routine) { return Launch(std::move(routine), LifeToken(), false); }

int RoutineScheduler::Start(Routine routine, LifeToken owner) { return Launch(std::move(routine), std::move(owner), true); }

int RoutineScheduler::Launch(Routine routine, LifeToken owner, bool hasOwner) {
    if (!routine) return 0;
    if (hasOwner && !owner.IsAlive()) return 0;
    auto state = std::make_unique<RoutineState>();
    state->id = nextId_++;
    // From here the state owns the frame, and Sweep destroys it. On the early returns above, the
    // Routine's own destructor does so.
    state->root = routine.release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    state->owner = std::move(owner);
    state->hasOwner = hasOwner;
    RoutineState& ref = *state;
    // Listed before it first runs, so code inside the routine can already find it. The list holds
    // pointers, so `ref` survives growth when the routine starts others.
    routines_.push_back(std::move(state));
    Resume(ref);
    if (ref.done || ref.stopped) {
        if (depth_ == 0 && iterating_ == 0) Sweep();
        return 0;
    }
    return ref.id;
}

void RoutineScheduler::NoteSuspended(RoutineState& state, std::coroutine_handle<> leaf, Wait wait) {
    state.leaf = leaf;
    // Due compares this frame number, so even a wait of zero seconds lasts until a later frame.
    // Seconds(0.5) begun at time 10.0 wakes in the first later frame whose time is at least 10.5.
    state.suspendFrame = Time::frameCount();
    state.suspendedAtEndOfFrame = inEndOfFrame_;
    switch (wait.kind()) {
        case Wait::Kind::Seconds: state.wakeTime = static_cast<double>(Time::time()) + wait.seconds(); break;
        case Wait::Kind::SecondsRealtime:
            state.wakeTime = static_cast<double>(Time::realtimeSinceStartup()) + wait.seconds();
            break;
        default: state.wakeTime = 0.0; break;
    }
    state.wait = std::move(wait);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.running = true;
    // A non-zero depth holds back Sweep while coroutine code is on the stack, including when a
    // routine starts or stops others.
    ++depth_;
    state.leaf.resume();
    --depth_;
    state.running = false;
    if (state.done) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    state.done = true;
    if (state.root && state.root.promise().error) {
        try {
            std::rethrow_exception(state.root.promise().error);
        } catch (const std::exception& e) {
            Debug::LogException(std::string("routine: ") + e.what());
        } catch (...) {
            Debug::LogException("routine: unknown failure");
        }
    }
}

// A routine that stops itself still runs on to its next wait or its end; its frame is freed after
// that. An unknown id stops nothing.
void RoutineScheduler::Stop(int id) {
    for (auto& s : routines_) {
        if (s->id == id && !s->done) s->stopped = true;
    }
    if (depth_ == 0 && iterating_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(int id) const {
    for (const auto& s : routines_) {
        if (s->id == id) return !s->done && !s->stopped;
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (const auto& s : routines_) n += (!s->done && !s->stopped) ? 1 : 0;
    return n;
}

bool RoutineScheduler::Due(const RoutineState& s) const {
    switch (s.wait.kind()) {
        case Wait::Kind::NextFrame: return Time::frameCount() > s.suspendFrame;
        case Wait::Kind::Seconds:
            return Time::frameCount() > s.suspendFrame && static_cast<double>(Time::time()) >= s.wakeTime;
        case Wait::Kind::SecondsRealtime:
            return Time::frameCount() > s.suspendFrame &&
                   static_cast<double>(Time::realtimeSinceStartup()) >= s.wakeTime;
        case Wait::Kind::Until: {
            if (Time::frameCount() <= s.suspendFrame) return false;
            const auto& c = s.wait.condition();
            // An empty condition counts as met. One that throws a std::exception is logged and
            // asked again on the next frame.
            if (!c) return true;
            try {
                return c();
            } catch (const std::exception& e) {
                Debug::LogException(std::string("routine condition: ") + e.what());
                return false;
            }
        }
        case Wait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits() {
    ++iterating_;
    // The count is taken up front, so routines started during this pass wait for a later one.
    // Indexing stays valid when Start grows the vector, and nothing is removed while iterating_ is
    // above zero.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.done || s.stopped || s.running) continue;
        // Tested before the end-of-frame skip, so a routine with a dead owner is dropped whatever
        // it waits for.
        if (s.hasOwner && !s.owner.IsAlive()) {
            s.stopped = true;
            continue;
        }
        if (s.wait.kind() == Wait::Kind::EndOfFrame) continue;
        if (Due(s)) Resume(s);
    }
    --iterating_;
    if (depth_ == 0 && iterating_ == 0) Sweep();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    // Marks waits begun in this phase. An end-of-frame wait begun earlier in frame 7 resumes at
    // the end of frame 7; one begun during this phase resumes at the end of frame 8.
    inEndOfFrame_ = true;
    ++iterating_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.done || s.stopped || s.running || s.wait.kind() != Wait::Kind::EndOfFrame) continue;
        if (s.hasOwner && !s.owner.IsAlive()) {
            s.stopped = true;
            continue;
        }
        // A wait begun during this end-of-frame phase belongs to the next frame's end.
        if (s.suspendedAtEndOfFrame && s.suspendFrame == Time::frameCount()) continue;
        Resume(s);
    }
    inEndOfFrame_ = false;
    --iterating_;
    if (depth_ == 0 && iterating_ == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    // Finished states leave the list before any frame is destroyed, so a destructor that calls
    // Start or Stop finds routines_ consistent.
    std::vector<std::unique_ptr<RoutineState>> finished;
    for (auto& s : routines_) {
        if ((s->done || s->stopped) && !s->running) finished.push_back(std::move(s));
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return !s; });
    // Destroying a frame runs destructors of its locals, which may start or stop routines.
    for (auto& s : finished) {
        // Destroying the root also destroys nested routines, since each parent's frame owns the
        // child it awaits.
        if (s->root) s->root.destroy();
        s->root = {};
    }
}

// Called from inside a routine or a pass, this only marks the routines, and the outermost caller
// sweeps them. Numbering restarts at 1, so an id from before the reset may later name another
// routine.
void RoutineScheduler::Reset() {
    for (auto& s : routines_) s->stopped = true;
    if (depth_ == 0 && iterating_ == 0) Sweep();
    nextId_ = 1;
}

}  // namespace engine
