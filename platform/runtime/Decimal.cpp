/*
 * Implements a decimal number as a 96-bit integer mantissa, a sign and a power-of-ten scale from 0
 * to 28. Arithmetic is done on the mantissa widened to 128 bits, then packed back into three
 * 32-bit words by Make and FromParts. Text and binary reals both arrive as a digit string plus a
 * scale and meet in FromDigits, which does the rounding and range checks. Zero may carry a sign
 * bit and a scale, so comparison and printing treat it separately.
 */
#include "platform/runtime/Decimal.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/runtime/Exceptions.h"

namespace platform {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr u128 kMantissaLimit = static_cast<u128>(1) << 96;  // exclusive

// The result fits 128 bits up to k = 38; callers here stay at 28 or below.
u128 Pow10(int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

u128 MantissaOf(const Decimal& d) {
    return (static_cast<u128>(d.Hi()) << 64) | (static_cast<u128>(d.Mid()) << 32) | d.Lo();
}

// The mantissa must be below 2^96, since higher bits would be dropped by the casts. Callers check
// against kMantissaLimit first or pass values that cannot reach it.
Decimal Make(u128 m, bool negative, int scale) {
    return Decimal::FromParts(static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32),
                              static_cast<std::uint32_t>(m >> 64), negative, scale);
}

std::string DigitsOf(u128 m) {
    if (m == 0) return "0";
    // Digits are produced lowest first and read back in reverse. A 128-bit number has at most 39
    // digits, so the buffer suffices.
    char buf[48];
    int n = 0;
    while (m != 0) {
        buf[n++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    std::string s;
    s.reserve(static_cast<std::size_t>(n));
    while (n > 0) s.push_back(buf[--n]);
    return s;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Builds sign * digits / 10^scale, rounding away excess digits to nearest, ties to even.
// `digits` holds decimal digits only (leading zeros allowed); `scale` may be negative (the
// digits are then multiplied) or above 28. False when the magnitude exceeds the decimal range.
bool FromDigits(std::string_view digits, int scale, bool negative, Decimal& out) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == '0') ++first;
    digits.remove_prefix(first);
    if (digits.empty()) {
        // Zero keeps its sign and its scale, limited to 0..28, so "0.00" is stored with scale 2.
        out = Make(0, negative, scale < 0 ? 0 : (scale > Decimal::kMaxScale ? Decimal::kMaxScale : scale));
        return true;
    }
    const int len = static_cast<int>(digits.size());
    if (scale < 0) {
        // Integer with trailing zeros: at most 29 digits fit.
        if (len - scale > 29) return false;
        u128 m = 0;
        for (char c : digits) m = m * 10 + static_cast<unsigned>(c - '0');
        // The digit count check above keeps this product under 10^29, so it cannot overflow 128
        // bits before it is compared with the limit.
        m *= Pow10(-scale);
        if (m >= kMantissaLimit) return false;
        out = Make(m, negative, 0);
        return true;
    }
    if (len - scale > 29) return false;  // integral part of 30 digits or more
    int drop = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
    // 2^96 has 29 digits, so a longer mantissa cannot fit; dropping starts at the first count that
    // might.
    if (len - drop > 29) drop = len - 29;
    // A 29-digit mantissa can still exceed the limit, so one more digit is dropped per pass. Each
    // pass rounds again from the original digits, which avoids rounding twice. For 7 followed by
    // 28 fractional nines, the first pass is too large; the second keeps 28 digits and rounds up
    // to 8 with scale 27.
    for (;; ++drop) {
        const int keep = len - drop;
        // With 1e-30 the scale is 30, so two digits must go but only one exists: the value is
        // under half of 1e-28 and becomes zero.
        if (keep < 0) {  // below half a unit of the last place: zero
            out = Make(0, negative, Decimal::kMaxScale);
            return true;
        }
        u128 m = 0;
        for (int i = 0; i < keep; ++i) m = m * 10 + static_cast<unsigned>(digits[static_cast<std::size_t>(i)] - '0');
        if (drop > 0) {
            const int d0 = digits[static_cast<std::size_t>(keep)] - '0';
            bool rest = false;
            for (int i = keep + 1; i < len && !rest; ++i) rest = digits[static_cast<std::size_t>(i)] != '0';
            // Rounds up above the half, or on an exact half when the kept mantissa is odd: 5e-29
            // becomes 0 and 6e-29 becomes 1e-28.
            if (d0 > 5 || (d0 == 5 && (rest || (m & 1) != 0))) ++m;
        }
        if (m < kMantissaLimit) {
            out = Make(m, negative, scale - drop);
            return true;
        }
        // No fractional digit is left to give up, so the integral part itself is too large.
        if (scale - drop <= 0) return false;
    }
}

// Splits the scientific text of to_chars ("-d.ddde+XX") into its digits and decimal scale.
bool FromScientific(const char* begin, const char* end, Decimal& out) {
    bool negative = false;
    if (begin < end && *begin == '-') {
        negative = true;
        ++begin;
    }
    std::string digits;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        // from_chars accepts a minus but not a leading plus, hence the skip.
        std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The scale is the number of digits after the first, less the exponent: "1.500000e-01" is
    // trimmed to "15" and gets 1 + 1 = 2, meaning 0.15. Trimming the zeros first keeps padding
    // from to_chars out of the stored scale.
    const int scale = static_cast<int>(digits.size()) - 1 - exponent;
    return FromDigits(digits, scale, negative, out);
}

template <class F>
Decimal FromReal(F v, int precision) {
    if (!std::isfinite(v)) throw OverflowException("Value was either too large or too small for a Decimal.");
    if (v == 0) return Decimal();
    char buf[64];
    // The precision argument counts digits after the point, so one less than the wanted number of
    // significant digits is passed.
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific, precision - 1);
    Decimal out;
    if (res.ec != std::errc() || !FromScientific(buf, res.ptr, out)) {
        throw OverflowException("Value was either too large or too small for a Decimal.");
    }
    return out.IsZero() ? Decimal() : out;  // too small to show: plain zero
}

}  // namespace

Decimal Decimal::FromParts(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi, bool negative, int scale) {
    if (scale < 0 || scale > kMaxScale) throw ArgumentOutOfRangeException("Decimal's scale value must be between 0 and 28, inclusive.");
    Decimal d;
    d.lo_ = lo;
    d.mid_ = mid;
    d.hi_ = hi;
    // Scale and sign share one word, with the scale starting at bit 16.
    d.flags_ = (static_cast<std::uint32_t>(scale) << 16) | (negative ? kSignBit : 0);
    return d;
}

// Fifteen significant digits hide binary noise: the double sum 0.1 + 0.2 becomes exactly 0.3.
Decimal Decimal::FromDouble(double v) { return FromReal(v, 15); }
Decimal Decimal::FromFloat(float v) { return FromReal(v, 7); }

// Accepts surrounding white space, one sign, commas after the first digit of the integral part,
// and one point. "1,234.50" gives digits 123450 with scale 2, so trailing zeros are kept.
// Exponents are refused, as is a text without digits; "5." is accepted.
Decimal Decimal::Parse(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsWhite(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::string digits;
    int scale = 0;
    bool inFraction = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
            anyDigit = true;
            if (inFraction) ++scale;
        } else if (c == ',' && !inFraction && anyDigit) {
            continue;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    while (i < n && IsWhite(text[i])) ++i;
    if (!anyDigit || i != n) throw FormatException();
    Decimal out;
    if (!FromDigits(digits, scale, negative, out)) throw OverflowException("Value was either too large or too small for a Decimal.");
    return out;
}

Decimal Decimal::MaxValue() noexcept { return Make(kMantissaLimit - 1, false, 0); }
Decimal Decimal::MinValue() noexcept { return Make(kMantissaLimit - 1, true, 0); }

double Decimal::ToDouble() const {
    // Going through text lets from_chars pick the nearest double in one rounding, which dividing a
    // rounded mantissa by a power of ten would not guarantee.
    const std::string text = ToString();
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Drops the fraction toward zero before testing the range. The negative side reaches one further,
// to 2^63, which is returned as INT64_MIN because it cannot be formed by negation.
std::int64_t Decimal::ToInt64() const {
    const u128 q = MantissaOf(*this) / Pow10(Scale());
    constexpr u128 kLimit = static_cast<u128>(1) << 63;
    if (IsNegative()) {
        if (q > kLimit) throw OverflowException("Value was either too large or too small for an Int64.");
        return q == kLimit ? INT64_MIN : -static_cast<std::int64_t>(q);
    }
    if (q >= kLimit) throw OverflowException("Value was either too large or too small for an Int64.");
    return static_cast<std::int64_t>(q);
}

Decimal Decimal::Truncate() const {
    const u128 q = MantissaOf(*this) / Pow10(Scale());
    // The sign is cleared when nothing is left, so -0.5 gives a plain zero.
    return Make(q, IsNegative() && q != 0, 0);
}

Decimal Decimal::RoundHalfEven() const {
    const u128 p = Pow10(Scale());
    u128 q = MantissaOf(*this) / p;
    const u128 r = MantissaOf(*this) % p;
    // At scale 0 both the half and the remainder would be 0, and an odd integer would look like a
    // tie and be raised; this test prevents that. Otherwise 2.5 gives 2 and 3.5 gives 4.
    if (p > 1) {
        const u128 half = p / 2;
        if (r > half || (r == half && (q & 1) != 0)) ++q;
    }
    return Make(q, IsNegative() && q != 0, 0);
}

std::string Decimal::ToString() const {
    std::string digits = DigitsOf(MantissaOf(*this));
    const std::size_t scale = static_cast<std::size_t>(Scale());
    if (scale > 0) {
        // Pads so that at least one digit stands before the point: mantissa 5 with scale 3 becomes
        // "0005", then "0.005".
        if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, '0');
        digits.insert(digits.size() - scale, 1, '.');
    }
    if (IsNegative() && !IsZero()) digits.insert(0, 1, '-');
    return digits;
}

// Integral parts are compared first, and only the remainders are brought to a common scale.
// Scaling whole mantissas could need far more than 128 bits, while a scaled remainder stays below
// 10^28. For 1.5 and 1.50 the integral parts match and the remainders are both 50, so the two are
// equal.
int Decimal::Compare(const Decimal& a, const Decimal& b) noexcept {
    const bool az = a.IsZero();
    const bool bz = b.IsZero();
    if (az && bz) return 0;
    const bool an = a.IsNegative() && !az;
    const bool bn = b.IsNegative() && !bz;
    if (an != bn) return an ? -1 : 1;
    // Same sign: compare magnitudes, then flip for negatives.
    const u128 pa = Pow10(a.Scale());
    const u128 pb = Pow10(b.Scale());
    const u128 ma = MantissaOf(a);
    const u128 mb = MantissaOf(b);
    int mag = 0;
    const u128 qa = ma / pa;
    const u128 qb = mb / pb;
    if (qa != qb) {
        mag = qa < qb ? -1 : 1;
    } else {
        const int s = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
        const u128 ra = (ma % pa) * Pow10(s - a.Scale());
        const u128 rb = (mb % pb) * Pow10(s - b.Scale());
        mag = ra == rb ? 0 : (ra < rb ? -1 : 1);
    }
    return an ? -mag : mag;
}

}  // namespace platform
