#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() noexcept = default;
    constexpr Vector2(float x_, float y_) noexcept : x(x_), y(y_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
