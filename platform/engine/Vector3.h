#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() noexcept = default;
    constexpr Vector3(float x_, float y_, float z_) noexcept : x(x_), y(y_), z(z_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
