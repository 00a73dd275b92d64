#pragma once

#include <string>

#include "platform/engine/Vector3.h"

namespace engine {

// A rotation (x, y, z, w). The default value is all zeros; identity() is (0, 0, 0, 1).
// Euler angles are in degrees and apply z, then x, then y. == is approximate (the dot
// product above 1 - 1e-6).
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Quaternion() noexcept = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) noexcept : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float x, float y, float z) noexcept;
    static Quaternion Euler(const Vector3& degrees) noexcept { return Euler(degrees.x, degrees.y, degrees.z); }
    // Angles in [0, 360).
    Vector3 eulerAngles() const noexcept;
    static Quaternion AngleAxis(float degrees, const Vector3& axis) noexcept;
    // Rotation whose forward is `forward` and whose up is as close to `upwards` as possible;
    // identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up()) noexcept;
    static Quaternion Inverse(const Quaternion& q) noexcept;
    static float Dot(const Quaternion& a, const Quaternion& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b) noexcept;
    // t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) noexcept;
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) noexcept;
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) noexcept;
    Quaternion normalized() const noexcept;

    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept;
    friend Vector3 operator*(const Quaternion& q, const Vector3& v) noexcept;
    friend bool operator==(const Quaternion& a, const Quaternion& b) noexcept { return Dot(a, b) > 0.999999f; }

    // "(0.00000, 0.00000, 0.00000, 1.00000)".
    std::string ToString() const;
};

}  // namespace engine
