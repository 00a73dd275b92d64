// Text-to-number parsing against independent references: std::from_chars for whole numbers,
// strtod / strtof (C locale) for real numbers, each after its own check of the accepted form.
//
// Input: the text itself; or, after a leading zero byte, "head \0 n c tail", which parses
// head + 16 * n copies of c + tail (up to 4,080), so that numbers longer than every limit of a
// double or a float (309 integer digits, 324 leading zeros, 768 significant digits) are reached
// while each run stays short.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextParser.h"

using platform::ParseStatus;
using platform::TextParser;

namespace {

bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view t) {
    std::size_t b = 0;
    std::size_t e = t.size();
    while (b < e && Space(t[b])) ++b;
    while (e > b && Space(t[e - 1])) --e;
    return t.substr(b, e - b);
}

bool AllDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Whole numbers: [ws][+|-]digits[ws], checked against from_chars of the same digits.
template <class I>
void CheckInteger(std::string_view text) {
    std::string_view t = Trimmed(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    I got{};
    const ParseStatus status = TextParser::ParseInteger(text, got);
    if (!AllDigits(t)) {
        FUZZ_CHECK(status == ParseStatus::Format);
        return;
    }
    // The magnitude in a wide type first, then the sign: from_chars would refuse "-" for unsigned.
    unsigned __int128 mag = 0;
    bool huge = false;
    for (char c : t) {
        mag = mag * 10 + static_cast<unsigned>(c - '0');
        if (mag > (static_cast<unsigned __int128>(1) << 70)) {
            huge = true;
            break;
        }
    }
    bool fits = false;
    I expected{};
    if (!huge) {
        if (negative) {
            if (mag == 0) {
                fits = true;
            } else if constexpr (std::is_signed_v<I>) {
                std::string neg = "-" + std::string(t);
                auto r = std::from_chars(neg.data(), neg.data() + neg.size(), expected);
                fits = r.ec == std::errc() && r.ptr == neg.data() + neg.size();
            }
        } else {
            auto r = std::from_chars(t.data(), t.data() + t.size(), expected);
            fits = r.ec == std::errc() && r.ptr == t.data() + t.size();
        }
    }
    if (fits) {
        FUZZ_CHECK(status == ParseStatus::Ok);
        FUZZ_CHECK(got == expected);
    } else {
        FUZZ_CHECK(status == ParseStatus::Overflow);
    }
}

// Real numbers: [ws][+|-][digits with ',' after the first digit][.digits][(e|E)[+|-]digits][ws]
// with at least one digit before the exponent. Gives the text for strtod, or false.
bool RealForm(std::string_view text, std::string& clean) {
    const std::string_view t = Trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
    bool digit = false;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || (t[i] == ',' && digit))) {
        if (t[i] != ',') {
            clean.push_back(t[i]);
            digit = true;
        }
        ++i;
    }
    if (i < t.size() && t[i] == '.') {
        clean.push_back(t[i++]);
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            clean.push_back(t[i++]);
            digit = true;
        }
    }
    if (!digit) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        clean.push_back(t[i++]);
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
        const std::size_t start = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') clean.push_back(t[i++]);
        if (i == start) return false;
    }
    return i == t.size();
}

template <class F>
void CheckReal(std::string_view text) {
    F got{};
    ParseStatus status;
    if constexpr (std::is_same_v<F, float>) status = TextParser::ParseSingle(text, got);
    else status = TextParser::ParseDouble(text, got);

    const std::string_view t = Trimmed(text);
    if (t == "NaN") {
        FUZZ_CHECK(status == ParseStatus::Ok && std::isnan(got));
        return;
    }
    if (t == "Infinity" || t == "+Infinity" || t == "-Infinity") {
        FUZZ_CHECK(status == ParseStatus::Ok && std::isinf(got) && std::signbit(got) == (t[0] == '-'));
        return;
    }
    std::string clean;
    if (!RealForm(text, clean)) {
        FUZZ_CHECK(status == ParseStatus::Format);
        return;
    }
    errno = 0;
    F expected;
    if constexpr (std::is_same_v<F, float>) expected = std::strtof(clean.c_str(), nullptr);
    else expected = std::strtod(clean.c_str(), nullptr);
    if (std::isinf(expected)) {
        FUZZ_CHECK(status == ParseStatus::Overflow);
        return;
    }
    FUZZ_CHECK(status == ParseStatus::Ok);
    // Same value, bit for bit (a negative number too small to represent is -0).
    FUZZ_CHECK(std::memcmp(&got, &expected, sizeof(F)) == 0);
}

void CheckDecimal(std::string_view text) {
    platform::Decimal d;
    double real = 0;
    const ParseStatus realStatus = TextParser::ParseDouble(text, real);
    try {
        d = platform::Decimal::Parse(text);
    } catch (const platform::OverflowException&) {
        // Beyond the decimal range (about 7.9e28).
        FUZZ_CHECK(realStatus == ParseStatus::Overflow || std::fabs(real) > 7.9e28);
        return;
    } catch (const platform::FormatException&) {
        return;
    }
    // Every decimal text is a real-number text of about the same value.
    FUZZ_CHECK(realStatus == ParseStatus::Ok);
    FUZZ_CHECK(std::fabs(d.ToDouble() - real) <= std::max(std::fabs(real) * 1e-14, 1e-28));
    // Its text form reads back as the same value.
    FUZZ_CHECK(platform::Decimal::Parse(d.ToString()) == d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (!text.empty() && text[0] == '\0') {
        text.erase(0, 1);
        const auto zero = text.find('\0');
        if (zero == std::string::npos || zero + 2 >= text.size()) return 0;
        const std::size_t n = static_cast<unsigned char>(text[zero + 1]);
        const std::size_t copies = 16 * n;
        const char fill = text[zero + 2];
        text = text.substr(0, zero) + std::string(copies, fill) + text.substr(zero + 3);
    }

    CheckInteger<std::int64_t>(text);
    CheckInteger<std::uint64_t>(text);
    CheckInteger<std::int32_t>(text);
    CheckInteger<std::uint16_t>(text);
    CheckInteger<std::int8_t>(text);
    CheckReal<double>(text);
    CheckReal<float>(text);
    CheckDecimal(text);

    bool b = false;
    const std::string_view t = Trimmed(text);
    std::string lower(t);
    for (char& ch : lower) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    const bool word = lower == "true" || lower == "false";
    FUZZ_CHECK((TextParser::ParseBool(text, b) == ParseStatus::Ok) == word);
    char16_t c = 0;
    (void)TextParser::ParseChar(text, c);
    return 0;
}
