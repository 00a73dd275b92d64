/*
 * Converts, blends, compares and prints float colours, treating alpha like the other three
 * channels throughout.
 */
#include "platform/engine/Color.h"

#include <algorithm>

#include "platform/engine/Color32.h"
#include "platform/runtime/TextForm.h"

namespace engine {

Color::Color(const Color32& c) noexcept : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color Color::Lerp(const Color& x, const Color& y, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

bool operator==(const Color& x, const Color& y) noexcept {
    const Color d = x - y;
    // Compares the squared distance over all four channels: one channel off by 0.000005 gives
    // 2.5e-11 and is equal, off by 0.001 gives 1e-6 and is not. A NaN channel makes the result
    // false, even against itself.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
}

std::string Color::ToString() const {
    using platform::TextForm;
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "RGBA(";
    out += TextForm::FormatFixed(r, 3);
    out += ", ";
    out += TextForm::FormatFixed(g, 3);
    out += ", ";
    out += TextForm::FormatFixed(b, 3);
    out += ", ";
    out += TextForm::FormatFixed(a, 3);
    out += ")";
    return out;
}

}  // namespace engine
