/*
 * Turns primitive values into text with std::to_chars, which ignores the process locale.
 * Floating-point values first pass a shared test for NaN and infinities. The general form then
 * takes rounded scientific output apart into digits and exponent and lays them out again, while
 * the fixed form uses the library's output as it is.
 */
#include "platform/runtime/TextForm.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/Utf16.h"

namespace platform {
namespace {

bool Special(double v, std::string& out) {
    if (std::isnan(v)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out = v > 0 ? "Infinity" : "-Infinity";
        return true;
    }
    return false;
}

}  // namespace

std::string TextForm::Format(bool v) { return v ? "True" : "False"; }

std::string TextForm::Format(char16_t v) { return Utf16::ToUtf8(v); }

std::string TextForm::Format(std::int64_t v) {
    // Enough for the longest 64-bit values, which take 20 characters, sign included.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

std::string TextForm::Format(std::uint64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}

// Widening to double is exact, so the 7-digit rounding sees the float's own value.
std::string TextForm::Format(float v) { return FormatGeneral(static_cast<double>(v), 7); }

std::string TextForm::Format(double v) { return FormatGeneral(v, 15); }

std::string TextForm::FormatGeneral(double v, int precision) {
    std::string out;
    if (Special(v, out)) return out;
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    // Rounding happens here, before the notation is chosen: 9999999.6 at precision 7 becomes
    // 1.000000e+07, so its exponent is 7 and the result "1E+07".
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific, precision - 1);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    int exponent = 0;
    if (p < res.ptr) {
        ++p;
        // from_chars does not accept a leading '+', so it is skipped; a '-' is parsed.
        std::from_chars(*p == '+' ? p + 1 : p, res.ptr, exponent);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (negative) out.push_back('-');
    if (exponent > -5 && exponent < precision) {
        if (exponent < 0) {
            out += "0.";
            // For 0.00015 the digits are "15" and the exponent -4, so three zeros follow the
            // point.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intLen) {
                out += digits;
                // Puts back integer zeros dropped above: 1200 has digits "12" and intLen 4, so two
                // are added.
                out.append(intLen - digits.size(), '0');
            } else {
                out.append(digits, 0, intLen);
                out.push_back('.');
                out.append(digits, intLen, std::string::npos);
            }
        }
        return out;
    }
    out.push_back(digits[0]);
    if (digits.size() > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int mag = exponent < 0 ? -exponent : exponent;
    // Pads the exponent to at least two digits.
    if (mag < 10) out.push_back('0');
    out += std::to_string(mag);
    return out;
}

std::string TextForm::FormatFixed(double v, int decimals) {
    std::string out;
    if (Special(v, out)) return out;
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    // The largest double has 309 integer digits; with sign, point and the 60 decimals allowed
    // above that makes 371 characters.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

}  // namespace platform
