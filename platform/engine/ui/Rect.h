#pragma once

namespace engine {

// An axis-aligned rectangle: x, y of its minimum corner, width and height.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() noexcept = default;
    constexpr Rect(float x_, float y_, float w_, float h_) noexcept : x(x_), y(y_), width(w_), height(h_) {}

    constexpr float xMin() const noexcept { return width < 0 ? x + width : x; }
    constexpr float xMax() const noexcept { return width < 0 ? x : x + width; }
    constexpr float yMin() const noexcept { return height < 0 ? y + height : y; }
    constexpr float yMax() const noexcept { return height < 0 ? y : y + height; }

    // True when the two overlap with some area: edges that only touch do not overlap.
    constexpr bool Overlaps(const Rect& o) const noexcept {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) noexcept {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace engine
