#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/LifeToken.h"

namespace engine {

class Component;

// Where a frame hook runs within a frame.
enum class FramePhase {
    Input,        // first: touches and other input for the frame
    FixedStep,    // after each fixed step's FixedUpdate pass: engine work on the fixed clock
    AfterUpdate,  // after every component's Update: the scene module's update
    Render,       // rendering records of the frame, before the end-of-frame work
    Count,        // not a phase: the number of phases
};

// The deterministic frame loop: one Step is one frame, in this order:
//   Time advances; Input hooks; pending scene loads finish; Start of new components; the fixed
//   steps due (each: FixedUpdate, then FixedStep hooks); Update;
//   AfterUpdate hooks; routines waiting for a frame, seconds or a condition; LateUpdate;
//   Render hooks; the end-of-frame queue and routines waiting for the end of the frame; last, the
//   memory of what was destroyed (the ReleaseQueue).
// Nothing reads the wall clock: the caller says how long the frame lasted. Every pass calls into
// components that may destroy themselves or others mid-call: a destroyed component drops out of
// the passes at once, and its memory lasts until the frame is over.
class FrameLoop {
public:
    static FrameLoop& Instance();

    // Runs one frame of `seconds` (device time; the frame clock scales and caps it).
    void Step(float seconds = 1.0f / 60.0f);
    // Runs `frames` frames of `seconds` each.
    void StepFrames(int frames, float seconds = 1.0f / 60.0f);
    // Runs frames of `seconds` until at least `total` seconds of device time have passed.
    void StepSeconds(float total, float seconds = 1.0f / 60.0f);
    bool InFrame() const { return inFrame_; }

    // Adds a hook for a phase; with an owner token the hook is dropped once the owner is gone.
    // Returns an id for RemoveHook.
    int AddHook(FramePhase phase, std::function<void()> hook);
    int AddHook(FramePhase phase, std::function<void()> hook, LifeToken owner);
    void RemoveHook(int id);

    // Components awoken in a scene; the lifecycle registers them.
    void Register(Component& c);
    void Unregister(Component& c);
    std::size_t RegisteredCount() const { return components_.size() - holes_; }

    // Forgets the hooks and resets the frame clock (tests start fresh; objects go with their scenes).
    void Reset();

private:
    FrameLoop();

    struct Hook {
        std::function<void()> fn;
        LifeToken owner;
        int id;
        bool hasOwner;
        bool removed = false;  // removed while it runs: its callable goes once it has returned
    };

    int AddHookOf(FramePhase phase, std::function<void()> hook, LifeToken owner, bool hasOwner);
    void RunHooks(FramePhase phase);
    void Compact();

    std::vector<Component*> components_;
    std::size_t holes_ = 0;
    // Registered components whose Start has not run, and those whose FixedUpdate may do work.
    std::size_t unstarted_ = 0;
    std::size_t fixedCandidates_ = 0;
    // One contiguous list per phase, run in place without a copy of a callable. A hook added to
    // the phase that is running waits in the phase's added list, so that the running list never
    // moves; it joins the list when the phase is over and first runs the next frame.
    static constexpr std::size_t kPhases = static_cast<std::size_t>(FramePhase::Count);
    std::vector<Hook> hooks_[kPhases];
    std::vector<Hook> added_[kPhases];
    bool dropped_[kPhases] = {};  // a hook of the phase was removed since its list was last swept
    const Hook* runningHook_ = nullptr;
    std::size_t runningPhase_ = kPhases;  // the phase whose hooks are running; kPhases: none
    int nextHookId_ = 1;
    bool inFrame_ = false;
    int iterating_ = 0;
};

}  // namespace engine
