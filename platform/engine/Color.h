/*
 * Defines a float RGBA value whose operators work channel by channel, alpha included, and clamp
 * nothing, so a sum or product may leave the range 0 to 1 and stays outside it. Construction,
 * arithmetic and the named colours are usable in constant expressions; the conversion from bytes,
 * blending, comparison and text are not.
 */
#pragma once

#include <string>

namespace engine {

// Declared, not included, because it is used here only by reference. Color32.h does the same with
// Color, so neither header needs the other.
struct Color32;

// A float colour (r, g, b, a), components nominally 0..1. The default value is all zeros.
// == is approximate as for the float vectors.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() noexcept = default;
    constexpr Color(float r_, float g_, float b_, float a_) noexcept : r(r_), g(g_), b(b_), a(a_) {}
    // Three components give an opaque colour, unlike the default constructor, which leaves alpha
    // at 0.
    constexpr Color(float r_, float g_, float b_) noexcept : r(r_), g(g_), b(b_), a(1) {}
    // Each byte divided by 255.
    explicit Color(const Color32& c) noexcept;

    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // Not the pure 1, 1, 0: green is 235/255 and blue is 4/255.
    static constexpr Color yellow() { return {1, 0.921568632f, 0.0156862754f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // t clamped to [0, 1].
    static Color Lerp(const Color& x, const Color& y, float t) noexcept;

    friend constexpr Color operator+(const Color& x, const Color& y) noexcept { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    // Alpha is subtracted too, so white() - black() is {1, 1, 1, 0}.
    friend constexpr Color operator-(const Color& x, const Color& y) noexcept { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(const Color& x, const Color& y) noexcept { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scales alpha as well: red() * 0.5f is {0.5, 0, 0, 0.5}, not an opaque dark red.
    friend constexpr Color operator*(const Color& x, float d) noexcept { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator/(const Color& x, float d) noexcept { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    friend bool operator==(const Color& x, const Color& y) noexcept;

    // "RGBA(1.000, 0.000, 0.000, 1.000)".
    std::string ToString() const;
};

}  // namespace engine
