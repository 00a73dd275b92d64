#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The char kind is one UTF-16 code unit (char16_t). Texts are UTF-8; where characters are
// counted or indexed, they are counted in UTF-16 code units through these helpers. Invalid
// UTF-8 bytes and lone surrogates become U+FFFD.
class Utf16 {
public:
    static constexpr char16_t kReplacement = u'\uFFFD';

    static std::u16string FromUtf8(std::string_view text);
    static std::string ToUtf8(std::u16string_view text);
    // The UTF-8 text of one code unit (a lone surrogate gives U+FFFD).
    static std::string ToUtf8(char16_t unit);
    // The number of UTF-16 code units of a UTF-8 text.
    static std::size_t Length(std::string_view text);
    // `length` code units from `start` (clamped to the text), as UTF-8.
    static std::string Substring(std::string_view text, std::size_t start, std::size_t length);

    static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    static bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
};

}  // namespace platform
