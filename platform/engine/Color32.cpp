#include "platform/engine/Color32.h"

#include <cmath>

#include "platform/engine/Color.h"

namespace engine {
namespace {

std::uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

}  // namespace

Color32::Color32(const Color& c) noexcept : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

std::string Color32::ToString() const {
    // Appended piecewise: operator+ chains trip a false -Wrestrict in GCC 12 at -O3.
    std::string out = "RGBA(";
    out += std::to_string(r);
    out += ", ";
    out += std::to_string(g);
    out += ", ";
    out += std::to_string(b);
    out += ", ";
    out += std::to_string(a);
    out += ")";
    return out;
}

}  // namespace engine
