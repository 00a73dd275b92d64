#pragma once

#include <string>

namespace engine {

struct Vector2;

// Three-component float vector. == is approximate (the difference's squared length below
// 1e-10), as the engine defines it.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() noexcept = default;
    constexpr Vector3(float x_, float y_, float z_) noexcept : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) noexcept : x(x_), y(y_) {}
    // z = 0.
    explicit Vector3(const Vector2& v) noexcept;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Component 0..2; ArgumentOutOfRangeException otherwise.
    float operator[](int index) const;

    float sqrMagnitude() const noexcept { return x * x + y * y + z * z; }
    float magnitude() const noexcept;
    // Unit length, or zero for a vector too short to normalise.
    Vector3 normalized() const noexcept;
    void Normalize() noexcept { *this = normalized(); }

    static float Dot(const Vector3& a, const Vector3& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) noexcept {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) noexcept;
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) noexcept;
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) noexcept;
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) noexcept;
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) noexcept;
    // Unsigned angle in degrees.
    static float Angle(const Vector3& from, const Vector3& to) noexcept;
    // Angle in degrees around `axis`, negative when clockwise seen from the axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) noexcept;
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) noexcept;
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) noexcept;
    static Vector3 Scale(const Vector3& a, const Vector3& b) noexcept { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(const Vector3& a, const Vector3& b) noexcept;
    static Vector3 Max(const Vector3& a, const Vector3& b) noexcept;

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) noexcept { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) noexcept { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a) noexcept { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) noexcept { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) noexcept { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) noexcept { return {a.x / d, a.y / d, a.z / d}; }
    Vector3& operator+=(const Vector3& b) noexcept { return *this = *this + b; }
    Vector3& operator-=(const Vector3& b) noexcept { return *this = *this - b; }
    Vector3& operator*=(float d) noexcept { return *this = *this * d; }
    Vector3& operator/=(float d) noexcept { return *this = *this / d; }
    friend bool operator==(const Vector3& a, const Vector3& b) noexcept { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

    // "(1.00, 2.00, 3.00)".
    std::string ToString() const;
};

}  // namespace engine
