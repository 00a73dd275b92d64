/*
 * Defines a two-component integer value type with exact comparison. Its arithmetic operators pass
 * through the private helpers Wrap and Mul, which calculate in unsigned numbers, while conversions
 * from float vectors are left to the source file.
 */
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Vector2.h"

namespace engine {

// Two-component integer vector; arithmetic wraps (two's complement) instead of overflowing.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vector2Int() noexcept = default;
    constexpr Vector2Int(std::int32_t x_, std::int32_t y_) noexcept : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    float magnitude() const noexcept;
    // Widened before multiplying, since 100000 squared is already too large for 32 bits.
    std::int64_t sqrMagnitude() const noexcept { return static_cast<std::int64_t>(x) * x + static_cast<std::int64_t>(y) * y; }
    // Floats hold whole numbers exactly up to 2^24; beyond that the result may be rounded, as
    // 16777217 becomes 16777216.
    Vector2 ToVector2() const noexcept { return {static_cast<float>(x), static_cast<float>(y)}; }

    // Checked float-to-int conversions: NaN, infinities and out-of-range give INT32_MIN.
    static Vector2Int FloorToInt(const Vector2& v) noexcept;
    static Vector2Int CeilToInt(const Vector2& v) noexcept;
    static Vector2Int RoundToInt(const Vector2& v) noexcept;  // ties to even

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) noexcept { return {Wrap(a.x, b.x, 1), Wrap(a.y, b.y, 1)}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) noexcept { return {Wrap(a.x, b.x, -1), Wrap(a.y, b.y, -1)}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, std::int32_t d) noexcept { return {Mul(a.x, d), Mul(a.y, d)}; }
    // Exact, unlike the comparison of Vector2.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) noexcept { return a.x == b.x && a.y == b.y; }

    // "(1, 2)".
    std::string ToString() const;

private:
    // Adds for a positive sign and subtracts otherwise. Signed overflow is undefined behaviour in
    // C++, while unsigned arithmetic wraps: INT32_MAX plus 1 gives INT32_MIN.
    static constexpr std::int32_t Wrap(std::int32_t a, std::int32_t b, int sign) noexcept {
        const std::uint32_t r = sign > 0 ? static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)
                                         : static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
        return static_cast<std::int32_t>(r);
    }
    // The low 32 bits of a product are the same for signed and unsigned factors, so -3 times 2
    // still gives -6, and 65536 times 65536 wraps to 0.
    static constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
};

}  // namespace engine
