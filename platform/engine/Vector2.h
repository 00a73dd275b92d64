/*
 * Defines a small value type of two floats, with its simple arithmetic inline and the longer
 * operations in the source file. Operators return new values, and the compound forms assign the
 * result of the plain ones, so each formula exists once.
 */
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A forward declaration is enough for the conversion constructor's reference parameter and spares
// users of this header the other one.
struct Vector3;

// Two-component float vector. == is approximate (the difference's squared length below
// 1e-10), as the engine defines it.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() noexcept = default;
    constexpr Vector2(float x_, float y_) noexcept : x(x_), y(y_) {}
    // Drops z.
    explicit Vector2(const Vector3& v) noexcept;

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Component 0 or 1; ArgumentOutOfRangeException otherwise.
    float operator[](int index) const;

    // Avoids the square root; enough for comparing lengths, provided the limit is squared as well.
    float sqrMagnitude() const noexcept { return x * x + y * y; }
    float magnitude() const noexcept;
    // Unit length, or zero for a vector too short to normalise.
    Vector2 normalized() const noexcept;
    // Changes the vector in place; one too short to normalise becomes zero.
    void Normalize() noexcept { *this = normalized(); }

    // Zero for perpendicular vectors, and negative when they point more than 90 degrees apart.
    static float Dot(const Vector2& a, const Vector2& b) noexcept { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) noexcept;
    // t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) noexcept;
    // Values of t outside 0..1 extrapolate: from 2 to 6, t = 1.5 gives 8.
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) noexcept;
    // A negative maxDistanceDelta moves away from the target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) noexcept;
    // Keeps the direction and shortens the length: (3, 4) limited to 2 becomes (1.2, 1.6).
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) noexcept;
    // Unsigned angle in degrees.
    static float Angle(const Vector2& from, const Vector2& to) noexcept;
    // Multiplies component by component, unlike Dot, which sums the products.
    static Vector2 Scale(const Vector2& a, const Vector2& b) noexcept { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) noexcept;
    static Vector2 Max(const Vector2& a, const Vector2& b) noexcept;

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) noexcept { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) noexcept { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a) noexcept { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(const Vector2& a, float d) noexcept { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& a) noexcept { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(const Vector2& a, float d) noexcept { return {a.x / d, a.y / d}; }
    Vector2& operator+=(const Vector2& b) noexcept { return *this = *this + b; }
    Vector2& operator-=(const Vector2& b) noexcept { return *this = *this - b; }
    Vector2& operator*=(float d) noexcept { return *this = *this * d; }
    Vector2& operator/=(float d) noexcept { return *this = *this / d; }
    // Not transitive: x values 0, 0.000008 and 0.000016 are equal pairwise to their neighbours,
    // but the first and last differ. That makes it unsuitable for hashing or ordered keys. A
    // vector holding NaN isn't equal even to itself.
    friend bool operator==(const Vector2& a, const Vector2& b) noexcept { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

    // "(1.00, 2.00)".
    std::string ToString() const;
};

}  // namespace engine
