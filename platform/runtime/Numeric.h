#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace platform {

// Checked numeric helpers: every float-to-integer conversion and narrowing of outside values
// goes through these, so NaN, infinities and out-of-range values give a stated result instead
// of undefined behaviour.
class Numeric {
public:
    // Truncation toward zero. NaN, infinities and values outside the int64 range give
    // INT64_MIN (the platform's "integer indefinite" result, e.g. +inf gives INT64_MIN).
    static std::int64_t TruncateToInt64(double v) noexcept;
    // Truncation toward zero; NaN, infinities and out-of-range values give INT32_MIN.
    static std::int32_t TruncateToInt32(double v) noexcept;

    // Nearest single-precision value, ties to even; beyond the single range an infinity of
    // the value's sign, NaN stays NaN (a plain cast of an out-of-range double is undefined).
    static float ToSingle(double v) noexcept;

    // Nearest integral value, ties to even; NaN and infinities are returned unchanged.
    static double RoundHalfEven(double v) noexcept;

    // Rounds to nearest, ties to even, and stores the result in `out` when it lies in I's
    // range; false (and `out` untouched) for NaN, infinities and out-of-range values.
    template <class I>
    static bool TryRoundToInteger(double v, I& out) noexcept {
        static_assert(std::is_integral_v<I>);
        if (!(v == v)) return false;
        const double r = RoundHalfEven(v);
        // Bounds as exact doubles: [min, max + 1).
        constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
        constexpr double hiExclusive = std::is_signed_v<I>
            ? -static_cast<double>(std::numeric_limits<I>::min())
            : static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
        if (!(r >= lo && r < hiExclusive)) return false;
        out = static_cast<I>(r);
        return true;
    }

    // True when the integer `v` is representable in To (char16_t counts as uint16_t).
    template <class To, class From>
    static constexpr bool InRange(From v) noexcept {
        static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
        using T2 = std::conditional_t<std::is_same_v<To, char16_t>, std::uint16_t, To>;
        using F2 = std::conditional_t<std::is_same_v<From, char16_t>, std::uint16_t, From>;
        return std::in_range<T2>(static_cast<F2>(v));
    }
};

}  // namespace platform
