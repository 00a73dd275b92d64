/*
 * Turns text into integers, reals, booleans, characters and decimals, reporting each result as a
 * ParseStatus and writing the output argument only on Ok. Whole numbers go through
 * SignAndMagnitude, which trims, takes the sign and lets Magnitude gather an unsigned value;
 * ParseInt64 and ParseUInt64 then apply their own limits. Reals go through CleanReal, which checks
 * the syntax and builds a string that std::from_chars accepts, and ParseReal converts it and sorts
 * out results beyond the range. No state is kept between calls.
 */
#include "platform/runtime/TextParser.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Utf16.h"

namespace platform {
namespace {

// Digits of a whole number after the sign; accumulates the magnitude with overflow detection.
ParseStatus Magnitude(std::string_view digits, std::uint64_t& out) {
    // Covers empty text, text of white space alone and a lone sign, since the caller has already
    // removed those parts.
    if (digits.empty()) return ParseStatus::Format;
    std::uint64_t v = 0;
    // The loop runs on after an overflow because a later bad character must still win: twenty
    // nines followed by "x" is Format, not Overflow.
    bool overflow = false;
    for (char c : digits) {
        if (c < '0' || c > '9') return ParseStatus::Format;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        // Tests v * 10 + d > UINT64_MAX without computing it. With v = 1844674407370955161, d = 5
        // gives a limit equal to v and fits exactly, while d = 6 lowers the limit by one and
        // overflows.
        if (v > (UINT64_MAX - d) / 10) overflow = true;
        else v = v * 10 + d;
    }
    if (overflow) return ParseStatus::Overflow;
    out = v;
    return ParseStatus::Ok;
}

// Folds only the ASCII letters A to Z, so the result doesn't depend on a locale; other bytes must
// match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Written exponents saturate here: far beyond any power of ten that the digits of a text held in
// memory can offset, so a saturated exponent still decides overflow against underflow.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Cleans a real-number text into from_chars syntax. Returns Format for malformed text; sets
// `special` for the symbols; `decimalExponent` is the power of ten of the leading significant
// digit (exact until the written exponent saturates).
ParseStatus CleanReal(std::string_view text, std::string& clean, int& special, std::int64_t& decimalExponent) {
    // `clean` is only appended to, so the caller must pass it in empty. It stays empty when
    // `special` is set.
    text = TextParser::Trim(text);
    special = 0;
    // The symbols are case-sensitive and matched whole: "nan" or "+NaN" falls through to the digit
    // scan and ends as Format.
    if (text == "NaN") {
        special = 3;
        return ParseStatus::Ok;
    }
    if (text == "Infinity" || text == "+Infinity") {
        special = 1;
        return ParseStatus::Ok;
    }
    if (text == "-Infinity") {
        special = 2;
        return ParseStatus::Ok;
    }
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        // A plus sign is accepted but not copied, because from_chars rejects a leading '+'.
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    std::int64_t intDigits = 0;         // significant integer digits
    std::int64_t leadingFracZeros = 0;  // zeros after the point before the first significant digit
    bool significant = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            // Leading zeros don't count as significant, so "007" has one integer digit and its
            // decimal exponent is 0.
            if (c != '0') significant = true;
            if (significant) ++intDigits;
            clean.push_back(c);
        } else if (c == ',' && anyDigit) {
            // Separators are dropped without checking group sizes, so "1,2,3" reads as 123. One
            // before the first digit stops the scan and leads to Format.
            continue;
        } else {
            break;
        }
    }
    if (i < n && text[i] == '.') {
        clean.push_back('.');
        ++i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            anyDigit = true;
            if (!significant) {
                if (text[i] == '0') ++leadingFracZeros;
                else significant = true;
            }
            clean.push_back(text[i]);
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" don't.
    if (!anyDigit) return ParseStatus::Format;
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back('e');
        ++i;
        bool negExp = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negExp = text[i] == '-';
            clean.push_back(text[i]);
            ++i;
        }
        const std::size_t start = i;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            clean.push_back(text[i]);
            // Only the running value saturates; each digit is still copied to `clean`. The value
            // stays below 10^16 after the last step, so the int64 can't overflow.
            if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
        }
        // An exponent mark needs at least one digit, so "1e" and "1e+" are malformed.
        if (i == start) return ParseStatus::Format;
        if (negExp) exponent = -exponent;
    }
    if (i != n) return ParseStatus::Format;
    // "123.4e2" has three integer digits, giving 2 + 2 = 4, as in 1.234e4. "0.005" has two zeros
    // after the point, giving -(2 + 1) = -3.
    decimalExponent = (intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1)) + exponent;
    return ParseStatus::Ok;
}

// Shared by double and float. The target type sets the range, so "1e39" is fine as a double but an
// Overflow as a float.
template <class F>
ParseStatus ParseReal(std::string_view text, F& out) {
    std::string clean;
    int special = 0;
    std::int64_t decimalExponent = 0;
    const ParseStatus s = CleanReal(text, clean, special, decimalExponent);
    if (s != ParseStatus::Ok) return s;
    if (special == 1) {
        out = std::numeric_limits<F>::infinity();
        return ParseStatus::Ok;
    }
    if (special == 2) {
        out = -std::numeric_limits<F>::infinity();
        return ParseStatus::Ok;
    }
    if (special == 3) {
        out = std::numeric_limits<F>::quiet_NaN();
        return ParseStatus::Ok;
    }
    F v{};
    const auto res = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    // from_chars reports too large and too small with the same error and leaves v unchanged, so
    // the decimal exponent decides: "1e400" has 400 and overflows, "1e-400" has -400 and becomes
    // zero.
    if (res.ec == std::errc::result_out_of_range) {
        if (decimalExponent >= 0) return ParseStatus::Overflow;
        // Keeps the sign of a vanished number, so "-1e-400" gives negative zero. `clean` holds at
        // least one digit here, so index 0 exists.
        out = clean[0] == '-' ? -F(0) : F(0);
        return ParseStatus::Ok;
    }
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return ParseStatus::Format;
    if (std::isinf(v)) return ParseStatus::Overflow;
    out = v;
    return ParseStatus::Ok;
}

}  // namespace

// The result is a view into the caller's bytes, valid only as long as they are. Text made up of
// white space alone becomes empty.
std::string_view TextParser::Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

namespace {

// The sign and magnitude of a whole number, surrounding white space trimmed.
ParseStatus SignAndMagnitude(std::string_view text, bool& negative, std::uint64_t& mag) {
    // Trimming comes before the sign is read, so white space between sign and digits, as in "- 5",
    // reaches Magnitude and is Format.
    text = TextParser::Trim(text);
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    return Magnitude(text, mag);
}

}  // namespace

ParseStatus TextParser::ParseInt64(std::string_view text, std::int64_t& out) {
    bool negative = false;
    std::uint64_t mag = 0;
    const ParseStatus s = SignAndMagnitude(text, negative, mag);
    if (s != ParseStatus::Ok) return s;
    // This is 2^63, one more than INT64_MAX: a valid magnitude only with a minus sign.
    constexpr std::uint64_t kMinMagnitude = 9223372036854775808ull;
    if (negative) {
        if (mag > kMinMagnitude) return ParseStatus::Overflow;
        // INT64_MIN needs its own case, as its magnitude has no positive int64 to negate.
        out = mag == kMinMagnitude ? INT64_MIN : -static_cast<std::int64_t>(mag);
    } else {
        if (mag >= kMinMagnitude) return ParseStatus::Overflow;
        out = static_cast<std::int64_t>(mag);
    }
    return ParseStatus::Ok;
}

ParseStatus TextParser::ParseUInt64(std::string_view text, std::uint64_t& out) {
    bool negative = false;
    std::uint64_t mag = 0;
    const ParseStatus s = SignAndMagnitude(text, negative, mag);
    if (s != ParseStatus::Ok) return s;
    // A negative number is well formed, so "-5" is reported as Overflow rather than Format.
    if (negative && mag != 0) return ParseStatus::Overflow;
    out = mag;
    return ParseStatus::Ok;
}

ParseStatus TextParser::ParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

ParseStatus TextParser::ParseSingle(std::string_view text, float& out) { return ParseReal(text, out); }

ParseStatus TextParser::ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) {
        out = true;
        return ParseStatus::Ok;
    }
    if (EqualsIgnoreCase(text, "False")) {
        out = false;
        return ParseStatus::Ok;
    }
    return ParseStatus::Format;
}

ParseStatus TextParser::ParseChar(std::string_view text, char16_t& out) {
    // The text isn't trimmed, so a single space is a valid character and "a " is Format. Units are
    // counted, not bytes: a two-byte UTF-8 letter passes, while a character that needs a surrogate
    // pair fails.
    const std::u16string units = Utf16::FromUtf8(text);
    if (units.size() != 1) return ParseStatus::Format;
    out = units[0];
    return ParseStatus::Ok;
}

ParseStatus TextParser::ParseDecimal(std::string_view text, Decimal& out) {
    // Decimal::Parse reports failure by throwing; the two expected exceptions become statuses and
    // other exceptions pass through to the caller.
    try {
        out = Decimal::Parse(text);
        return ParseStatus::Ok;
    } catch (const OverflowException&) {
        return ParseStatus::Overflow;
    } catch (const FormatException&) {
        return ParseStatus::Format;
    }
}

}  // namespace platform
