/*
 * Runs the life of one tween: waiting out the delay, capturing the start, stepping through loops,
 * and finishing or being killed. Advance is the per-frame entry and hands over to Finish at the
 * last loop's end; Kill(true) reaches Finish directly. Subclasses supply Begin and Evaluate, while
 * EvaluateAtTotal lets a sequence show a part by time without touching its elapsed time. Death is
 * a flag only, and the engine removes the tween later.
 */
#include "platform/engine/tween/Tween.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"

namespace engine {
namespace {

// More loops than this in one step are not told apart (a frame never holds that many).
constexpr double kMaxLoopsPerStep = 1.0e6;

}  // namespace

std::shared_ptr<Tween> Tween::SetEase(Ease ease) {
    S().ease = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(std::int32_t loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    // Same count, but the backwards flag depends on the loop type and has to be worked out again.
    SetCompletedLoops(completedLoops_);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool unscaledTime) {
    Set(kUnscaled, unscaledTime);
    return shared_from_this();
}

Tween::Callbacks& Tween::Calls() {
    if (!calls_) calls_ = std::make_unique<Callbacks>();
    // Stays set even if the callbacks are emptied later; the engine's short path skips tweens with
    // this flag and leaves them to Advance.
    Set(kCalls, true);
    return *calls_;
}

std::shared_ptr<Tween> Tween::OnComplete(Callback fn) {
    Calls().complete = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnUpdate(Callback fn) {
    Calls().update = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::OnStepComplete(Callback fn) {
    Calls().step = std::move(fn);
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLink(EngineObject& owner) {
    if (!Has(kHasTarget)) SetTarget(owner);
    return shared_from_this();
}

void Tween::SetTarget(EngineObject& target) {
    S().targetId = &target;
    // An object no shared pointer owns can be freed at any time: it reads as gone from the start.
    S().life = target.weak_from_this().expired() ? LifeToken() : target.GetLifeToken();
    Set(kHasTarget, true);
}

void Tween::SetDuration(float seconds) { S().duration = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f; }

void Tween::SetCompletedLoops(std::int32_t n) {
    completedLoops_ = n;
    // The loop under way has index n: with Yoyo, one completed loop means the second is running,
    // backwards.
    Set(kBackwards, loopType_ == LoopType::Yoyo && n % 2 == 1);
}

// An endless tween counts as a single loop, so that a sequence holding it has a finite length.
// Delay 1, duration 2 and 3 loops give 7.
float Tween::TotalDuration() const {
    const float loops = loops_ < 0 ? 1.0f : static_cast<float>(loops_);
    return delay_ + S().duration * loops;
}

float Tween::FinalPosition() const {
    // A yoyo with an even number of loops ends where it began.
    const bool backwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    return backwards ? 0.0f : S().duration;
}

// Delay 1, duration 2, three yoyo loops and total 4.5: 3.5 s are played, n = 1, the position is
// 1.5, and as loop 1 runs backwards 0.5 is shown. Times before the delay show the start, times
// past the last loop the final value.
void Tween::EvaluateAtTotal(float total) {
    float played = total - delay_;
    if (played < 0.0f) played = 0.0f;
    const float duration = S().duration;
    if (duration <= 0.0f) {
        Evaluate(FinalPosition());
        return;
    }
    const std::int32_t loops = loops_ < 0 ? 1 : loops_;
    double n = std::floor(static_cast<double>(played) / duration);
    if (n >= loops) {
        Evaluate(FinalPosition());
        return;
    }
    float position = played - static_cast<float>(n) * duration;
    const bool backwards = loopType_ == LoopType::Yoyo && static_cast<std::int64_t>(n) % 2 == 1;
    Evaluate(backwards ? duration - position : position);
}

// Returns whether the tween is still active afterwards. An exception from the callback is logged
// and does not end the tween or the frame.
bool Tween::RunCallback(const Callback& fn) {
    if (!fn || !IsActive()) return IsActive();
    if (sequence_ ? !Alive() : !TargetAlive()) {
        Die();
        return false;
    }
    auto keep = fn;  // the callback may replace the tween's callbacks
    try {
        keep();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("tween callback: ") + e.what());
    } catch (...) {
        Debug::LogException("tween callback: unknown failure");
    }
    return IsActive();
}

bool Tween::RunOwn(Running which) {
    const Callback* fn = nullptr;
    if (calls_) fn = which == kInUpdate ? &calls_->update : &calls_->step;
    if (!fn || !*fn || (running_ & which)) return IsActive();
    running_ |= which;
    const bool active = RunCallback(*fn);
    // Reached after a throwing callback too, since RunCallback catches what it throws; otherwise
    // the callback would stay blocked for good.
    running_ &= static_cast<std::uint8_t>(~which);
    return active;
}

void Tween::Finish() {
    // Reached again from a callback below (a Complete): the running finish goes on.
    if (finishing_) return;
    finishing_ = true;
    Evaluate(FinalPosition());
    SetCompletedLoops(loops_ < 0 ? completedLoops_ + 1 : loops_);
    // Set before the callbacks below, so that they already see the tween as complete.
    complete_ = true;
    if (!RunUpdate()) return;
    if (!RunStep()) return;
    // Over before OnComplete runs, so that a callback starting a new tween on the same target
    // does not find this one.
    Callback done = calls_ ? calls_->complete : Callback();
    if (IsActive() && Alive() && done) {
        Die();
        try {
            done();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("tween callback: ") + e.what());
        } catch (...) {
            Debug::LogException("tween callback: unknown failure");
        }
    }
    // Ends the tween when there was no OnComplete to run or its target has gone; after the branch
    // above it changes nothing.
    Die();
}

bool Tween::Advance(float dt) {
    if (!IsActive()) return false;
    // NaN and negative steps count as no time passed.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (!started()) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        // Time beyond the delay goes into the first loop: with a delay of 0.5 and two steps of
        // 0.3, the tween starts 0.1 s in.
        dt = delayElapsed_ - delay_;
        // Checked before Begin, which may read from the target.
        if (!Alive()) {
            Die();
            return false;
        }
        Set(kStarted, true);
        Begin();
        if (!IsActive()) return false;
    }
    if (sequence_ ? !Alive() : !TargetAlive()) {
        Die();
        return false;
    }
    // Callbacks run below may move the state (a new tween can grow the engine's array): it is
    // reached through S() again after each.
    S().elapsed += dt;
    const float duration = S().duration;
    if (duration <= 0.0f) {
        Finish();
        return false;
    }
    if (S().elapsed >= duration) {
        // One long step can cover several loops: duration 1 and elapsed 2.5 give 2 loops and leave
        // 0.5. OnStepComplete then runs once for both.
        double n = std::floor(static_cast<double>(S().elapsed) / duration);
        if (n > kMaxLoopsPerStep) n = kMaxLoopsPerStep;
        const auto steps = static_cast<std::int32_t>(n);
        if (loops_ >= 0 && completedLoops_ + steps >= loops_) {
            S().elapsed = duration;
            Finish();
            return false;
        }
        SetCompletedLoops(completedLoops_ + steps);
        S().elapsed -= static_cast<float>(n) * duration;
        // Rounding in the subtraction can leave a value just below 0.
        if (S().elapsed < 0.0f) S().elapsed = 0.0f;
        if (!RunStep()) return false;
    }
    const float elapsed = S().elapsed;
    Evaluate(Has(kBackwards) ? S().duration - elapsed : elapsed);
    return RunUpdate();
}

void Tween::Kill(bool complete) {
    if (!IsActive() || finishing_) return;
    if (!complete) {
        Die();
        return;
    }
    if (!Alive()) {
        Die();
        return;
    }
    // Completing during the delay skips the rest of it, but the start still has to be captured
    // before the end is shown.
    if (!started()) {
        Set(kStarted, true);
        Begin();
        if (!IsActive()) return;
    }
    Finish();
}

}  // namespace engine
