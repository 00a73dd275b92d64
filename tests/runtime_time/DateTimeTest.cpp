/*
 * Tests the calendar type, the time span type and the device clock built on them. Dates are
 * checked from ticks to parts and back, first at chosen instants and then day by day over a full
 * leap cycle, followed by range limits and arithmetic. The clock keeps global state that tests
 * replace with a fixed instant and zone, so its fixture resets the state registry after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/DeviceClock.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TimeSpan.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;

// One instant in ticks together with every calendar part it must split into.
struct CalendarCase {
    std::int64_t ticks;
    int year, month, day, hour, minute, second, millisecond;
    DayOfWeek weekday;
    int dayOfYear;
};

TEST(DateTime, CalendarPartsOfKnownInstants) {
    // Tick 0 is midnight on 1 January of year 1, and MaxTicks is the last accepted instant, so the
    // table touches both ends of the range.
    const CalendarCase cases[] = {
        {0, 1, 1, 1, 0, 0, 0, 0, DayOfWeek::Monday, 1},
        {DateTime::UnixEpochTicks, 1970, 1, 1, 0, 0, 0, 0, DayOfWeek::Thursday, 1},
        // Leap day of a year divisible by 400, and the day after it.
        {630'873'792'000'000'000, 2000, 2, 29, 0, 0, 0, 0, DayOfWeek::Tuesday, 60},
        {630'874'656'000'000'000, 2000, 3, 1, 0, 0, 0, 0, DayOfWeek::Wednesday, 61},
        // 2100 is not a leap year: 28 February is followed by 1 March.
        {662'431'391'990'000'000, 2100, 2, 28, 23, 59, 59, 0, DayOfWeek::Sunday, 59},
        // Last day of a leap year.
        {638'712'863'999'990'000, 2024, 12, 31, 23, 59, 59, 999, DayOfWeek::Tuesday, 366},
        {DateTime::MaxTicks, 9999, 12, 31, 23, 59, 59, 999, DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const DateTime dt(c.ticks);
        EXPECT_EQ(dt.Year(), c.year);
        EXPECT_EQ(dt.Month(), c.month);
        EXPECT_EQ(dt.Day(), c.day);
        EXPECT_EQ(dt.Hour(), c.hour);
        EXPECT_EQ(dt.Minute(), c.minute);
        EXPECT_EQ(dt.Second(), c.second);
        EXPECT_EQ(dt.Millisecond(), c.millisecond);
        EXPECT_EQ(dt.GetDayOfWeek(), c.weekday);
        EXPECT_EQ(dt.DayOfYear(), c.dayOfYear);
        const DateTime back(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
        // The constructor takes nothing finer than a millisecond, so the remainder below 10,000
        // ticks is removed before comparing. This matters for MaxTicks, the last tick of its day.
        EXPECT_EQ(back.Ticks(), c.ticks - c.ticks % TimeSpan::TicksPerMillisecond);
    }
}

TEST(DateTime, EveryDayOfAFourHundredYearCycleRoundTrips) {
    // Covers each month length, every leap rule and the cycle's last day.
    std::int64_t ticks = DateTime(1601, 1, 1).Ticks();
    int year = 1601, month = 1, day = 1;
    for (int i = 0; i < 146097; ++i) {
        const DateTime dt(ticks);
        // Fatal checks stop at the first wrong day; otherwise one slip could repeat for the rest
        // of the loop.
        ASSERT_EQ(dt.Year(), year);
        ASSERT_EQ(dt.Month(), month);
        ASSERT_EQ(dt.Day(), day);
        ASSERT_EQ(DateTime(year, month, day).Ticks(), ticks);
        ticks += TimeSpan::TicksPerDay;
        // The expected date is counted forward separately from the ticks, so a wrong month length
        // makes the two drift apart and fail on the next pass.
        if (++day > DateTime::DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    EXPECT_EQ(year, 2001);
}

TEST(DateTime, RejectsValuesOutsideTheCalendar) {
    using platform::ArgumentOutOfRangeException;
    EXPECT_THROW(DateTime(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
    // 1900 is divisible by 100 but not by 400 and has no 29 February, while 2000 below has one.
    EXPECT_THROW(DateTime(1900, 2, 29), ArgumentOutOfRangeException);
    EXPECT_NO_THROW(DateTime(2000, 2, 29));
    EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(10000, 1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 4, 31), ArgumentOutOfRangeException);
    // Hour 24 is refused rather than carried into the next day; the same holds for minute 60 and
    // millisecond 1000.
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 60, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), ArgumentOutOfRangeException);

    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), ArgumentOutOfRangeException);
    // Adding the largest int64 to tick 0 does not overflow but lands far past the calendar's end,
    // so the result needs a range check as well.
    EXPECT_THROW(DateTime::MinValue().AddTicks(std::numeric_limits<std::int64_t>::max()), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(std::numeric_limits<std::int64_t>::min()), ArgumentOutOfRangeException);
    // Subtracting the smallest span means adding a value int64 cannot hold, which has to be caught
    // instead of wrapping.
    EXPECT_THROW(DateTime::MinValue() - TimeSpan::MinValue(), ArgumentOutOfRangeException);
    // NaN compares false with everything, and converting NaN, infinity or 1e300 to an integer is
    // undefined in C++, so such input must be refused before the conversion.
    EXPECT_THROW(DateTime::MinValue().AddSeconds(std::nan("")), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddDays(1e300), ArgumentOutOfRangeException);
    EXPECT_THROW(DateTime::MinValue().AddDays(std::numeric_limits<double>::infinity()), ArgumentOutOfRangeException);
    // Years 1 to 9999 hold 3652059 days. Adding 3652058 to the first day reaches the last one, and
    // one more falls outside.
    EXPECT_EQ(DateTime::MinValue().AddDays(3652058.0), DateTime(9999, 12, 31));
    EXPECT_THROW(DateTime::MinValue().AddDays(3652059.0), ArgumentOutOfRangeException);
}

TEST(DateTime, ArithmeticKeepsTheTagAndComparesTicksOnly) {
    const DateTime utc(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc);
    // 12:00 plus 1.5 hours plus 250 ms gives 13:30:00.250, and the Utc tag must survive both
    // steps.
    const DateTime later = utc.AddHours(1.5).AddMilliseconds(250);
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later.Hour(), 13);
    EXPECT_EQ(later.Minute(), 30);
    EXPECT_EQ(later.Millisecond(), 250);
    // Exact comparison works because 5400.25 has an exact binary form.
    EXPECT_EQ((later - utc).TotalSeconds(), 5400.25);
    EXPECT_EQ(utc.AddDays(-1).Day(), 29);  // 2024 is a leap year
    const DateTime local = DateTime::SpecifyKind(utc, DateTimeKind::Local);
    // Equality ignores the tag, so a test that cares about it must compare Kind separately, as is
    // done for Date below.
    EXPECT_EQ(local, utc);
    EXPECT_LT(utc, later);
    EXPECT_EQ(later.Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(later.Date().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later.TimeOfDay(), TimeSpan(0, 13, 30, 0, 250));
}

TEST(TimeSpan, PartsTruncateTowardZero) {
    // Each row gives a span in whole seconds and its expected parts. All parts carry the span's
    // sign: -3725 s is -1 h, -2 min and -5 s. Truncation keeps the minutes of -5 s at 0, where
    // rounding down would give -1. 93784 s is one day, 2 h, 3 min and 4 s.
    struct Case {
        std::int64_t seconds;
        int days, hours, minutes, secs;
    } const cases[] = {
        {3725, 0, 1, 2, 5},
        {-5, 0, 0, 0, -5},
        {-60, 0, 0, -1, 0},
        {-3725, 0, -1, -2, -5},
        {93784, 1, 2, 3, 4},
        {-93784, -1, -2, -3, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const TimeSpan span(c.seconds * TimeSpan::TicksPerSecond);
        EXPECT_EQ(span.Days(), c.days);
        EXPECT_EQ(span.Hours(), c.hours);
        EXPECT_EQ(span.Minutes(), c.minutes);
        EXPECT_EQ(span.Seconds(), c.secs);
        EXPECT_EQ(span.TotalSeconds(), static_cast<double>(c.seconds));
    }
    EXPECT_EQ(TimeSpan(1, 2, 3, 4).Ticks(), 93784 * TimeSpan::TicksPerSecond);
    // Parts are added with their own signs and need no common one: -60 s plus 30 s is -30 s.
    EXPECT_EQ(TimeSpan(0, -1, 30).Ticks(), -30 * TimeSpan::TicksPerSecond);
}

TEST(TimeSpan, ConversionsAndArithmeticAreChecked) {
    using platform::ArgumentException;
    using platform::OverflowException;
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // One millisecond is 10,000 ticks, so the product is -1.9 ticks, which becomes -1 and not -2.
    EXPECT_EQ(TimeSpan::FromMilliseconds(-0.00019).Ticks(), -1);  // truncated toward zero
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    // NaN raises a different exception from values that are merely too large, including infinity.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentException);
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), OverflowException);
    EXPECT_THROW(TimeSpan::FromDays(-1e300), OverflowException);
    EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::infinity()), OverflowException);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), OverflowException);
    // The smallest int64 has no positive counterpart, so both negation and Duration have to throw.
    EXPECT_THROW(-TimeSpan::MinValue(), OverflowException);
    EXPECT_THROW(TimeSpan::MinValue().Duration(), OverflowException);
    EXPECT_EQ(TimeSpan(-5).Duration(), TimeSpan(5));
    // The day count fits an int, but 2,147,483,647 days is about 1.9e21 ticks against an int64
    // limit of about 9.2e18.
    EXPECT_THROW(TimeSpan(std::numeric_limits<std::int32_t>::max(), 0, 0, 0), OverflowException);
}

class DeviceClockTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a manual instant or zone cannot reach the next test.
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

TEST_F(DeviceClockTest, ManualClockAndFixedZone) {
    using engine::DeviceClock;
    DeviceClock::SetUtcNow(DateTime(2024, 5, 1, 20, 30, 0, DateTimeKind::Local));  // the tag is ignored
    // With this offset 20:30 UTC becomes 02:00 on the following day, so Now below also shows the
    // date carrying over.
    DeviceClock::SetLocalOffset(TimeSpan(5, 30, 0));
    EXPECT_FALSE(DeviceClock::IsSystemClock());
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 5, 1, 20, 30, 0));
    EXPECT_EQ(DeviceClock::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 2, 2, 0, 0));
    EXPECT_EQ(DeviceClock::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DeviceClock::LocalOffset(), TimeSpan(5, 30, 0));

    // 20:30 plus 90 minutes is exactly 22:00; the manual clock moves only by the amount given.
    DeviceClock::Advance(TimeSpan::FromMinutes(90));
    EXPECT_EQ(DeviceClock::UtcNow(), DateTime(2024, 5, 1, 22, 0, 0));

    // Local and unspecified values are local wall time; UTC stays as it is.
    const DateTime wall(2024, 1, 1, 3, 0, 0);
    // 03:00 minus 5:30 falls on the previous day, which here is also the previous year.
    EXPECT_EQ(DeviceClock::ToUniversalTime(wall), DateTime(2023, 12, 31, 21, 30, 0));
    EXPECT_EQ(DeviceClock::ToUniversalTime(DateTime::SpecifyKind(wall, DateTimeKind::Local)),
              DateTime(2023, 12, 31, 21, 30, 0));
    EXPECT_EQ(DeviceClock::ToUniversalTime(wall).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DeviceClock::ToUniversalTime(DateTime::SpecifyKind(wall, DateTimeKind::Utc)), wall);
    // An untagged value counts as UTC in this direction but as local time in ToUniversalTime. The
    // same 03:00 therefore becomes 08:30 here and 21:30 the day before there, so callers should
    // tag a value before converting it.
    EXPECT_EQ(DeviceClock::ToLocalTime(wall), DateTime(2024, 1, 1, 8, 30, 0));
    EXPECT_EQ(DeviceClock::ToLocalTime(DateTime::SpecifyKind(wall, DateTimeKind::Local)), wall);

    // Conversions past the ends of the calendar clamp instead of failing.
    EXPECT_EQ(DeviceClock::ToUniversalTime(DateTime::MinValue()), DateTime::MinValue());
    // Adding 5:30 to the last instant would leave the calendar, so the result stays at the
    // maximum.
    EXPECT_EQ(DeviceClock::ToLocalTime(DateTime::MaxValue()), DateTime::MaxValue());

    EXPECT_THROW(DeviceClock::SetLocalOffset(TimeSpan(15, 0, 0)), platform::ArgumentOutOfRangeException);
    // Unlike the conversions, moving the clock past the end of the calendar throws instead of
    // clamping.
    EXPECT_THROW(DeviceClock::Advance(TimeSpan::MaxValue()), platform::ArgumentOutOfRangeException);
}

TEST_F(DeviceClockTest, ResetReturnsToTheSystemClock) {
    using engine::DeviceClock;
    DeviceClock::SetUtcNow(DateTime(2000, 1, 1));
    DeviceClock::SetLocalOffset(TimeSpan(-3, 0, 0));
    // The reset is called inside the test because its effect is what gets checked; the fixture
    // then repeats it.
    platform::StateRegistry::ResetAll();
    EXPECT_TRUE(DeviceClock::IsSystemClock());
    // The manual instant was in 2000, so a later year shows that it is gone. This relies on the
    // machine's own clock being set past 2000.
    EXPECT_GT(DeviceClock::UtcNow().Year(), 2000);
    const TimeSpan offset = DeviceClock::LocalOffset();
    EXPECT_EQ(DeviceClock::Now().Kind(), DateTimeKind::Local);
    // The machine's zone is unknown, so only its size is checked; Duration drops the sign to cover
    // zones on both sides of UTC.
    EXPECT_LE(offset.Duration(), TimeSpan(14, 0, 0));
}

}  // namespace
