#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() noexcept = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) noexcept : r(r_), g(g_), b(b_), a(a_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
