#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Color;

// A colour of four bytes (r, g, b, a), r first in memory.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() noexcept = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) noexcept : r(r_), g(g_), b(b_), a(a_) {}
    // Each component clamped to [0, 1], times 255, rounded (NaN gives 0).
    explicit Color32(const Color& c) noexcept;

    friend constexpr bool operator==(const Color32& x, const Color32& y) noexcept {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    // "RGBA(255, 0, 0, 255)".
    std::string ToString() const;
};

}  // namespace engine
