#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/LifeToken.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/tween/Easing.h"

namespace engine {

class Component;
class EngineObject;
class TweenEngine;
class Sequence;

// One running animation, stepped once per frame by the tween engine (TweenEngine). Settings are
// made right after creation, before the first step: they are read when the tween starts.
//
// Timing: after its delay the tween captures its start value and plays its duration once per
// loop (Restart jumps back to the start, Yoyo plays backwards every second loop; -1 loops for
// ever). The callbacks run on the main thread inside the frame: OnUpdate after every step,
// OnStepComplete at the end of each loop, OnComplete once at the very end.
//
// Lifetime: a tween with a target (the component it animates, or the object it is linked to)
// stops without calling anything once that target is destroyed. A killed tween is never stepped
// or called again; Kill(true) first jumps to the end and runs OnComplete. A tween that is
// finishing (from its last step or a Complete) is complete: a Kill or Complete from one of its
// callbacks then changes nothing, and a callback is never run again from inside itself.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class LoopType : std::int32_t { Restart, Yoyo };
    using Callback = std::function<void()>;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    std::shared_ptr<Tween> SetEase(Ease ease);
    // Negative and NaN delays read as 0.
    std::shared_ptr<Tween> SetDelay(float seconds);
    // 0 and 1 play once; -1 plays for ever.
    std::shared_ptr<Tween> SetLoops(std::int32_t loops, LoopType type = LoopType::Restart);
    // True: the tween runs on unscaled frame time.
    std::shared_ptr<Tween> SetUpdate(bool unscaledTime);
    std::shared_ptr<Tween> OnComplete(Callback fn);
    std::shared_ptr<Tween> OnUpdate(Callback fn);
    std::shared_ptr<Tween> OnStepComplete(Callback fn);
    // Ties the tween to an object: it stops, silently, when that object is destroyed, and it is
    // found by TweenEngine::Kill on that object. Replaces the target of a target-less tween only.
    std::shared_ptr<Tween> SetLink(EngineObject& owner);

    float duration() const { return hot_->duration; }
    float delay() const { return delay_; }
    Ease ease() const { return hot_->ease; }
    std::int32_t loops() const { return loops_; }
    std::int32_t completedLoops() const { return completedLoops_; }
    // Seconds played within the current loop.
    float elapsed() const { return hot_->elapsed; }
    bool started() const { return Has(kStarted); }
    // Seconds of its delay still to wait before it starts (0 once started).
    float delayLeft() const { return started() || delayElapsed_ >= delay_ ? 0.0f : delay_ - delayElapsed_; }
    // Neither killed nor finished.
    bool IsActive() const { return !Has(kKilled); }
    bool IsComplete() const { return complete_; }
    // The identity of what the tween animates (or is linked to); none for a plain delay.
    const void* target() const { return hot_->targetId; }

    // Stops the tween; with `complete` it first takes its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    // What a frame of a running tween reads. While the engine runs the tween, it sits in the
    // engine's array beside those of the other tweens and `hot_` points there; else at `own_`.
    // The array grows when a tween is made (a callback, setter or getter may make one), so a
    // reference from S() lasts only until the next call that may run such code. Callbacks and
    // the settings read once live in the tween itself.
    struct State {
        Component* target = nullptr;  // the component a tweener writes; set once
        const void* targetId = nullptr;  // what Kill finds it by; here so that a search reads only states
        LifeToken life;               // of the target or link: expires when it is destroyed or released
        Vector3 from;                 // the start and end values of a tweener, as far as they fit
        Vector3 to;
        float elapsed = 0.0f;
        float duration = 0.0f;
        Ease ease = Ease::Linear;
        std::uint8_t flags = 0;
        std::uint8_t lane = 0;  // Lane
    };
    // How a started tween without callbacks is stepped within a loop.
    enum Lane : std::uint8_t {
        kLaneAdvance,    // through Advance, every frame (a sequence)
        kLaneIdle,       // nothing to show (a delay)
        kLaneTransform,  // Evaluate, which writes a transform and runs no other code
        kLaneAny,        // Evaluate, which may run any code (a setter, a widget)
        kLaneScale,      // the whole local scale, written by the engine itself
        kLaneLocalMove,  // the whole local position, likewise
    };
    enum Flag : std::uint8_t {
        kKilled = 1u << 0,
        kNested = 1u << 1,  // played by a sequence, not by the engine
        kStarted = 1u << 2,
        kCalls = 1u << 3,  // has (or had) a callback
        kUnscaled = 1u << 4,
        kBackwards = 1u << 5,  // a yoyo in one of its odd loops
        kHasTarget = 1u << 6,
    };

    Tween() = default;

    State& S() { return *hot_; }
    const State& S() const { return *hot_; }
    bool Has(Flag f) const { return (hot_->flags & f) != 0; }
    void Set(Flag f, bool on) {
        if (on) {
            hot_->flags |= f;
        } else {
            hot_->flags &= static_cast<std::uint8_t>(~f);
        }
    }

    void SetTarget(EngineObject& target);
    void SetDuration(float seconds);
    // The target still exists: neither destroyed nor released.
    bool TargetAlive() const { return !Has(kHasTarget) || hot_->life.IsAlive(); }

    // Captures the start values; called once, when the delay has passed.
    virtual void Begin() = 0;
    // Shows the tween at `position` seconds into one loop, 0..duration.
    virtual void Evaluate(float position) = 0;
    // Whether everything it touches still exists (a sequence asks its parts).
    virtual bool Alive() const { return TargetAlive(); }

    // Played time within one loop for a local time of the whole tween (delay and loops included),
    // used by sequences that play their parts by time.
    float TotalDuration() const;
    void EvaluateAtTotal(float total);
    // The end value of the last loop.
    float FinalPosition() const;

    bool RunCallback(const Callback& fn);
    // Each skipped while it runs already (the tween is completed from inside it).
    bool RunUpdate() { return RunOwn(kInUpdate); }
    bool RunStep() { return RunOwn(kInStep); }

private:
    friend class TweenEngine;
    friend class Sequence;

    enum Running : std::uint8_t { kInUpdate = 1u << 0, kInStep = 1u << 1 };
    bool RunOwn(Running which);

    // One frame of `dt` seconds; false once the tween is over.
    bool Advance(float dt);
    void Finish();
    void Die() { Set(kKilled, true); }
    void SetCompletedLoops(std::int32_t n);

    State* hot_ = &own_;
    State own_;

    float delayElapsed_ = 0.0f;
    float delay_ = 0.0f;
    std::int32_t completedLoops_ = 0;
    std::int32_t loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool complete_ = false;
    bool finishing_ = false;  // Finish has begun: the tween only ends from here
    std::uint8_t running_ = 0;  // Running: its own callbacks on the stack
    bool sequence_ = false;

    // Kept apart, so that a step of a tween without callbacks reads only its hot fields.
    struct Callbacks {
        Callback complete;
        Callback update;
        Callback step;
    };
    Callbacks& Calls();
    std::unique_ptr<Callbacks> calls_;
};

}  // namespace engine
