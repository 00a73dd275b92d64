/*
 * Lays tweens, gaps and callbacks out on one time line, then shows whatever lies at a given
 * position. The builder calls place entries by two cursors, end_ and lastStart_, and keep the
 * tween's duration equal to end_. Once the base class has started the sequence, Evaluate drives
 * the parts through their own protected methods, since the engine has dropped them.
 */
#include "platform/engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

// NaN and infinity become 0 as well, so one bad time cannot spoil end_ for all later entries.
float NonNegative(float v) { return v > 0.0f && std::isfinite(v) ? v : 0.0f; }

}  // namespace

bool Sequence::Refuse(const char* what) const {
    if (!started() && IsActive()) return false;
    // Its parts are being walked, or are gone: a new one would move them under the walk.
    Debug::LogWarning(std::string("tween sequence: ") + what + " after it started, ignored");
    return true;
}

// Refuse is asked last, as it logs: a null, already nested or self-added tween is passed over
// without a warning. The kNested flag makes the engine's next sweep let go of the tween, which
// parts_ then keeps alive.
void Sequence::Add(float at, const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this || tween->Has(kNested) || Refuse("a tween added")) return;
    tween->Set(kNested, true);
    lastStart_ = at;
    parts_.push_back(Part{at, tween});
    // The part's length is read once, here; a delay or loop count set on it later does not move
    // end_. With A (2 s) and B (1 s) appended, end_ is 3; joining C (4 s) starts it at 2 and makes
    // end_ 6.
    end_ = std::max(end_, at + tween->TotalDuration());
    SetDuration(end_);
}

std::shared_ptr<Sequence> Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Add(end_, tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Add(lastStart_, tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
    Add(NonNegative(at), tween);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (Refuse("an interval added")) return std::static_pointer_cast<Sequence>(shared_from_this());
    end_ += NonNegative(seconds);
    SetDuration(end_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback fn) { return InsertCallback(end_, std::move(fn)); }

std::shared_ptr<Sequence> Sequence::InsertCallback(float at, Callback fn) {
    if (Refuse("a callback added")) return std::static_pointer_cast<Sequence>(shared_from_this());
    if (fn) calls_.push_back(Call{NonNegative(at), std::move(fn)});
    // An empty callback still stretches the time line up to its time.
    end_ = std::max(end_, NonNegative(at));
    SetDuration(end_);
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

bool Sequence::Alive() const {
    if (!TargetAlive()) return false;
    for (const auto& p : parts_) {
        if (!p.tween->Alive()) return false;
    }
    return true;
}

void Sequence::Evaluate(float position) {
    if (position < lastPosition_) {
        // A new loop: the parts and calls run again.
        for (auto& p : parts_) p.done = false;
        for (auto& c : calls_) c.fired = false;
    }
    // It starts at -1, so the first evaluation at 0 does not count as a new loop. The begun marks
    // outlive a loop: start values are captured once per part.
    lastPosition_ = position;
    for (auto& p : parts_) {
        const float local = position - p.at;
        Tween& t = *p.tween;
        // Killed or completed on its own: it stays where that left it, and is not called again.
        if (!t.IsActive()) continue;
        // A part that has begun is still evaluated when the position lies before its delay, which
        // puts it back at its start value.
        if (local < t.delay() && !p.begun) continue;
        if (!p.begun) {
            p.begun = true;
            t.Set(kStarted, true);
            t.Begin();
        }
        t.EvaluateAtTotal(local);
        if (!p.done && local >= t.TotalDuration()) {
            p.done = true;
            if (t.calls_ && t.calls_->complete && !RunCallback(t.calls_->complete)) return;
        }
    }
    for (auto& c : calls_) {
        // Calls come after the parts, so a callback sees the parts as they stand at this position.
        if (!c.fired && position >= c.at) {
            c.fired = true;
            // False means that the callback ended this sequence, so the calls after it are
            // dropped.
            if (!RunCallback(c.fn)) return;
        }
    }
}

}  // namespace engine
