/*
 * Implements the length, float conversions and text form of the integer vector.
 */
#include "platform/engine/Vector2Int.h"

#include <cmath>

#include "platform/runtime/Numeric.h"

namespace engine {

float Vector2Int::magnitude() const noexcept { return static_cast<float>(std::sqrt(static_cast<double>(sqrMagnitude()))); }

Vector2Int Vector2Int::FloorToInt(const Vector2& v) noexcept {
    using platform::Numeric;
    // Rounding comes first, because truncation alone goes towards zero: -1.5 must give -2 here,
    // not -1.
    return {Numeric::TruncateToInt32(std::floor(v.x)), Numeric::TruncateToInt32(std::floor(v.y))};
}

Vector2Int Vector2Int::CeilToInt(const Vector2& v) noexcept {
    using platform::Numeric;
    return {Numeric::TruncateToInt32(std::ceil(v.x)), Numeric::TruncateToInt32(std::ceil(v.y))};
}

Vector2Int Vector2Int::RoundToInt(const Vector2& v) noexcept {
    using platform::Numeric;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return {Numeric::TruncateToInt32(Numeric::RoundHalfEven(v.x)), Numeric::TruncateToInt32(Numeric::RoundHalfEven(v.y))};
}

std::string Vector2Int::ToString() const {
    std::string out = "(";
    out += std::to_string(x);
    out += ", ";
    out += std::to_string(y);
    out += ")";
    return out;
}

}  // namespace engine
