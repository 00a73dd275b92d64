#include "platform/engine/Vector3Int.h"

#include <cmath>

#include "platform/runtime/Numeric.h"

namespace engine {

float Vector3Int::magnitude() const noexcept {
    const double sq = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z;
    return static_cast<float>(std::sqrt(sq));
}

Vector3Int Vector3Int::FloorToInt(const Vector3& v) noexcept {
    using platform::Numeric;
    return {Numeric::TruncateToInt32(std::floor(v.x)), Numeric::TruncateToInt32(std::floor(v.y)), Numeric::TruncateToInt32(std::floor(v.z))};
}

Vector3Int Vector3Int::RoundToInt(const Vector3& v) noexcept {
    using platform::Numeric;
    return {Numeric::TruncateToInt32(Numeric::RoundHalfEven(v.x)), Numeric::TruncateToInt32(Numeric::RoundHalfEven(v.y)),
            Numeric::TruncateToInt32(Numeric::RoundHalfEven(v.z))};
}

std::string Vector3Int::ToString() const {
    std::string out = "(";
    out += std::to_string(x);
    out += ", ";
    out += std::to_string(y);
    out += ", ";
    out += std::to_string(z);
    out += ")";
    return out;
}

}  // namespace engine
