#pragma once

#include <string>

namespace engine {

// Four-component float vector; == is approximate as for the other float vectors.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() noexcept = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) noexcept : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float operator[](int index) const;
    float sqrMagnitude() const noexcept { return x * x + y * y + z * z + w * w; }
    float magnitude() const noexcept;
    Vector4 normalized() const noexcept;

    static float Dot(const Vector4& a, const Vector4& b) noexcept { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) noexcept;

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) noexcept { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) noexcept { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(const Vector4& a) noexcept { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(const Vector4& a, float d) noexcept { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, const Vector4& a) noexcept { return a * d; }
    friend constexpr Vector4 operator/(const Vector4& a, float d) noexcept { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    friend bool operator==(const Vector4& a, const Vector4& b) noexcept { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

    // "(1.00, 2.00, 3.00, 4.00)".
    std::string ToString() const;
};

}  // namespace engine
