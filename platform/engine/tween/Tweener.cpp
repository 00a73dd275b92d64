/*
 * Reads, interpolates and writes the one value that a tween moves, whatever the kind of target.
 * Values travel as a Vector4 with unused components at 0: Begin fixes the start and end, Evaluate
 * turns a time position into an eased fraction, and Write hands the blended value to the target.
 * Begin has to run before Evaluate, since the end value and a path's waypoints are worked out
 * there. The start, the end and the lane are also kept in the shared state reached through S(), so
 * code that changes them here must refresh that copy.
 */
#include "platform/engine/tween/Tweener.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine {
namespace {

Vector4 From3(const Vector3& v) { return Vector4(v.x, v.y, v.z, 0.0f); }
Vector3 To3(const Vector4& v) { return Vector3(v.x, v.y, v.z); }

// Any index other than 0, 1 or 2 means w; SetComp follows the same rule.
float Comp(const Vector4& v, int i) {
    switch (i) {
        case 0: return v.x;
        case 1: return v.y;
        case 2: return v.z;
        default: return v.w;
    }
}
void SetComp(Vector4& v, int i, float f) {
    switch (i) {
        case 0: v.x = f; break;
        case 1: v.y = f; break;
        case 2: v.z = f; break;
        default: v.w = f; break;
    }
}

// Returns an end angle at most half a turn from `from`, equal to `to` modulo 360. From 350 to 10:
// fmod gives -340, adding 360 gives 20, so the result is 370 and the tween turns forward by 20
// degrees. The result may lie outside 0 to 360. An exact half turn keeps the sign of the
// difference.
float Shortest(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return from + d;
}

}  // namespace

// The lane is picked from kind_ and axes_, so both must hold their values before SetAxesMask runs
// here.
Tweener::Tweener(Key, Kind kind, Component* target, float duration) : kind_(kind) {
    S().target = target;
    SetDuration(duration);
    SetAxesMask(axes_);
}

// The special scale and local move lanes are taken only with the full mask 0xF. A mask of 0x7
// covers x, y and z but still gets kLaneTransform. Colour, alpha, interface, path and
// getter/setter kinds stay in kLaneAny.
void Tweener::SetAxesMask(std::uint32_t mask) {
    axes_ = mask;
    const bool whole = mask == 0xF;
    Lane lane = kLaneAny;  // a setter or a widget may run anything
    switch (kind_) {
        case Kind::Delay: lane = kLaneIdle; break;
        case Kind::LocalScale: lane = whole ? kLaneScale : kLaneTransform; break;
        case Kind::LocalPosition: lane = whole ? kLaneLocalMove : kLaneTransform; break;
        case Kind::Position:
        case Kind::Jump:
        case Kind::LocalRotation:
        case Kind::Rotation: lane = kLaneTransform; break;
        default: break;
    }
    S().lane = lane;
}

// Only x, y and z are shared; w stays in from_ and to_. Call it after any change to either.
void Tweener::ShareEnds() {
    S().from = To3(from_);
    S().to = To3(to_);
}

std::shared_ptr<Tweener> Tweener::SetAxes(std::uint32_t mask) {
    SetAxesMask(mask);
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

std::shared_ptr<Tweener> Tweener::SetRelative(bool relative) {
    relative_ = relative;
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

// Marks the start as given, so Begin doesn't read the target. With setNow the value goes through
// Write and obeys the axes mask in force at that moment: call SetAxes first if the other
// components must stay untouched. The target is checked because Write dereferences it.
std::shared_ptr<Tweener> Tweener::From(const Vector4& start, bool setNow) {
    from_ = start;
    hasFrom_ = true;
    ShareEnds();
    if (setNow && TargetAlive()) Write(start);
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

std::shared_ptr<Tweener> Tweener::SetRotateMode(RotateMode mode) {
    rotateMode_ = mode;
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

// The casts rely on the kind matching the component type given to the constructor, and on a living
// target. A missing getter reads as 0 or a default Color.
Vector4 Tweener::Read() const {
    switch (kind_) {
        case Kind::Delay: return Vector4();
        case Kind::Float: return Vector4(getter_ ? getter_() : 0.0f, 0.0f, 0.0f, 0.0f);
        case Kind::ColorValue: {
            const Color c = colorGetter_ ? colorGetter_() : Color();
            return Vector4(c.r, c.g, c.b, c.a);
        }
        case Kind::Position:
        case Kind::Path:
        case Kind::Jump: return From3(static_cast<Transform*>(targetComponent())->position());
        case Kind::LocalPosition:
        case Kind::LocalPath: return From3(static_cast<Transform*>(targetComponent())->localPosition());
        case Kind::LocalScale: return From3(static_cast<Transform*>(targetComponent())->localScale());
        case Kind::LocalRotation: return From3(static_cast<Transform*>(targetComponent())->localEulerAngles());
        case Kind::Rotation: return From3(static_cast<Transform*>(targetComponent())->eulerAngles());
        case Kind::GroupAlpha: return Vector4(static_cast<CanvasGroup*>(targetComponent())->alpha(), 0.0f, 0.0f, 0.0f);
        case Kind::GraphicAlpha: return Vector4(static_cast<Graphic*>(targetComponent())->color().a, 0.0f, 0.0f, 0.0f);
        case Kind::GraphicColor: {
            const Color& c = static_cast<Graphic*>(targetComponent())->color();
            return Vector4(c.r, c.g, c.b, c.a);
        }
        case Kind::AnchoredPosition: {
            Vector2 p = static_cast<RectTransform*>(targetComponent())->anchoredPosition();
            return Vector4(p.x, p.y, 0.0f, 0.0f);
        }
        case Kind::SizeDelta: {
            Vector2 s = static_cast<RectTransform*>(targetComponent())->sizeDelta();
            return Vector4(s.x, s.y, 0.0f, 0.0f);
        }
        case Kind::ScrollPosition: {
            Vector2 n = static_cast<ScrollRect*>(targetComponent())->normalizedPosition();
            return Vector4(n.x, n.y, 0.0f, 0.0f);
        }
    }
    return Vector4();
}

// By value: the four floats arrive in registers (a load of a just-stored temporary stalls).
void Tweener::Write(Vector4 v) {
    // Components outside the axes keep their current value.
    if (axes_ != 0xF && kind_ != Kind::Delay && kind_ != Kind::Float && kind_ != Kind::Jump) {
        // Read again on each write, so other code may move the masked-out components meanwhile.
        // With mask 0x2 on a local position, y comes from the tween while x and z are whatever the
        // Transform holds now.
        Vector4 now = Read();
        for (int i = 0; i < 4; ++i) {
            if (!(axes_ & (1u << i))) SetComp(v, i, Comp(now, i));
        }
    }
    switch (kind_) {
        case Kind::Delay: break;
        case Kind::Float:
            if (setter_) setter_(v.x);
            break;
        case Kind::ColorValue:
            if (colorSetter_) colorSetter_(Color(v.x, v.y, v.z, v.w));
            break;
        case Kind::Position:
        case Kind::Path:
        case Kind::Jump: static_cast<Transform*>(targetComponent())->SetPosition(To3(v)); break;
        case Kind::LocalPosition:
        case Kind::LocalPath: static_cast<Transform*>(targetComponent())->SetLocalPosition(To3(v)); break;
        case Kind::LocalScale: static_cast<Transform*>(targetComponent())->SetLocalScale(To3(v)); break;
        case Kind::LocalRotation: static_cast<Transform*>(targetComponent())->SetLocalEulerAngles(To3(v)); break;
        case Kind::Rotation: static_cast<Transform*>(targetComponent())->SetEulerAngles(To3(v)); break;
        case Kind::GroupAlpha: static_cast<CanvasGroup*>(targetComponent())->SetAlpha(v.x); break;
        // Takes the current colour first, so a change of red, green or blue made during the fade
        // survives.
        case Kind::GraphicAlpha: {
            auto* g = static_cast<Graphic*>(targetComponent());
            Color c = g->color();
            c.a = v.x;
            g->SetColor(c);
            break;
        }
        case Kind::GraphicColor: static_cast<Graphic*>(targetComponent())->SetColor(Color(v.x, v.y, v.z, v.w)); break;
        case Kind::AnchoredPosition: static_cast<RectTransform*>(targetComponent())->SetAnchoredPosition(Vector2(v.x, v.y)); break;
        case Kind::SizeDelta: static_cast<RectTransform*>(targetComponent())->SetSizeDelta(Vector2(v.x, v.y)); break;
        case Kind::ScrollPosition: static_cast<ScrollRect*>(targetComponent())->SetNormalizedPosition(Vector2(v.x, v.y)); break;
    }
}

// The start is settled first, because relative ends and shortest rotations are computed from it.
// end_ is left as given, so running this again doesn't add an offset twice.
void Tweener::Begin() {
    if (kind_ == Kind::Delay) return;
    if (!hasFrom_) from_ = Read();
    ShareEnds();
    if (kind_ == Kind::Path || kind_ == Kind::LocalPath) {
        waypoints_.clear();
        lengths_.clear();
        waypoints_.reserve(points_.size() + 1);
        lengths_.reserve(points_.size() + 1);
        waypoints_.push_back(To3(from_));
        for (const auto& p : points_) waypoints_.push_back(p);
        float total = 0.0f;
        // Keeps lengths_ index for index with waypoints_: segments of 3 and 7 give 0, 3, 10.
        lengths_.push_back(0.0f);
        for (std::size_t i = 1; i < waypoints_.size(); ++i) {
            total += Vector3::Distance(waypoints_[i - 1], waypoints_[i]);
            lengths_.push_back(total);
        }
        return;
    }
    to_ = end_;
    if (relative_) to_ = Vector4(from_.x + end_.x, from_.y + end_.y, from_.z + end_.z, from_.w + end_.w);
    // Relative rotations skip the shortening, so an offset of 720 degrees remains two full turns.
    if ((kind_ == Kind::LocalRotation || kind_ == Kind::Rotation) && rotateMode_ == RotateMode::Fast && !relative_) {
        to_ = Vector4(Shortest(from_.x, to_.x), Shortest(from_.y, to_.y), Shortest(from_.z, to_.z), 0.0f);
    }
    // Shared a second time because to_ has only now been computed.
    ShareEnds();
}

void Tweener::EvaluatePath(float fraction) {
    if (waypoints_.empty()) return;
    const float total = lengths_.back();
    // With no length to travel, the target holds the first point until the fraction reaches 1,
    // then takes the last. The negated test also catches a NaN total.
    if (waypoints_.size() == 1 || !(total > 0.0f)) {
        Write(From3(fraction >= 1.0f ? waypoints_.back() : waypoints_.front()));
        return;
    }
    // Constant speed along the straight segments.
    const float at = fraction * total;
    // Finds the segment containing `at`. With lengths 0, 3, 10 and a fraction of 0.5, `at` is 5,
    // segment 2 is chosen and t is 2/7. The search stops at the last segment, so an overshooting
    // ease runs on along its line, as a negative fraction does backwards along the first.
    std::size_t seg = 1;
    while (seg + 1 < waypoints_.size() && lengths_[seg] < at) ++seg;
    const float segLength = lengths_[seg] - lengths_[seg - 1];
    // Repeated points can make a segment of zero length; taking its end avoids dividing by zero.
    const float t = segLength > 0.0f ? (at - lengths_[seg - 1]) / segLength : 1.0f;
    Write(From3(Vector3::LerpUnclamped(waypoints_[seg - 1], waypoints_[seg], t)));
}

void Tweener::Evaluate(float position) {
    if (kind_ == Kind::Delay) return;
    const float d = duration();
    // A zero duration goes straight to the end value without dividing. The eased fraction isn't
    // clamped here.
    const float fraction = d > 0.0f ? Easing::Evaluate(ease(), position / d) : 1.0f;
    if (kind_ == Kind::Path || kind_ == Kind::LocalPath) {
        EvaluatePath(fraction);
        return;
    }
    if (kind_ == Kind::Jump) {
        // Straight to the end point, plus a parabola of the jump power over each of the jumps.
        const float hops = fraction * static_cast<float>(jumps_);
        // The part of the current hop already done. With 2 jumps, a fraction of 0.25 gives 0.5,
        // the top of the first hop, where the lift equals jumpPower_; a fraction of 0.5 gives 0, a
        // landing. floor keeps this non-negative even for a negative fraction.
        const float within = hops - std::floor(hops);
        const float lift = jumpPower_ * 4.0f * within * (1.0f - within);
        Write(Vector4(from_.x + (to_.x - from_.x) * fraction, from_.y + (to_.y - from_.y) * fraction + lift,
                      from_.z + (to_.z - from_.z) * fraction, 0.0f));
        return;
    }
    // With all axes moving there is nothing to read back, so scale and local position go directly
    // to the Transform, with the same result as Write.
    if (axes_ == 0xF && kind_ == Kind::LocalScale) {
        static_cast<Transform*>(targetComponent())->SetLocalScale(Vector3(from_.x + (to_.x - from_.x) * fraction,
                                                                from_.y + (to_.y - from_.y) * fraction,
                                                                from_.z + (to_.z - from_.z) * fraction));
        return;
    }
    if (axes_ == 0xF && kind_ == Kind::LocalPosition) {
        static_cast<Transform*>(targetComponent())->SetLocalPosition(Vector3(from_.x + (to_.x - from_.x) * fraction,
                                                                   from_.y + (to_.y - from_.y) * fraction,
                                                                   from_.z + (to_.z - from_.z) * fraction));
        return;
    }
    Write(Vector4(from_.x + (to_.x - from_.x) * fraction, from_.y + (to_.y - from_.y) * fraction,
                  from_.z + (to_.z - from_.z) * fraction, from_.w + (to_.w - from_.w) * fraction));
}

}  // namespace engine
