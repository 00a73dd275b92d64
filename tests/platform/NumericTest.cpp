/*
 * Pins the edge results of the Numeric conversions: truncation, rounding half to even, checked
 * narrowing and double to float. The truncations return a bare value, so out-of-range input is
 * expected to give the target type's minimum. TryRoundToInteger returns false instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/Numeric.h"

using platform::Numeric;

TEST(Numeric, TruncationHasDefinedResultsOutsideTheRange) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(Numeric::TruncateToInt64(2.9), 2);
    EXPECT_EQ(Numeric::TruncateToInt64(-2.9), -2);
    EXPECT_EQ(Numeric::TruncateToInt64(INFINITY), kMin);
    EXPECT_EQ(Numeric::TruncateToInt64(-INFINITY), kMin);
    EXPECT_EQ(Numeric::TruncateToInt64(std::nan("")), kMin);
    EXPECT_EQ(Numeric::TruncateToInt64(9223372036854775808.0), kMin);
    // -2^63 fits, so here kMin is the true result and not the out-of-range value.
    EXPECT_EQ(Numeric::TruncateToInt64(-9223372036854775808.0), kMin);
    // 2^63 - 1024 is the largest double below 2^63.
    EXPECT_EQ(Numeric::TruncateToInt64(9223372036854774784.0), 9223372036854774784);
    EXPECT_EQ(Numeric::TruncateToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(Numeric::TruncateToInt32(2147483648.0), std::numeric_limits<std::int32_t>::min());
}

TEST(Numeric, RoundingAndNarrowing) {
    EXPECT_EQ(Numeric::RoundHalfEven(0.5), 0.0);
    EXPECT_EQ(Numeric::RoundHalfEven(1.5), 2.0);
    EXPECT_EQ(Numeric::RoundHalfEven(2.5), 2.0);
    EXPECT_EQ(Numeric::RoundHalfEven(-2.5), -2.0);
    EXPECT_EQ(Numeric::RoundHalfEven(-2.51), -3.0);
    std::int8_t s8 = 0;
    EXPECT_TRUE(Numeric::TryRoundToInteger(127.4, s8));
    EXPECT_EQ(s8, 127);
    // The tie at 127.5 goes to the even 128, which does not fit; -128.5 goes to the even -128,
    // which does.
    EXPECT_FALSE(Numeric::TryRoundToInteger(127.5, s8));
    EXPECT_TRUE(Numeric::TryRoundToInteger(-128.5, s8));
    EXPECT_EQ(s8, -128);
    std::uint64_t u64 = 0;
    EXPECT_FALSE(Numeric::TryRoundToInteger(18446744073709551616.0, u64));
    EXPECT_TRUE(Numeric::TryRoundToInteger(18446744073709549568.0, u64));
    EXPECT_FALSE(Numeric::TryRoundToInteger(std::nan(""), u64));

    EXPECT_EQ(Numeric::ToSingle(1e39), INFINITY);
    EXPECT_EQ(Numeric::ToSingle(-1e39), -INFINITY);
    // As a double this lies slightly above the float maximum, but near enough to round down to it.
    EXPECT_EQ(Numeric::ToSingle(3.4028235e38), std::numeric_limits<float>::max());
    EXPECT_EQ(Numeric::ToSingle(0.1), 0.1f);
    EXPECT_TRUE(std::isnan(Numeric::ToSingle(std::nan(""))));
}
