#include "platform/engine/Vector3.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Vector2.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextForm.h"

namespace engine {

Vector3::Vector3(const Vector2& v) noexcept : x(v.x), y(v.y) {}

float Vector3::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw platform::ArgumentOutOfRangeException("Invalid Vector3 index!");
    }
}

float Vector3::magnitude() const noexcept { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const noexcept {
    const float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) noexcept { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) noexcept { return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) noexcept {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) noexcept {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    if (sq == 0 || (maxDistanceDelta >= 0 && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) noexcept {
    if (v.sqrMagnitude() > maxLength * maxLength) return v.normalized() * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) noexcept {
    const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) noexcept {
    const float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) noexcept {
    const float sq = onNormal.sqrMagnitude();
    if (sq < 1.17549435e-38f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) noexcept { return v - Project(v, planeNormal); }

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) noexcept { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) noexcept { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

std::string Vector3::ToString() const {
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "(";
    out += platform::TextForm::FormatFixed(x, 2);
    out += ", ";
    out += platform::TextForm::FormatFixed(y, 2);
    out += ", ";
    out += platform::TextForm::FormatFixed(z, 2);
    out += ")";
    return out;
}

}  // namespace engine
