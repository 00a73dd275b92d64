#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Vector3Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    constexpr Vector3Int() noexcept = default;
    constexpr Vector3Int(std::int32_t x_, std::int32_t y_, std::int32_t z_) noexcept : x(x_), y(y_), z(z_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
