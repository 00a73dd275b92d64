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
    ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetDelay(float seconds) {
    delay_ = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetLoops(std::int32_t loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return shared_from_this();
}

Tween::Callbacks& Tween::Calls() {
    if (!calls_) calls_ = std::make_unique<Callbacks>();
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
    if (!hasTarget_) SetTarget(owner);
    return shared_from_this();
}

void Tween::SetTarget(const EngineObject& target) {
    targetId_ = &target;
    targetObj_ = &target;
    targetRef_ = target.weak_from_this();
    hasTarget_ = true;
}

bool Tween::TargetAlive() const { return !hasTarget_ || (!targetRef_.expired() && targetObj_->IsAlive()); }

void Tween::SetDuration(float seconds) { duration_ = seconds > 0.0f && std::isfinite(seconds) ? seconds : 0.0f; }

float Tween::TotalDuration() const {
    const float loops = loops_ < 0 ? 1.0f : static_cast<float>(loops_);
    return delay_ + duration_ * loops;
}

float Tween::FinalPosition() const {
    const bool backwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    return backwards ? 0.0f : duration_;
}

void Tween::EvaluateAtTotal(float total) {
    float played = total - delay_;
    if (played < 0.0f) played = 0.0f;
    if (duration_ <= 0.0f) {
        Evaluate(FinalPosition());
        return;
    }
    const std::int32_t loops = loops_ < 0 ? 1 : loops_;
    double n = std::floor(static_cast<double>(played) / duration_);
    if (n >= loops) {
        Evaluate(FinalPosition());
        return;
    }
    float position = played - static_cast<float>(n) * duration_;
    const bool backwards = loopType_ == LoopType::Yoyo && static_cast<std::int64_t>(n) % 2 == 1;
    Evaluate(backwards ? duration_ - position : position);
}

bool Tween::RunCallback(const Callback& fn) {
    if (!fn || killed_) return !killed_;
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
    return !killed_;
}

void Tween::Finish() {
    Evaluate(FinalPosition());
    completedLoops_ = loops_ < 0 ? completedLoops_ + 1 : loops_;
    complete_ = true;
    if (!RunUpdate()) return;
    if (!RunStep()) return;
    // Over before OnComplete runs, so that a callback starting a new tween on the same target
    // does not find this one.
    Callback done = calls_ ? calls_->complete : Callback();
    if (!killed_ && Alive() && done) {
        killed_ = true;
        try {
            done();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("tween callback: ") + e.what());
        } catch (...) {
            Debug::LogException("tween callback: unknown failure");
        }
    }
    killed_ = true;
}

bool Tween::Advance(float dt) {
    if (killed_) return false;
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (!started_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return true;
        dt = delayElapsed_ - delay_;
        if (!Alive()) {
            Die();
            return false;
        }
        started_ = true;
        Begin();
        if (killed_) return false;
    }
    if (sequence_ ? !Alive() : !TargetAlive()) {
        Die();
        return false;
    }
    elapsed_ += dt;
    if (duration_ <= 0.0f) {
        Finish();
        return false;
    }
    if (elapsed_ >= duration_) {
        double n = std::floor(static_cast<double>(elapsed_) / duration_);
        if (n > kMaxLoopsPerStep) n = kMaxLoopsPerStep;
        const auto steps = static_cast<std::int32_t>(n);
        if (loops_ >= 0 && completedLoops_ + steps >= loops_) {
            elapsed_ = duration_;
            Finish();
            return false;
        }
        completedLoops_ += steps;
        elapsed_ -= static_cast<float>(n) * duration_;
        if (elapsed_ < 0.0f) elapsed_ = 0.0f;
        if (!RunStep()) return false;
    }
    const bool backwards = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    Evaluate(backwards ? duration_ - elapsed_ : elapsed_);
    return RunUpdate();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (!complete) {
        Die();
        return;
    }
    if (!Alive()) {
        Die();
        return;
    }
    if (!started_) {
        started_ = true;
        Begin();
        if (killed_) return;
    }
    Finish();
}

}  // namespace engine
