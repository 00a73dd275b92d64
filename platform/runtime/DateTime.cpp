/*
 * Maps between calendar fields and a single count of ticks since 0001-01-01, and does arithmetic
 * on that count. Constructors validate their parts and fold them into ticks through DateToTicks
 * and TimeToTicks; the date accessors go the other way through ToCivil. Additions in fractional
 * units are turned into whole ticks by AddUnits and end in AddTicks, which enforces the calendar's
 * limits. The kind tag is carried along and does not influence the arithmetic.
 */
#include "platform/runtime/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/runtime/Exceptions.h"

namespace platform {
namespace {

// Entry m is the number of days up to the end of month m, so days[m] - days[m - 1] is the length
// of month m and days[m - 1] is the offset of its first day. The 13th entry also stops the month
// search in ToCivil.
constexpr std::int32_t DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::int32_t DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Each length includes its leap days: 97 in 400 years, 24 in a century that does not end in a leap
// year, 1 in four years.
constexpr std::int32_t DaysPer400Years = 146097;
constexpr std::int32_t DaysPer100Years = 36524;
constexpr std::int32_t DaysPer4Years = 1461;

bool Leap(std::int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::int64_t DateToTicks(std::int32_t year, std::int32_t month, std::int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const std::int32_t* days = Leap(year) ? DaysToMonth366 : DaysToMonth365;
    if (day < 1 || day > days[month] - days[month - 1]) {
        throw ArgumentOutOfRangeException("Year, Month, and Day parameters describe an un-representable DateTime.");
    }
    const std::int64_t y = year - 1;
    // Counts whole days before the date: 365 per completed year, plus their leap days, plus the
    // days earlier in this year. For 2000-03-01, y is 1999, giving 729635 + 499 - 19 + 4 = 730119,
    // then 60 for January and February, so n is 730179.
    const std::int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Hour 24 and second 60 are refused, so the result is always less than one day.
std::int64_t TimeToTicks(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        throw ArgumentOutOfRangeException("Hour, Minute, and Second parameters describe an un-representable DateTime.");
    }
    return ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * TimeSpan::TicksPerSecond +
           static_cast<std::int64_t>(millisecond) * TimeSpan::TicksPerMillisecond;
}

void CheckTicks(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
        throw ArgumentOutOfRangeException("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    }
}

struct Civil {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t dayOfYear;  // 1-based
};

// Inverse of DateToTicks: peels off 400-, 100-, 4- and 1-year blocks, leaving the zero-based day
// of the year in n. The two clamps matter on 0400-12-31, day 146096: the century quotient is 4 and
// is cut to 3, later the year quotient is cut the same way, and n ends at 365 in year 400.
Civil ToCivil(std::int64_t ticks) {
    std::int32_t n = static_cast<std::int32_t>(ticks / TimeSpan::TicksPerDay);
    const std::int32_t y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    std::int32_t y100 = n / DaysPer100Years;
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * DaysPer100Years;
    const std::int32_t y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    std::int32_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    Civil c{};
    c.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    c.dayOfYear = n + 1;
    const std::int32_t* days = Leap(c.year) ? DaysToMonth366 : DaysToMonth365;
    // Dividing by 32 gives a first guess that is never too late, since no month is longer than 31
    // days; the loop then moves forward. In a common year n = 59 guesses month 2, steps to 3 and
    // yields 1 March.
    std::int32_t m = (n >> 5) + 1;
    while (n >= days[m]) ++m;
    c.month = m;
    c.day = n - days[m - 1] + 1;
    return c;
}

DateTime AddUnits(const DateTime& dt, double value, std::int64_t ticksPerUnit) {
    if (std::isnan(value)) throw ArgumentOutOfRangeException("Value to add was out of range.");
    // Fractions of a unit count, but fractions of a tick are cut off toward zero: 1.5 days is
    // 1,296,000,000,000 ticks.
    const double ticks = std::trunc(value * static_cast<double>(ticksPerUnit));
    // Anything beyond the calendar's span cannot land inside it.
    constexpr double span = static_cast<double>(DateTime::MaxTicks) + 1.0;
    // This must precede the cast below, because converting a double outside the int64 range is
    // undefined. Infinities are rejected here as well.
    if (!(ticks < span) || !(ticks > -span)) throw ArgumentOutOfRangeException("Value to add was out of range.");
    return dt.AddTicks(static_cast<std::int64_t>(ticks));
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) { CheckTicks(ticks); }

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day)), kind_(kind) {}

// No separate tick check is needed: a valid date plus less than a day cannot pass the end of
// 9999-12-31.
DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                   std::int32_t second, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0)), kind_(kind) {}

DateTime::DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                   std::int32_t second, std::int32_t millisecond, DateTimeKind kind)
    : ticks_(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), kind_(kind) {}

bool DateTime::IsLeapYear(std::int32_t year) {
    if (year < 1 || year > 9999) throw ArgumentOutOfRangeException("Year must be between 1 and 9999.");
    return Leap(year);
}

std::int32_t DateTime::DaysInMonth(std::int32_t year, std::int32_t month) {
    if (month < 1 || month > 12) throw ArgumentOutOfRangeException("Month must be between one and twelve.");
    // IsLeapYear also validates the year, so a bad month is reported before a bad year.
    const std::int32_t* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

// Each of these accessors repeats the full ToCivil split; nothing is cached in the object.
std::int32_t DateTime::Year() const { return ToCivil(ticks_).year; }
std::int32_t DateTime::Month() const { return ToCivil(ticks_).month; }
std::int32_t DateTime::Day() const { return ToCivil(ticks_).day; }
std::int32_t DateTime::DayOfYear() const { return ToCivil(ticks_).dayOfYear; }

platform::DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<platform::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Both operands are bounded (ticks_ by the calendar), so the check needs no overflow-prone sum.
    if (ticks > MaxTicks - ticks_ || ticks < MinTicks - ticks_) {
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    }
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMillisecond); }
DateTime DateTime::AddSeconds(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerSecond); }
DateTime DateTime::AddMinutes(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerMinute); }
DateTime DateTime::AddHours(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerHour); }
DateTime DateTime::AddDays(double value) const { return AddUnits(*this, value, TimeSpan::TicksPerDay); }

DateTime DateTime::operator-(TimeSpan span) const {
    // INT64_MIN cannot be negated in 64 bits, and a shift that large would leave the calendar
    // anyway.
    if (span.Ticks() == INT64_MIN) {
        throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
    }
    return AddTicks(-span.Ticks());
}

std::ostream& operator<<(std::ostream& os, const DateTime& value) {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                          value.Hour(), value.Minute(), value.Second());
    // The remainder within the second is printed as seven digits, one per decimal place of a tick:
    // half a second is 5,000,000 ticks and prints as .5000000. Whole seconds print no fraction.
    const auto frac = static_cast<unsigned>(value.Ticks() % TimeSpan::TicksPerSecond);
    if (frac != 0) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%07u", frac);
    const char* tag = value.Kind() == DateTimeKind::Utc ? "Z" : value.Kind() == DateTimeKind::Local ? "L" : "";
    std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%s", tag);
    return os << buf;
}

}  // namespace platform
