#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Invariant-culture text forms of the primitive types: "." as decimal point, no group
// separators, "True"/"False", "NaN", "Infinity", "-Infinity".
class TextForm {
public:
    static std::string Format(bool v);
    static std::string Format(char16_t v);  // the UTF-8 text of the one code unit
    static std::string Format(std::int8_t v) { return Format(static_cast<std::int64_t>(v)); }
    static std::string Format(std::int16_t v) { return Format(static_cast<std::int64_t>(v)); }
    static std::string Format(std::int32_t v) { return Format(static_cast<std::int64_t>(v)); }
    static std::string Format(std::int64_t v);
    static std::string Format(std::uint8_t v) { return Format(static_cast<std::uint64_t>(v)); }
    static std::string Format(std::uint16_t v) { return Format(static_cast<std::uint64_t>(v)); }
    static std::string Format(std::uint32_t v) { return Format(static_cast<std::uint64_t>(v)); }
    static std::string Format(std::uint64_t v);
    // General form with 7 significant digits ("0.1", "1E+07", "1.5E-05").
    static std::string Format(float v);
    // General form with 15 significant digits.
    static std::string Format(double v);

    // General form with `precision` significant digits: fixed notation when the decimal
    // exponent lies in (-5, precision), else "d.dddE+XX"; trailing zeros dropped.
    static std::string FormatGeneral(double v, int precision);
    // Fixed form with exactly `decimals` digits after the point ("1.00", "-0.50").
    static std::string FormatFixed(double v, int decimals);
};

}  // namespace platform
