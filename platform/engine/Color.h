#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() noexcept = default;
    constexpr Color(float r_, float g_, float b_, float a_) noexcept : r(r_), g(g_), b(b_), a(a_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
