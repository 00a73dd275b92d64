#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/runtime/Decimal.h"

namespace platform {

enum class ParseStatus { Ok, Format, Overflow };

// Invariant-culture parsing of the primitive types. White space is ' ' and '\t'..'\r'.
// Overflow (a well-formed number beyond the target's range) is reported apart from every
// other failure.
class TextParser {
public:
    // [ws][+|-]digits[ws]: no group separators, point, exponent or hexadecimal form.
    static ParseStatus ParseInt64(std::string_view text, std::int64_t& out);
    // As ParseInt64; a negative number is an overflow ("-0" is 0).
    static ParseStatus ParseUInt64(std::string_view text, std::uint64_t& out);

    template <class I>
    static ParseStatus ParseInteger(std::string_view text, I& out) {
        static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
        if constexpr (std::is_signed_v<I>) {
            std::int64_t v = 0;
            const ParseStatus s = ParseInt64(text, v);
            if (s != ParseStatus::Ok) return s;
            if (!std::in_range<I>(v)) return ParseStatus::Overflow;
            out = static_cast<I>(v);
        } else {
            std::uint64_t v = 0;
            const ParseStatus s = ParseUInt64(text, v);
            if (s != ParseStatus::Ok) return s;
            if (!std::in_range<I>(v)) return ParseStatus::Overflow;
            out = static_cast<I>(v);
        }
        return ParseStatus::Ok;
    }

    // [ws][+|-]digits with ',' group separators[.digits][(e|E)[+|-]digits][ws], or the
    // symbols "NaN", "Infinity", "-Infinity". A finite number whose value would be infinite
    // is an overflow; one too small to represent gives zero.
    static ParseStatus ParseDouble(std::string_view text, double& out);
    static ParseStatus ParseSingle(std::string_view text, float& out);
    // "True" or "False" in any letter case, with surrounding white space.
    static ParseStatus ParseBool(std::string_view text, bool& out);
    // Exactly one UTF-16 code unit.
    static ParseStatus ParseChar(std::string_view text, char16_t& out);
    static ParseStatus ParseDecimal(std::string_view text, Decimal& out);

    // The platform's TryParse forms: false on any failure, overflow included.
    static bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInt64(text, out) == ParseStatus::Ok; }
    static bool TryParseDouble(std::string_view text, double& out) { return ParseDouble(text, out) == ParseStatus::Ok; }

    static bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);
};

}  // namespace platform
