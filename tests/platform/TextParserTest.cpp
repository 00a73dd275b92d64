/*
 * Checks how TextParser turns text into integers, reals, booleans and single characters, and which
 * ParseStatus it returns. Format stands for text of the wrong shape, Overflow for well-formed text
 * whose value does not fit the target. The tables run one parser over many texts and look at the
 * parsed value only when the status is Ok. The last test compares very long real texts with short
 * texts of the same value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/TextParser.h"

using platform::ParseStatus;
using platform::TextParser;

TEST(TextParser, Integers) {
    struct Case {
        const char* text;
        ParseStatus status;
        std::int64_t value;
    };
    // Whitespace around the number and a leading sign are accepted. A point, a group comma, a hex
    // prefix or an exponent is a Format error even where the value would be whole, as in 1e3.
    const Case cases[] = {
        {"42", ParseStatus::Ok, 42},
        {" -42 ", ParseStatus::Ok, -42},
        {"\t+7\n", ParseStatus::Ok, 7},
        {"-9223372036854775808", ParseStatus::Ok, std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775807", ParseStatus::Ok, std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", ParseStatus::Overflow, 0},
        {"99999999999999999999999", ParseStatus::Overflow, 0},
        {"12.5", ParseStatus::Format, 0},
        {"1,000", ParseStatus::Format, 0},
        {"0x10", ParseStatus::Format, 0},
        {"1e3", ParseStatus::Format, 0},
        {"abc", ParseStatus::Format, 0},
        {"", ParseStatus::Format, 0},
        {"-", ParseStatus::Format, 0},
        {"1 2", ParseStatus::Format, 0},
    };
    for (const Case& c : cases) {
        std::int64_t v = 0;
        EXPECT_EQ(TextParser::ParseInt64(c.text, v), c.status) << c.text;
        // What a failed parse leaves in v is not pinned, so the value is compared only on Ok.
        if (c.status == ParseStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(TextParser, NarrowAndUnsignedRanges) {
    std::int8_t s8 = 0;
    EXPECT_EQ(TextParser::ParseInteger("123", s8), ParseStatus::Ok);
    EXPECT_EQ(s8, 123);
    EXPECT_EQ(TextParser::ParseInteger("200", s8), ParseStatus::Overflow);
    std::uint32_t u32 = 0;
    // A negative number for an unsigned target is well formed but out of range, hence Overflow and
    // not Format. -0 is zero and therefore fits.
    EXPECT_EQ(TextParser::ParseInteger("-1", u32), ParseStatus::Overflow);
    EXPECT_EQ(TextParser::ParseInteger("-0", u32), ParseStatus::Ok);
    EXPECT_EQ(TextParser::ParseInteger("4294967295", u32), ParseStatus::Ok);
    EXPECT_EQ(u32, 4294967295u);
    std::uint64_t u64 = 0;
    EXPECT_EQ(TextParser::ParseUInt64("18446744073709551615", u64), ParseStatus::Ok);
    EXPECT_EQ(TextParser::ParseUInt64("18446744073709551616", u64), ParseStatus::Overflow);
    std::int32_t i32 = 0;
    EXPECT_EQ(TextParser::ParseInteger("99999999999", i32), ParseStatus::Overflow);
}

TEST(TextParser, Reals) {
    struct Case {
        const char* text;
        ParseStatus status;
        double value;
    };
    // Unlike integers, reals may hold group commas, but not ahead of the first digit. A value too
    // small for a double is Ok and becomes zero, while one too large is Overflow; the word
    // Infinity is Ok because it asks for that value.
    const Case cases[] = {
        {"4.2", ParseStatus::Ok, 4.2},         {" -1,000.5 ", ParseStatus::Ok, -1000.5}, {"1E+15", ParseStatus::Ok, 1e15},
        {".5", ParseStatus::Ok, 0.5},          {"5.", ParseStatus::Ok, 5.0},             {"1e-400", ParseStatus::Ok, 0.0},
        {"1e400", ParseStatus::Overflow, 0},   {"abc", ParseStatus::Format, 0},          {"1e", ParseStatus::Format, 0},
        {"", ParseStatus::Format, 0},          {"0x1p3", ParseStatus::Format, 0},        {",5", ParseStatus::Format, 0},
        {"Infinity", ParseStatus::Ok, INFINITY}, {"-Infinity", ParseStatus::Ok, -INFINITY},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(TextParser::ParseDouble(c.text, v), c.status) << c.text;
        if (c.status == ParseStatus::Ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // NaN stays out of the table because it compares unequal even to itself.
    double nan = 0;
    EXPECT_EQ(TextParser::ParseDouble("NaN", nan), ParseStatus::Ok);
    EXPECT_TRUE(std::isnan(nan));

    float f = 0;
    // The float range applies here: 1e39 would fit a double but exceeds the float maximum of about
    // 3.4e38. At the other end 1e-50 lies below the smallest float and gives zero with Ok.
    EXPECT_EQ(TextParser::ParseSingle("1e39", f), ParseStatus::Overflow);
    EXPECT_EQ(TextParser::ParseSingle("3.4e38", f), ParseStatus::Ok);
    EXPECT_EQ(TextParser::ParseSingle("1e-50", f), ParseStatus::Ok);
    EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(TextParser::ParseSingle("0.1", f), ParseStatus::Ok);
    EXPECT_EQ(f, 0.1f);
}

TEST(TextParser, TruthWordsAndChars) {
    bool b = false;
    EXPECT_EQ(TextParser::ParseBool(" true ", b), ParseStatus::Ok);
    EXPECT_TRUE(b);
    EXPECT_EQ(TextParser::ParseBool("False", b), ParseStatus::Ok);
    EXPECT_FALSE(b);
    EXPECT_EQ(TextParser::ParseBool("1", b), ParseStatus::Format);
    EXPECT_EQ(TextParser::ParseBool("yes", b), ParseStatus::Format);

    char16_t c = 0;
    EXPECT_EQ(TextParser::ParseChar("x", c), ParseStatus::Ok);
    EXPECT_EQ(c, u'x');
    // The limit is one UTF-16 code unit, not one byte: these two bytes form a single unit.
    EXPECT_EQ(TextParser::ParseChar("\xc3\xa9", c), ParseStatus::Ok);
    EXPECT_EQ(c, u'\u00e9');
    EXPECT_EQ(TextParser::ParseChar("xy", c), ParseStatus::Format);
    EXPECT_EQ(TextParser::ParseChar("", c), ParseStatus::Format);
    EXPECT_EQ(TextParser::ParseChar("\xf0\x9f\x98\x80", c), ParseStatus::Format);  // two code units
}

// A text with a million digits gives what the short text of the same value gives: the power of ten
// is followed exactly, however long the digits or the written exponent are.
TEST(TextParser, LongRealsGiveTheValueOfTheirShortForm) {
    const std::string zeros(1'000'000, '0');
    struct Case {
        std::string longText;
        const char* shortText;
    };
    // In the first row the digit 1 stands at decimal place 1000001, so the value is 10^(9999999 -
    // 1000001) = 1e8999998. Exponents of 23 digits do not fit 64 bits; their rows are compared
    // with 1e400 or 1e-400, which leave the double range on the same side.
    const Case cases[] = {
        {"0." + zeros + "1e9999999", "1e8999998"},    // overflows
        {"1" + zeros + "e-9999999", "1e-8999999"},    // too small: zero
        {"-1" + zeros + "e-9999999", "-1e-8999999"},  // negative zero
        {"1" + zeros + "e-1000000", "1"},
        {"0." + zeros + "25e1000001", "2.5"},
        {"1" + zeros, "1e1000000"},
        {"0." + zeros + "1", "1e-1000001"},
        {"1e" + zeros + "1", "1e1"},
        {"1e-" + zeros + "5", "1e-5"},
        {"1e99999999999999999999999", "1e400"},
        {"0." + zeros + "1e99999999999999999999999", "1e400"},
        {"1" + zeros + "e-99999999999999999999999", "1e-400"},
    };
    for (const Case& c : cases) {
        // Only the first twelve characters go into the label, so a failure does not print a
        // million digits.
        const std::string label = c.longText.substr(0, 12) + "... as " + c.shortText;
        double longValue = 7;
        double shortValue = 7;
        const ParseStatus shortStatus = TextParser::ParseDouble(c.shortText, shortValue);
        EXPECT_EQ(TextParser::ParseDouble(c.longText, longValue), shortStatus) << label;
        if (shortStatus == ParseStatus::Ok) {
            EXPECT_EQ(longValue, shortValue) << label;
            // -0.0 equals 0.0, so the comparison above cannot see a lost sign.
            EXPECT_EQ(std::signbit(longValue), std::signbit(shortValue)) << label;
        }
        float longSingle = 7;
        float shortSingle = 7;
        const ParseStatus shortSingleStatus = TextParser::ParseSingle(c.shortText, shortSingle);
        EXPECT_EQ(TextParser::ParseSingle(c.longText, longSingle), shortSingleStatus) << label;
        if (shortSingleStatus == ParseStatus::Ok) {
            EXPECT_EQ(longSingle, shortSingle) << label;
        }
    }
    double v = 0;
    // The table only compares the parser with itself, so these lines pin the absolute result of
    // two of its short forms.
    EXPECT_EQ(TextParser::ParseDouble("1e8999998", v), ParseStatus::Overflow);
    EXPECT_EQ(TextParser::ParseDouble("-1e-8999999", v), ParseStatus::Ok);
    EXPECT_TRUE(v == 0 && std::signbit(v));
}
