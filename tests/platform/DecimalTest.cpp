/*
 * Checks a decimal number held as a 96-bit integer, a sign and a scale of 0 to 28 fraction digits.
 * Parsing and text output keep the scale, while comparison ignores it. The remaining tests cover
 * the edges of conversion to and from integers and doubles, where a value is either rounded or
 * refused with an exception. Expected results are mostly compared as text, because equality would
 * not reveal a wrong scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Exceptions.h"

using platform::Decimal;

TEST(Decimal, ParseAndTextFormKeepTheScale) {
    struct Case {
        const char* text;
        const char* form;
        int scale;
    };
    // Each row gives the input, its text form and its scale. Trailing zeros survive, and a
    // negative zero loses its sign but keeps its scale. In the last row the 29 nines exceed the
    // 96-bit maximum of about 7.9e28, so one digit is dropped and the carry gives 10 with 27
    // fraction digits.
    const Case cases[] = {
        {"0", "0", 0},          {"1.50", "1.50", 2},          {"-1.9", "-1.9", 1},      {" +12,345.5 ", "12345.5", 1},
        {"-0.000", "0.000", 3}, {".5", "0.5", 1},             {"7.", "7", 0},
        {"79228162514264337593543950335", "79228162514264337593543950335", 0},
        // Beyond 28 fraction digits: rounded to nearest, ties to even.
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002", 28},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002", 28},
        {"1.2345678901234567890123456789", "1.2345678901234567890123456789", 28},
        // 29 significant digits beyond the 96-bit integer: one fewer digit, rounded.
        {"9.9999999999999999999999999999", "10.000000000000000000000000000", 27},
    };
    // The input is printed with a failure, since the loop would otherwise not tell which row went
    // wrong.
    for (const Case& c : cases) {
        const Decimal d = Decimal::Parse(c.text);
        EXPECT_EQ(d.ToString(), c.form) << c.text;
        EXPECT_EQ(d.Scale(), c.scale) << c.text;
    }
}

TEST(Decimal, ParseFailuresAreFormatOrOverflow) {
    for (const char* bad : {"", " ", "abc", "1e5", "0x10", "1.2.3", "--1", "1 2"}) {
        EXPECT_THROW(Decimal::Parse(bad), platform::FormatException) << bad;
    }
    // This is 2^96, one more than the largest value, which the table above parses successfully.
    EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), platform::OverflowException);
    EXPECT_THROW(Decimal::Parse("100000000000000000000000000000"), platform::OverflowException);
}

TEST(Decimal, EqualityIsByValue) {
    EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.500"));
    EXPECT_EQ(Decimal::Parse("-0"), Decimal(0));
    EXPECT_TRUE(Decimal::Parse("-2") < Decimal::Parse("1.5"));
    // Different scales must be aligned before comparing: 1.25 and 1.3 are stored as 125 and 13,
    // and become 125 and 130. For two negatives the order of magnitudes is reversed, hence the
    // last check.
    EXPECT_TRUE(Decimal::Parse("1.25") < Decimal::Parse("1.3"));
    EXPECT_FALSE(Decimal::Parse("-1.25") < Decimal::Parse("-1.3"));
}

TEST(Decimal, ToInt64TruncatesAndOverflows) {
    EXPECT_EQ(Decimal::Parse("1.9").ToInt64(), 1);
    EXPECT_EQ(Decimal::Parse("-1.9").ToInt64(), -1);
    // The negative limit is one further from zero than the positive one, so 9223372036854775808
    // fits with a minus sign and overflows without it.
    EXPECT_EQ(Decimal::Parse("-9223372036854775808").ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(Decimal::Parse("9223372036854775808").ToInt64(), platform::OverflowException);
    EXPECT_THROW(Decimal::Parse("100000000000000000000").ToInt64(), platform::OverflowException);
}

TEST(Decimal, RoundHalfEvenAndTruncate) {
    EXPECT_EQ(Decimal::Parse("2.5").RoundHalfEven().ToString(), "2");
    EXPECT_EQ(Decimal::Parse("3.5").RoundHalfEven().ToString(), "4");
    // Past the half, so it goes to -3 rather than to the even neighbour -2. In the next line -0.4
    // becomes zero, which must print without a sign.
    EXPECT_EQ(Decimal::Parse("-2.51").RoundHalfEven().ToString(), "-3");
    EXPECT_EQ(Decimal::Parse("-0.4").RoundHalfEven().ToString(), "0");
    EXPECT_EQ(Decimal::Parse("-7.99").Truncate().ToString(), "-7");
}

TEST(Decimal, DoubleConversions) {
    EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
    EXPECT_EQ(Decimal::FromDouble(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Decimal::FromDouble(1e20).ToString(), "100000000000000000000");
    // Limiting the digits to 15 is also why 0.1 converts to exactly "0.1" instead of the longer
    // value the double really holds.
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");  // 15 significant digits
    // Too small for 28 fraction digits, so it becomes 0 without an exception; only magnitudes that
    // are too large, infinities and NaN throw.
    EXPECT_EQ(Decimal::FromDouble(1e-30).ToString(), "0");
    EXPECT_EQ(Decimal::FromFloat(0.1f).ToString(), "0.1");
    for (double bad : {std::nan(""), double(INFINITY), double(-INFINITY), 1e29, -8e28}) {
        EXPECT_THROW(Decimal::FromDouble(bad), platform::OverflowException) << bad;
    }
    EXPECT_EQ(Decimal::Parse("1.9").ToDouble(), 1.9);
    EXPECT_EQ(Decimal::Parse("-0.1").ToDouble(), -0.1);
    EXPECT_EQ(Decimal::MaxValue().ToDouble(), 79228162514264337593543950335.0);
}

TEST(Decimal, IntegersConvertExactly) {
    // The smallest int64 has no positive counterpart in its own type, so its magnitude has to be
    // formed without a signed negation.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    // A scale of 29 is one past the limit of 28 and is refused, not rounded away.
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), platform::ArgumentOutOfRangeException);
}
