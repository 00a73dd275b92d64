/*
 * Builds rotations from angles, axes or directions, turns them back into Euler angles, blends them
 * and applies them to vectors. Trigonometry runs in double, while components are stored as float.
 * No state is shared, and degenerate input gets a fallback such as identity instead of a division
 * by zero. RotateTowards measures with Angle and moves with Slerp, which hands nearly equal
 * rotations to Lerp; both blends end in normalized(). Angle, the blends and the vector product
 * expect unit quaternions.
 */
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/TextForm.h"

namespace engine {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// fmod keeps the sign of its input, so -90 stays -90 and is then lifted to 270. Values within 1e-4
// of a full turn, such as 359.99995, become 0, so rounding noise just below zero does not read as
// almost 360.
double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    if (a >= 360.0 - 1e-4) a = 0.0;
    return a;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) noexcept {
    const double hx = x * kDegToRad * 0.5, hy = y * kDegToRad * 0.5, hz = z * kDegToRad * 0.5;
    const Quaternion qx(static_cast<float>(std::sin(hx)), 0, 0, static_cast<float>(std::cos(hx)));
    const Quaternion qy(0, static_cast<float>(std::sin(hy)), 0, static_cast<float>(std::cos(hy)));
    const Quaternion qz(0, 0, static_cast<float>(std::sin(hz)), static_cast<float>(std::cos(hz)));
    // The rightmost factor acts on a vector first, so this order is what makes z turn first and y
    // last. eulerAngles inverts exactly this product; the two must change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const noexcept {
    const double n = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
                               static_cast<double>(w) * w);
    if (n <= 0.0) return Vector3::zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rounding can carry the sine slightly past 1, where asin would return NaN.
    const double sinx = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    const double ax = std::asin(sinx);
    double ay, az;
    if (std::abs(sinx) < 0.9999999) {
        ay = std::atan2(2.0 * (qw * qy + qx * qz), 1.0 - 2.0 * (qx * qx + qy * qy));
        az = std::atan2(2.0 * (qw * qz + qx * qy), 1.0 - 2.0 * (qx * qx + qz * qz));
    } else {
        // With x at 90 or -90 the y and z turns share one axis and cannot be told apart. z is
        // fixed at 0 and y takes the combined turn: in this branch (90, 30, 10) reads back as (90,
        // 20, 0).
        ay = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
        az = 0.0;
    }
    return {static_cast<float>(Wrap360(ax / kDegToRad)), static_cast<float>(Wrap360(ay / kDegToRad)),
            static_cast<float>(Wrap360(az / kDegToRad))};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) noexcept {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    const double h = degrees * kDegToRad * 0.5;
    const float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) noexcept {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Up parallel to forward: any perpendicular will do.
        r = Vector3::Cross(Vector3::forward(), f).normalized();
        // Reached when f lies along Vector3::forward() as well, so that the cross product above is
        // zero too.
        if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3::right(), f).normalized();
    }
    // f and r are unit length and perpendicular, so u needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // r, u and f are the columns of a rotation matrix. Each branch solves first for a component
    // that cannot be near zero, because s is four times that component and divides the others.
    // Forward (0, 0, -1) with up (0, 1, 0) has the diagonal -1, 1, -1 and trace -1, so the m11
    // branch runs with s = 4 and yields (0, 1, 0, 0), a half turn about y.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s, qw = 0.25 * s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s, qw = (m21 - m12) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s, qw = (m02 - m20) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
        qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s, qw = (m10 - m01) / s;
    }
    return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) noexcept {
    const float n = Dot(q, q);
    if (n <= 0) return identity();
    // Dividing by the squared length keeps this a true inverse for non-unit input: w = 2 alone
    // gives w = 2 / 4 = 0.5.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) noexcept {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    // Angles below about 0.16 degrees are reported as exactly 0, which RotateTowards tests for.
    const float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : static_cast<float>(std::acos(d) * 2.0 / kDegToRad);
}

Quaternion Quaternion::normalized() const noexcept {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-6f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    // Flipping b when the dot product is negative blends along the shorter arc. At t = 1 the
    // result may therefore be -b, which is the same rotation.
    const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    return Quaternion(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    double cosom = Dot(a, b);
    double sign = 1.0;
    if (cosom < 0) {
        cosom = -cosom;
        sign = -1.0;
    }
    // sin(omega) approaches zero here and would make the weights below unstable. Lerp gets the
    // original b because it works out the sign itself.
    if (cosom > 0.9995) return Lerp(a, b, t);
    const double omega = std::acos(cosom);
    const double s = std::sin(omega);
    // For rotations 90 degrees apart omega is 45 degrees, so t = 0.5 gives both weights 0.3827 /
    // 0.7071 = 0.541.
    const double ka = std::sin((1.0 - t) * omega) / s;
    const double kb = sign * std::sin(t * omega) / s;
    return Quaternion(static_cast<float>(ka * a.x + kb * b.x), static_cast<float>(ka * a.y + kb * b.y),
                      static_cast<float>(ka * a.z + kb * b.z), static_cast<float>(ka * a.w + kb * b.w))
        .normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) noexcept {
    const float angle = Angle(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and a limit of 30, t is
    // 1/3; a negative limit is clamped to 0 in Slerp and stays at `from`.
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q into its rotation matrix without normalising, so a non-unit q distorts the vector. An
// all-zero q leaves v unchanged, since every product term vanishes.
Vector3 operator*(const Quaternion& q, const Vector3& v) noexcept {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z, (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
}

std::string Quaternion::ToString() const {
    using platform::TextForm;
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "(";
    out += TextForm::FormatFixed(x, 5);
    out += ", ";
    out += TextForm::FormatFixed(y, 5);
    out += ", ";
    out += TextForm::FormatFixed(z, 5);
    out += ", ";
    out += TextForm::FormatFixed(w, 5);
    out += ")";
    return out;
}

}  // namespace engine
