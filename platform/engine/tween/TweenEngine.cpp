/*
 * Creates tweens, keeps the running ones and steps them from a frame hook after the update phase.
 * The factories configure a Tweener and Add lists it; tweens_ and states_ are parallel arrays,
 * with slot i of one belonging to slot i of the other, and a listed tween's hot_ points at its
 * slot. Killing and nesting just set flags, which searches skip, and Sweep later closes the gaps.
 * Step handles plain frames itself and leaves starts, loop ends and callbacks to Tween::Advance.
 */
#include "platform/engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

constexpr std::uint32_t kX = 1u;
constexpr std::uint32_t kY = 2u;

// Tweeners keep their end value as a Vector4 whatever they animate; a 3D target leaves w at 0.
Vector4 V4(const Vector3& v) { return Vector4(v.x, v.y, v.z, 0.0f); }

}  // namespace

TweenEngine& TweenEngine::Instance() {
    // Allocated once and not deleted, so tweens released during program exit still find a living
    // engine. Registering inside the initializer makes it happen once too.
    static TweenEngine* instance = [] {
        auto* e = new TweenEngine();
        platform::StateRegistry::Register("engine.TweenEngine", [] { TweenEngine::Instance().Reset(); });
        return e;
    }();
    return *instance;
}

TweenEngine::TweenEngine() {
    // Room for the first 256 tweens, so that adding them does not move the states.
    tweens_.reserve(256);
    states_.reserve(256);
}

// Tweens die without OnComplete. Sweep gives their states back before the lists let go of them, so
// handles held elsewhere stay readable. The hook goes as well, and the next Add installs a new
// one.
void TweenEngine::Reset() {
    for (auto& t : tweens_) t->Die();
    Sweep();
    if (hookId_ != 0) FrameLoop::Instance().RemoveHook(hookId_);
    hookId_ = 0;
}

void TweenEngine::EnsureHook() {
    // An id of 0 stands for no hook, which keeps Add from hooking the frame twice.
    if (hookId_ != 0) return;
    hookId_ = FrameLoop::Instance().AddHook(FramePhase::AfterUpdate, [] {
        TweenEngine::Instance().Step(Time::deltaTime(), Time::unscaledDeltaTime());
    });
}

// Moves the state out of the tween into the shared array. From here until Sweep drops the tween,
// own_ is stale and hot_ is the one valid way to the state.
void TweenEngine::Add(const std::shared_ptr<Tween>& tween) {
    EnsureHook();
    tweens_.push_back(tween);
    const Tween::State* before = states_.data();
    states_.push_back(std::move(tween->own_));
    // Unchanged storage means that the other states stayed where they were and just the new tween
    // needs its pointer. After a growth all hot_ pointers refer to freed memory and are set again
    // in the loop below.
    if (states_.data() == before) {
        tween->hot_ = &states_.back();
        return;
    }
    for (std::size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->hot_ = &states_[i];
}

// Packs the survivors to the front in their old order. With three tweens and the middle one
// killed, slot 1 is dropped, slot 2 moves into slot 1 and its hot_ follows. It must not run while
// Step walks the arrays, because indices shift.
void TweenEngine::Sweep() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        if (states_[i].flags & (Tween::kKilled | Tween::kNested)) {
            // The state goes home first, since a caller or a sequence may hold the tween long
            // after the engine has dropped it.
            t->own_ = std::move(states_[i]);
            t->hot_ = &t->own_;
            dropped_.push_back(std::move(tweens_[i]));
            continue;
        }
        // Skips moving a slot onto itself, which could empty the shared pointer or the state.
        if (kept != i) {
            states_[kept] = std::move(states_[i]);
            tweens_[kept] = std::move(tweens_[i]);
            t->hot_ = &states_[kept];
        }
        ++kept;
    }
    tweens_.resize(kept);
    states_.resize(kept);
    // Last, as releasing a tween may run any code (what its callbacks hold); the storage is kept.
    auto dropped = std::move(dropped_);
    dropped.clear();
    // Hands the emptied buffer back for its capacity, unless code run by the release has put new
    // entries into dropped_ that the assignment would discard.
    if (dropped_.empty()) dropped_ = std::move(dropped);
}

// Stands in when the target is null or gone: a tweener already killed and not listed, so callers
// can go on chaining settings without a null check. Callbacks put on it do not run.
std::shared_ptr<Tweener> TweenEngine::Over() {
    auto t = std::make_shared<Tweener>(Tweener::Key{}, Tweener::Kind::Delay, nullptr, 0.0f);
    t->Die();
    return t;
}

// The target is set while the state is still in the tween, and Add then moves both together.
// Callers fill in the end value after this returns, which is early enough because the start is
// captured in a later step.
std::shared_ptr<Tweener> TweenEngine::Make(Tweener::Kind kind, Component* target, float duration) {
    auto t = std::make_shared<Tweener>(Tweener::Key{}, kind, target, duration);
    if (target) t->SetTarget(*target);
    Instance().Add(t);
    return t;
}

// A shared pointer can outlive the destruction of its object in the engine, so being non-null is
// not enough.
template <class T>
static bool Usable(const std::shared_ptr<T>& p) {
    return p && p->IsAlive();
}

std::shared_ptr<Tweener> TweenEngine::Move(const std::shared_ptr<Transform>& t, const Vector3& to, float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::Position, t.get(), duration);
    tw->end_ = V4(to);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::LocalMove(const std::shared_ptr<Transform>& t, const Vector3& to,
                                                float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::LocalPosition, t.get(), duration);
    tw->end_ = V4(to);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::LocalMoveX(const std::shared_ptr<Transform>& t, float x, float duration) {
    // The zeros are filler: the mask set below names x as the one axis to animate.
    auto tw = LocalMove(t, Vector3(x, 0.0f, 0.0f), duration);
    tw->SetAxesMask(kX);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::LocalMoveY(const std::shared_ptr<Transform>& t, float y, float duration) {
    auto tw = LocalMove(t, Vector3(0.0f, y, 0.0f), duration);
    tw->SetAxesMask(kY);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Scale(const std::shared_ptr<Transform>& t, const Vector3& to, float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::LocalScale, t.get(), duration);
    tw->end_ = V4(to);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Scale(const std::shared_ptr<Transform>& t, float to, float duration) {
    return Scale(t, Vector3(to, to, to), duration);
}

std::shared_ptr<Tweener> TweenEngine::ScaleX(const std::shared_ptr<Transform>& t, float x, float duration) {
    auto tw = Scale(t, Vector3(x, 0.0f, 0.0f), duration);
    tw->SetAxesMask(kX);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::ScaleY(const std::shared_ptr<Transform>& t, float y, float duration) {
    auto tw = Scale(t, Vector3(0.0f, y, 0.0f), duration);
    tw->SetAxesMask(kY);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::LocalRotate(const std::shared_ptr<Transform>& t, const Vector3& to,
                                                  float duration, RotateMode mode) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::LocalRotation, t.get(), duration);
    tw->end_ = V4(to);
    tw->rotateMode_ = mode;
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Rotate(const std::shared_ptr<Transform>& t, const Vector3& to, float duration,
                                             RotateMode mode) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::Rotation, t.get(), duration);
    tw->end_ = V4(to);
    tw->rotateMode_ = mode;
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Path(const std::shared_ptr<Transform>& t, std::vector<Vector3> points,
                                           float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::Path, t.get(), duration);
    tw->points_ = std::move(points);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::LocalPath(const std::shared_ptr<Transform>& t, std::vector<Vector3> points,
                                                float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::LocalPath, t.get(), duration);
    tw->points_ = std::move(points);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Jump(const std::shared_ptr<Transform>& t, const Vector3& to, float power,
                                           std::int32_t jumps, float duration) {
    if (!Usable(t)) return Over();
    auto tw = Make(Tweener::Kind::Jump, t.get(), duration);
    tw->end_ = V4(to);
    // A NaN or infinite power would spoil the positions along the whole jump, so it becomes 0; a
    // jump count below 1 is raised to 1.
    tw->jumpPower_ = std::isfinite(power) ? power : 0.0f;
    tw->jumps_ = jumps < 1 ? 1 : jumps;
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Fade(const std::shared_ptr<CanvasGroup>& g, float to, float duration) {
    if (!Usable(g)) return Over();
    auto tw = Make(Tweener::Kind::GroupAlpha, g.get(), duration);
    // Single values travel in x of the end vector.
    tw->end_ = Vector4(to, 0.0f, 0.0f, 0.0f);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::Fade(const std::shared_ptr<Graphic>& g, float to, float duration) {
    if (!Usable(g)) return Over();
    auto tw = Make(Tweener::Kind::GraphicAlpha, g.get(), duration);
    tw->end_ = Vector4(to, 0.0f, 0.0f, 0.0f);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::ColorTo(const std::shared_ptr<Graphic>& g, const Color& to, float duration) {
    if (!Usable(g)) return Over();
    auto tw = Make(Tweener::Kind::GraphicColor, g.get(), duration);
    tw->end_ = Vector4(to.r, to.g, to.b, to.a);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::AnchorPos(const std::shared_ptr<RectTransform>& r, const Vector2& to,
                                                float duration) {
    if (!Usable(r)) return Over();
    auto tw = Make(Tweener::Kind::AnchoredPosition, r.get(), duration);
    tw->end_ = Vector4(to.x, to.y, 0.0f, 0.0f);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::SizeDelta(const std::shared_ptr<RectTransform>& r, const Vector2& to,
                                                float duration) {
    if (!Usable(r)) return Over();
    auto tw = Make(Tweener::Kind::SizeDelta, r.get(), duration);
    tw->end_ = Vector4(to.x, to.y, 0.0f, 0.0f);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::VerticalNormalizedPos(const std::shared_ptr<ScrollRect>& s, float to,
                                                            float duration) {
    if (!Usable(s)) return Over();
    auto tw = Make(Tweener::Kind::ScrollPosition, s.get(), duration);
    // The vertical position sits in y and the horizontal one in x, in step with the mask, so both
    // share the ScrollPosition kind.
    tw->end_ = Vector4(0.0f, to, 0.0f, 0.0f);
    tw->SetAxesMask(kY);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::HorizontalNormalizedPos(const std::shared_ptr<ScrollRect>& s, float to,
                                                              float duration) {
    if (!Usable(s)) return Over();
    auto tw = Make(Tweener::Kind::ScrollPosition, s.get(), duration);
    tw->end_ = Vector4(to, 0.0f, 0.0f, 0.0f);
    tw->SetAxesMask(kX);
    return tw;
}

// There is no target here, so Kill by object does not find this tween and no destroyed object
// stops it, unless SetLink ties it to one. Whatever the two functions capture has to live as long
// as the tween runs.
std::shared_ptr<Tweener> TweenEngine::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                                         float duration) {
    auto tw = Make(Tweener::Kind::Float, nullptr, duration);
    tw->getter_ = std::move(getter);
    tw->setter_ = std::move(setter);
    tw->end_ = Vector4(to, 0.0f, 0.0f, 0.0f);
    return tw;
}

std::shared_ptr<Tweener> TweenEngine::ColorTo(std::function<Color()> getter, std::function<void(const Color&)> setter,
                                              const Color& to, float duration) {
    auto tw = Make(Tweener::Kind::ColorValue, nullptr, duration);
    tw->colorGetter_ = std::move(getter);
    tw->colorSetter_ = std::move(setter);
    tw->end_ = Vector4(to.r, to.g, to.b, to.a);
    return tw;
}

// The wait is the tween's duration, not its delay: the tween starts on its first step and
// elapsed() counts the seconds. A SetDelay on it adds to the wait.
std::shared_ptr<Tweener> TweenEngine::Delay(float seconds) {
    return Make(Tweener::Kind::Delay, nullptr, seconds);
}

std::shared_ptr<Tweener> TweenEngine::DelayedCall(float seconds, Tween::Callback action) {
    auto tw = Delay(seconds);
    tw->OnComplete(std::move(action));
    return tw;
}

// Listed at once, while still empty, and open to additions until its first step. Left empty it has
// duration 0 and finishes in that step.
std::shared_ptr<Sequence> TweenEngine::NewSequence() {
    auto s = std::make_shared<Sequence>(Sequence::Key{});
    Instance().Add(s);
    return s;
}

std::size_t TweenEngine::Kill(const EngineObject& target, bool complete) {
    return Kill(static_cast<const void*>(&target), complete);
}

std::size_t TweenEngine::Kill(const void* target, bool complete) {
    if (!target) return 0;
    // Completing runs callbacks that may start or kill tweens: decide the set first.
    std::vector<std::shared_ptr<Tween>> found;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // Parts of a sequence are passed over: they are killed through the sequence or through
        // their own handle.
        if (!(states_[i].flags & (Tween::kKilled | Tween::kNested)) && states_[i].targetId == target) {
            found.push_back(tweens_[i]);
        }
    }
    // The shared pointers in found keep the tweens alive whatever the callbacks do. One that an
    // earlier callback has already killed is left alone by Kill but still counts in the result.
    for (const auto& t : found) t->Kill(complete);
    return found.size();
}

// Covers tweens linked to the object itself as well as those that animate one of its components.
std::size_t TweenEngine::KillAll(const GameObject& go, bool complete) {
    std::size_t n = Kill(static_cast<const void*>(&go), complete);
    for (const auto& c : go.components()) n += Kill(static_cast<const void*>(c.get()), complete);
    return n;
}

std::size_t TweenEngine::TweensOf(const void* target) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const bool running = !(states_[i].flags & (Tween::kKilled | Tween::kNested));
        n += (running && states_[i].targetId == target) ? 1 : 0;
    }
    return n;
}

// Counts the target's tweens that will come to an end by themselves, leaving out endless ones and
// those of zero duration. One with delay 0.5, of which 0.2 has passed, has 0.3 left and counts for
// startsWithin 0.4 but not for 0.2.
std::size_t TweenEngine::EndingTweensOf(const void* target, float startsWithin) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (states_[i].flags & (Tween::kKilled | Tween::kNested)) continue;
        if (states_[i].targetId != target) continue;
        const Tween& tween = *tweens_[i];
        if (tween.delayLeft() > startsWithin) continue;
        n += (tween.loops() >= 0 && tween.duration() > 0.0f) ? 1 : 0;
    }
    return n;
}

// Gives the target ids of endless rotation tweens, including those still in their delay. An object
// turned by two such tweens is listed twice.
std::vector<const void*> TweenEngine::TurningForever() const {
    std::vector<const void*> out;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (states_[i].flags & (Tween::kKilled | Tween::kNested)) continue;
        const auto* tweener = dynamic_cast<const Tweener*>(tweens_[i].get());
        if (!tweener || tweener->loops() >= 0 || !(tweener->duration() > 0.0f)) continue;
        const Tweener::Kind kind = tweener->kind();
        if (kind == Tweener::Kind::LocalRotation || kind == Tweener::Kind::Rotation) out.push_back(states_[i].targetId);
    }
    return out;
}

std::size_t TweenEngine::ActiveCount() const {
    std::size_t n = 0;
    for (const auto& s : states_) n += (s.flags & (Tween::kKilled | Tween::kNested)) ? 0 : 1;
    return n;
}

// Marks without releasing, so the arrays keep their size and the call can come from a callback in
// the middle of a step. The next sweep removes the tweens; the frame hook stays, unlike after
// Reset.
void TweenEngine::Clear() {
    for (auto& s : states_) s.flags |= Tween::kKilled;
}

void TweenEngine::Step(float scaled, float unscaled) {
    // Counts nested passes, as a callback may step the engine again. An inner pass leaves the
    // sweep to the outermost one, whose indices would shift otherwise.
    ++stepping_;
    // Tweens added by callbacks wait for the next pass; the vectors may grow meanwhile, so each
    // tween and its state are reached through their index, and the tween is kept alive by its slot.
    const std::size_t count = tweens_.size();
    // Whether a tween may have ended: only then is the list swept. A frame that ran no code but
    // the tweens' own writes to transforms ends nothing it did not see.
    bool sweep = false;
    for (std::size_t i = 0; i < count; ++i) {
        Tween::State& s = states_[i];
        // Killed or nested since the last sweep, perhaps by a callback earlier in this same pass.
        if (s.flags & (Tween::kKilled | Tween::kNested)) {
            sweep = true;
            continue;
        }
        const float dt = (s.flags & Tween::kUnscaled) ? unscaled : scaled;
        // The common frame of a running tweener without callbacks that stays inside its loop:
        // the same checks and effects as Advance, without the calls around them.
        if ((s.flags & (Tween::kStarted | Tween::kCalls)) == Tween::kStarted && s.lane != Tween::kLaneAdvance &&
            dt >= 0.0f) {
            const float e = s.elapsed + dt;
            // Strictly less, so reaching the end of a loop falls through to Advance. Nothing has
            // been written to the state by then, and Advance adds dt itself. It also means that
            // the duration is above 0 where the lanes below divide by it.
            if (e < s.duration) {
                // The target is checked before the lanes use its raw pointer, which would dangle
                // once the object is freed.
                if ((s.flags & Tween::kHasTarget) && !s.life.IsAlive()) {
                    s.flags |= Tween::kKilled;
                    sweep = true;
                    continue;
                }
                s.elapsed = e;
                const float position = (s.flags & Tween::kBackwards) ? s.duration - e : e;
                switch (s.lane) {
                    case Tween::kLaneIdle: break;
                    case Tween::kLaneScale: {
                        // As Tweener::Evaluate writes it.
                        const float f = Easing::Evaluate(s.ease, position / s.duration);
                        // Straight interpolation per axis: from 1 to 3 with f = 0.5 gives 2, and a
                        // back curve with f = 1.1 goes past the end to 3.2.
                        static_cast<Transform*>(s.target)->SetLocalScale(Vector3(s.from.x + (s.to.x - s.from.x) * f,
                                                                                 s.from.y + (s.to.y - s.from.y) * f,
                                                                                 s.from.z + (s.to.z - s.from.z) * f));
                        break;
                    }
                    case Tween::kLaneLocalMove: {
                        const float f = Easing::Evaluate(s.ease, position / s.duration);
                        static_cast<Transform*>(s.target)->SetLocalPosition(
                            Vector3(s.from.x + (s.to.x - s.from.x) * f, s.from.y + (s.to.y - s.from.y) * f,
                                    s.from.z + (s.to.z - s.from.z) * f));
                        break;
                    }
                    case Tween::kLaneTransform:
                        // The qualified name calls Tweener's own version without virtual dispatch.
                        // The cast holds because a sequence stays in kLaneAdvance, its default,
                        // and does not get this far.
                        static_cast<Tweener*>(tweens_[i].get())->Tweener::Evaluate(position);
                        break;
                    default:
                        // `s` may have moved by now.
                        static_cast<Tweener*>(tweens_[i].get())->Tweener::Evaluate(position);
                        // A setter or widget may have killed tweens in slots this pass has already
                        // gone by.
                        sweep = true;
                        break;
                }
                continue;
            }
        }
        // Takes delays, starts, loop ends, sequences, tweens with callbacks and steps of negative
        // or NaN time. The result is not needed: a tween that is over carries kKilled, and the
        // sweep finds it by that.
        tweens_[i]->Advance(dt);
        sweep = true;
    }
    --stepping_;
    if (stepping_ == 0 && sweep) Sweep();
}

}  // namespace engine
