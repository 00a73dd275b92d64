/*
 * Implements the two-float vector operations that need square roots, clamping, exceptions or text.
 * Lengths are derived from sqrMagnitude(), and tests compare squared lengths where they can to
 * avoid a root.
 */
#include "platform/engine/Vector2.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Vector3.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextForm.h"

namespace engine {

Vector2::Vector2(const Vector3& v) noexcept : x(v.x), y(v.y) {}

float Vector2::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw platform::ArgumentOutOfRangeException("Invalid Vector2 index!");
    }
}

float Vector2::magnitude() const noexcept { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const noexcept {
    // Lengths up to 1e-5 give zero, which avoids dividing by almost nothing. A NaN length fails
    // the comparison and gives zero too.
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) noexcept { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) noexcept { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) noexcept { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) noexcept {
    const Vector2 d = target - current;
    const float sq = d.sqrMagnitude();
    // Returns the target itself when the step reaches it, so repeated calls arrive exactly. The
    // sign test matters because squaring would hide a negative step, which moves away from the
    // target.
    if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    // From (0, 0) towards (3, 4) with step 2: the length is 5, the direction (0.6, 0.8), the
    // result (1.2, 1.6).
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) noexcept {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) noexcept {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A zero or tiny vector has no usable direction, so the angle is reported as 0.
    if (denom < 1e-15f) return 0;
    // Rounding can take the cosine slightly outside -1..1, where acos returns NaN.
    const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) noexcept { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) noexcept { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

std::string Vector2::ToString() const {
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "(";
    out += platform::TextForm::FormatFixed(x, 2);
    out += ", ";
    out += platform::TextForm::FormatFixed(y, 2);
    out += ")";
    return out;
}

}  // namespace engine
