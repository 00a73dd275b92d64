#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Vector3.h"

namespace engine {

// Three-component integer vector; arithmetic wraps (two's complement) instead of overflowing.
struct Vector3Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vector3Int() noexcept = default;
    constexpr Vector3Int(std::int32_t x_, std::int32_t y_, std::int32_t z_) noexcept : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }

    float magnitude() const noexcept;
    Vector3 ToVector3() const noexcept { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    // Checked float-to-int conversions: NaN, infinities and out-of-range give INT32_MIN.
    static Vector3Int FloorToInt(const Vector3& v) noexcept;
    static Vector3Int RoundToInt(const Vector3& v) noexcept;  // ties to even

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) noexcept {
        return {Wrap(a.x, b.x, 1), Wrap(a.y, b.y, 1), Wrap(a.z, b.z, 1)};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) noexcept {
        return {Wrap(a.x, b.x, -1), Wrap(a.y, b.y, -1), Wrap(a.z, b.z, -1)};
    }
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) noexcept { return a.x == b.x && a.y == b.y && a.z == b.z; }

    // "(1, 2, 3)".
    std::string ToString() const;

private:
    static constexpr std::int32_t Wrap(std::int32_t a, std::int32_t b, int sign) noexcept {
        const std::uint32_t r = sign > 0 ? static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)
                                         : static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
        return static_cast<std::int32_t>(r);
    }
};

}  // namespace engine
