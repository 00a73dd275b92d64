/*
 * Checks that Utf16 measures and cuts UTF-8 text in UTF-16 code units, and replaces malformed
 * input.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Utf16.h"

using platform::Utf16;

TEST(Utf16, CountsAndConvertsCodeUnits) {
    const std::string text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";  // a, e-acute, a CJK char, an emoji
    EXPECT_EQ(Utf16::Length(text), 5u);
    const std::u16string units = Utf16::FromUtf8(text);
    // The ten bytes give 1 + 1 + 1 + 2 units, as the emoji needs a surrogate pair.
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[3], 0xD83D);
    EXPECT_EQ(units[4], 0xDE00);
    EXPECT_EQ(Utf16::ToUtf8(units), text);
    EXPECT_EQ(Utf16::Substring(text, 1, 2), "\xc3\xa9\xe4\xb8\xad");
    EXPECT_EQ(Utf16::Substring(text, 4, 10), "\xef\xbf\xbd");  // half a pair
    EXPECT_EQ(Utf16::Substring(text, 9, 1), "");
}

TEST(Utf16, InvalidInputBecomesReplacementCharacters) {
    // Stray continuation byte, truncated sequence, overlong form, encoded surrogate.
    const std::u16string units = Utf16::FromUtf8("\x80" "a\xe4\xb8" "\xc0\xaf" "\xed\xa0\x80");
    // The number of replacements is left open; only the stray first byte must give exactly one,
    // putting the letter at index 1.
    for (char16_t c : units) {
        if (c != u'a') {
            EXPECT_EQ(c, Utf16::kReplacement);
        }
    }
    EXPECT_EQ(units[1], u'a');
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, static_cast<char16_t>(0xDC00))), "\xef\xbf\xbd");
}
