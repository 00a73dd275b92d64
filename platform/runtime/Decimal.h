#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A 128-bit decimal number: a 96-bit unsigned integer, a sign and a power-of-ten scale 0..28
// (value = (-1)^sign * integer / 10^scale). Trailing zeros are kept (1.50 has scale 2) and
// count in the text form, not in equality. Plain 16-byte value, stored bit for bit.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() noexcept = default;
    constexpr Decimal(std::int32_t v) noexcept : Decimal(static_cast<std::int64_t>(v)) {}  // NOLINT
    constexpr Decimal(std::int64_t v) noexcept  // NOLINT: integers convert implicitly and exactly
        : lo_(static_cast<std::uint32_t>(Magnitude(v))),
          mid_(static_cast<std::uint32_t>(Magnitude(v) >> 32)),
          flags_(v < 0 ? kSignBit : 0) {}
    constexpr Decimal(std::uint32_t v) noexcept : lo_(v) {}  // NOLINT
    constexpr Decimal(std::uint64_t v) noexcept  // NOLINT
        : lo_(static_cast<std::uint32_t>(v)), mid_(static_cast<std::uint32_t>(v >> 32)) {}

    // From the parts; ArgumentOutOfRangeException for a scale above 28.
    static Decimal FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale);

    // Nearest decimal of at most 15 significant digits; OverflowException for NaN, infinities
    // and magnitudes beyond the decimal range.
    static Decimal FromDouble(double v);
    static Decimal FromFloat(float v);  // at most 7 significant digits, same failures

    // Invariant-culture parse: optional white space, an optional leading sign, digits with
    // optional ',' group separators, an optional '.' with digits; no exponent. FormatException
    // for other text, OverflowException beyond the decimal range. Digits beyond scale 28 round
    // to nearest, ties to even.
    static Decimal Parse(std::string_view text);

    static constexpr Decimal Zero() noexcept { return Decimal(); }
    static Decimal MaxValue() noexcept;
    static Decimal MinValue() noexcept;

    std::uint32_t Lo() const noexcept { return lo_; }
    std::uint32_t Mid() const noexcept { return mid_; }
    std::uint32_t Hi() const noexcept { return hi_; }
    int Scale() const noexcept { return static_cast<int>((flags_ >> 16) & 0xFF); }
    bool IsNegative() const noexcept { return (flags_ & kSignBit) != 0; }
    bool IsZero() const noexcept { return lo_ == 0 && mid_ == 0 && hi_ == 0; }

    // Nearest double (correctly rounded from the exact decimal value).
    double ToDouble() const;
    // Integral part, truncated toward zero; OverflowException outside the int64 range.
    std::int64_t ToInt64() const;
    // Integral part, truncated toward zero (keeps the sign; scale 0).
    Decimal Truncate() const;
    // Nearest integral value, ties to even (scale 0).
    Decimal RoundHalfEven() const;

    // Invariant text: "-12.50"; zero never carries a sign.
    std::string ToString() const;

    // Same value (1.5 == 1.50; 0 == -0).
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) < 0; }
    static int Compare(const Decimal& a, const Decimal& b) noexcept;

private:
    static constexpr std::uint32_t kSignBit = 0x80000000u;
    static constexpr std::uint64_t Magnitude(std::int64_t v) noexcept {
        return v < 0 ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    }

    std::uint32_t lo_ = 0;
    std::uint32_t mid_ = 0;
    std::uint32_t hi_ = 0;
    std::uint32_t flags_ = 0;  // bits 16-23 scale, bit 31 sign
};

static_assert(sizeof(Decimal) == 16);

}  // namespace platform
