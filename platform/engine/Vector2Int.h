#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Vector2Int() noexcept = default;
    constexpr Vector2Int(std::int32_t x_, std::int32_t y_) noexcept : x(x_), y(y_) {}

    // The engine's default text form.
    std::string ToString() const;
};

}  // namespace engine
