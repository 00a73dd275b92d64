#include "platform/runtime/Numeric.h"

#include <cmath>

namespace platform {

std::int64_t Numeric::TruncateToInt64(double v) noexcept {
    // [-2^63, 2^63) is exactly representable at both ends.
    if (!(v > -9223372036854775809.0 && v < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<std::int64_t>(v);
}

std::int32_t Numeric::TruncateToInt32(double v) noexcept {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

float Numeric::ToSingle(double v) noexcept {
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    // Half a unit in the last place above the largest float: from here on the nearest is infinity.
    constexpr double kOverflowEdge = 0x1.ffffffp127;
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    const double mag = std::fabs(v);
    if (mag <= kMax) return static_cast<float>(v);
    const float r = mag < kOverflowEdge ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
    return v < 0 ? -r : r;
}

double Numeric::RoundHalfEven(double v) noexcept {
    if (!std::isfinite(v)) return v;
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1.0;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

}  // namespace platform
