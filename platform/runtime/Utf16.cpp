/*
 * Converts between UTF-8 and UTF-16 and measures or cuts UTF-8 text in UTF-16 code units. Decoding
 * goes through DecodeOne, which FromUtf8 and Length share, so their counts agree even on malformed
 * input; encoding goes through AppendUtf8. Substring converts to units, cuts and converts back.
 */
#include "platform/runtime/Utf16.h"

namespace platform {
namespace {

// Decodes one code point at text[i], advancing i; invalid sequences give U+FFFD and advance
// by one byte.
char32_t DecodeOne(std::string_view text, std::size_t& i) {
    // The caller must make sure that i < text.size().
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this sequence length; a lower result is an overlong encoding
    // and is rejected below.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A stray continuation byte or a byte from 0xF8 up can't start a sequence.
        ++i;
        return Utf16::kReplacement;
    }
    // The remaining bytes include the lead byte, so there must be more than `extra` of them.
    if (text.size() - i <= static_cast<std::size_t>(extra)) {  // truncated sequence
        ++i;
        return Utf16::kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Skipping only the lead byte lets decoding resume at the next one, so a valid
            // character right after a broken sequence isn't lost.
            ++i;
            return Utf16::kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values beyond Unicode and encoded surrogates. The bytes C0 80 decode
    // to 0, below 0x80, and end up as two replacement characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return Utf16::kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as a code point never gives more units than it had bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = DecodeOne(text, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200,
            // give DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The bound on i + 1 makes a high surrogate at the end of the text count as lone.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string Utf16::ToUtf8(char16_t unit) { return ToUtf8(std::u16string_view(&unit, 1)); }

// Counts without building the UTF-16 text; a code point from 0x10000 up counts as two units.
std::size_t Utf16::Length(std::string_view text) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < text.size()) n += DecodeOne(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string Utf16::Substring(std::string_view text, std::size_t start, std::size_t length) {
    const std::u16string units = FromUtf8(text);
    if (start >= units.size()) return std::string();
    // Compares with what is left rather than adding start and length, which could wrap for a huge
    // length.
    const std::size_t n = length < units.size() - start ? length : units.size() - start;
    // A cut through the middle of a surrogate pair leaves a lone half, which becomes U+FFFD.
    return ToUtf8(std::u16string_view(units).substr(start, n));
}

}  // namespace platform
