#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/tween/Easing.h"

namespace engine {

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
// or called again; Kill(true) first jumps to the end and runs OnComplete.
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

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    Ease ease() const { return ease_; }
    std::int32_t loops() const { return loops_; }
    std::int32_t completedLoops() const { return completedLoops_; }
    // Seconds played within the current loop.
    float elapsed() const { return elapsed_; }
    bool started() const { return started_; }
    // Neither killed nor finished.
    bool IsActive() const { return !killed_; }
    bool IsComplete() const { return complete_; }
    // The identity of what the tween animates (or is linked to); none for a plain delay.
    const void* target() const { return targetId_; }

    // Stops the tween; with `complete` it first takes its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    Tween() = default;

    void SetTarget(const EngineObject& target);
    void SetDuration(float seconds);
    // The target still exists: not released (its control block sits beside it) and not destroyed.
    bool TargetAlive() const;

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
    bool RunUpdate() { return !calls_ || !calls_->update ? !killed_ : RunCallback(calls_->update); }
    bool RunStep() { return !calls_ || !calls_->step ? !killed_ : RunCallback(calls_->step); }

private:
    friend class TweenEngine;
    friend class Sequence;

    // One frame of `dt` seconds; false once the tween is over.
    bool Advance(float dt);
    void Finish();
    void Die() { killed_ = true; }

    // Read every step: kept together.
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    float delayElapsed_ = 0.0f;
    float delay_ = 0.0f;
    std::int32_t completedLoops_ = 0;
    std::int32_t loops_ = 1;
    Ease ease_ = Ease::Linear;
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false;
    bool killed_ = false;
    bool complete_ = false;
    bool nested_ = false;  // played by a sequence, not by the engine
    bool unscaled_ = false;
    bool hasTarget_ = false;
    bool sequence_ = false;
    const EngineObject* targetObj_ = nullptr;
    std::weak_ptr<const EngineObject> targetRef_;
    const void* targetId_ = nullptr;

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
