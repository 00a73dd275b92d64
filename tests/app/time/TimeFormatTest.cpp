/*
 * Pins the countdown texts and date arithmetic of TimeInstance's static functions. Server
 * milliseconds become wall time with a fixed shift of eight hours, while the way back uses the
 * device's offset, so the two undo each other only when that offset is also eight hours. Tests
 * using the fixture start and end with registered state reset, so a clock or offset set in one
 * does not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/time/TimeInstance.h"
#include "platform/engine/DeviceClock.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using app::TimeInstance;
using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

class TimeDatesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

TEST(TimeCountDown, HoursMinutesSeconds) {
    // Division truncates toward zero, so each part keeps the sign: -3725 s is -1 h, -2 min and -5
    // s. The long form is empty once the hour or minute part is negative; the short form shows
    // hours only when they are positive, hence "-02:-05". Hours wrap at 24, so 359999 s (99:59:59)
    // shows 03:59:59.
    struct Case {
        std::int32_t seconds;
        const char* countDown;
        const char* withoutHour;
    } const cases[] = {
        {3725, "01:02:05", "01:02:05"},
        {125, "00:02:05", "02:05"},
        {5, "00:00:05", "00:05"},
        {0, "00:00:00", "00:00"},
        {86400, "00:00:00", "00:00"},       // whole days are not shown
        {90061, "01:01:01", "01:01:01"},
        {-5, "00:00:-05", "00:-05"},
        {-60, "", "-01:00"},
        {-3600, "", "00:00"},
        {-3725, "", "-02:-05"},
        {359999, "03:59:59", "03:59:59"},
        {std::numeric_limits<std::int32_t>::max(), "03:14:07", "03:14:07"},
        {std::numeric_limits<std::int32_t>::min(), "", "-14:-08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeInstance::SecondToCountDown(c.seconds), c.countDown);
        EXPECT_EQ(TimeInstance::SecondToCountDownWithOutHour(c.seconds), c.withoutHour);
    }
}

TEST_F(TimeDatesTest, ServerTimestampsAreShownAsUtcPlus8WallClock) {
    const DateTime zero = TimeInstance::LongToDateTime(0);
    EXPECT_EQ(zero, DateTime(1970, 1, 1, 8, 0, 0));
    EXPECT_EQ(zero.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(TimeInstance::LongToDateTime(1'714'521'600'123), DateTime(2024, 5, 1, 8, 0, 0, 123));
    // Minus eight hours in milliseconds cancels the shift and lands on midnight.
    EXPECT_EQ(TimeInstance::LongToDateTime(-28'800'000), DateTime(1970, 1, 1));

    // Timestamps from a frame are outside input: beyond the calendar (or the tick range) they fail cleanly.
    using platform::ArgumentOutOfRangeException;
    // A millisecond is 10000 ticks, so scaling these extremes would overflow 64 bits; they must
    // throw, not wrap into a plausible date.
    EXPECT_THROW(TimeInstance::LongToDateTime(std::numeric_limits<std::int64_t>::max()), ArgumentOutOfRangeException);
    EXPECT_THROW(TimeInstance::LongToDateTime(std::numeric_limits<std::int64_t>::min()), ArgumentOutOfRangeException);
    // The limits apply after the shift, so eight hours are taken off each: this is the first
    // millisecond of year 10000, the next line the last one of 9999.
    EXPECT_THROW(TimeInstance::LongToDateTime(253'402'300'800'000 - 28'800'000), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(TimeInstance::LongToDateTime(253'402'300'799'999 - 28'800'000));
    EXPECT_THROW(TimeInstance::LongToDateTime(-62'135'596'800'001 - 28'800'000), ArgumentOutOfRangeException);
}

TEST_F(TimeDatesTest, DateTimeToLongConvertsLocalValuesWithTheDevicesZone) {
    engine::DeviceClock::SetLocalOffset(TimeSpan(8, 0, 0));
    // A server timestamp shown as UTC+8 wall time goes back to itself on a UTC+8 device.
    EXPECT_EQ(TimeInstance::DateTimeToLong(TimeInstance::LongToDateTime(1'714'521'600'123)), 1'714'521'600'123);
    // The kind decides: 08:00 local loses the eight-hour offset and gives 0, while 08:00 UTC is
    // taken as it stands.
    EXPECT_EQ(TimeInstance::DateTimeToLong(DateTime(1970, 1, 1, 8, 0, 0, DateTimeKind::Local)), 0);
    EXPECT_EQ(TimeInstance::DateTimeToLong(DateTime(1970, 1, 1, 8, 0, 0, DateTimeKind::Utc)), 28'800'000);

    engine::DeviceClock::SetLocalOffset(TimeSpan(-5, 0, 0));
    // An unspecified kind counts as local: midnight at UTC-5 is 05:00 UTC, or 18000 s.
    EXPECT_EQ(TimeInstance::DateTimeToLong(DateTime(1970, 1, 1)), 18'000'000);
    // Before 1970 the division truncates toward zero.
    EXPECT_EQ(TimeInstance::DateTimeToLong(DateTime(1969, 12, 31, 23, 59, 59, DateTimeKind::Utc).AddTicks(1)), -999);
}

TEST_F(TimeDatesTest, NowComesFromTheDeviceClock) {
    // 20:00 UTC on a leap day plus eight hours crosses both midnight and the month's end.
    engine::DeviceClock::SetUtcNow(DateTime(2024, 2, 29, 20, 0, 0));
    engine::DeviceClock::SetLocalOffset(TimeSpan(8, 0, 0));
    const DateTime now = TimeInstance::GetTimeNow();
    EXPECT_EQ(now, DateTime(2024, 3, 1, 4, 0, 0));
    // Equality ignores the kind, as the match above with an unspecified value shows, so it is
    // checked separately.
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
}

TEST(TimeDates, DayComparisonAndNextMidnight) {
    const DateTime lastMinute(2024, 3, 1, 23, 59, 0);
    EXPECT_FALSE(TimeInstance::IsSameDay(lastMinute, DateTime(2024, 3, 2, 0, 0, 0)));
    // Only year, month and day count; differing kinds are not converted first.
    EXPECT_TRUE(TimeInstance::IsSameDay(lastMinute, DateTime(2024, 3, 1, 0, 0, 0, DateTimeKind::Utc)));
    EXPECT_FALSE(TimeInstance::IsSameDay(lastMinute, DateTime(2023, 3, 1, 23, 59, 0)));

    struct Case {
        DateTime in;
        DateTime next;
    } const cases[] = {
        {DateTime(2024, 3, 1, 23, 59, 59, DateTimeKind::Local), DateTime(2024, 3, 2)},
        {DateTime(2024, 2, 28, 0, 0, 0), DateTime(2024, 2, 29)},
        {DateTime(2023, 2, 28, 12, 0, 0), DateTime(2023, 3, 1)},
        {DateTime(2024, 12, 31, 6, 0, 0, DateTimeKind::Utc), DateTime(2025, 1, 1)},
    };
    for (const auto& c : cases) {
        const DateTime next = TimeInstance::GetNextDayZero(c.in);
        EXPECT_EQ(next, c.next) << c.in;
        // The result drops the input's kind, even for Local and Utc inputs.
        EXPECT_EQ(next.Kind(), DateTimeKind::Unspecified);
    }
    // The last calendar day has no following midnight to return.
    EXPECT_THROW(TimeInstance::GetNextDayZero(DateTime(9999, 12, 31)), platform::ArgumentOutOfRangeException);

    // The result is second minus first, negative when the second is earlier: 0.5 s - 1 s = -0.5 s.
    // The kinds differ, yet no offset is applied.
    EXPECT_DOUBLE_EQ(TimeInstance::GetTimeSpanSeconds(DateTime(2024, 1, 1, 0, 0, 1, DateTimeKind::Utc),
                                                      DateTime(2024, 1, 1, 0, 0, 0, 500, DateTimeKind::Local)),
                     -0.5);
    EXPECT_DOUBLE_EQ(TimeInstance::GetTimeSpanSeconds(DateTime(2024, 1, 1), DateTime(2024, 1, 2)), 86400.0);
}

}  // namespace
