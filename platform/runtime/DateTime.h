#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/runtime/TimeSpan.h"

namespace platform {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : std::int32_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A date and time of day: 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, up to 9999-12-31 23:59:59.9999999, tagged local, UTC or unspecified.
// Comparisons look at the ticks only; the tag takes part in no comparison. Converting between
// local time and UTC needs the device's zone and is done by engine::DeviceClock.
class DateTime {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    constexpr DateTime() = default;
    // Ticks outside MinTicks..MaxTicks throw ArgumentOutOfRangeException.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Calendar parts; any part out of its range throws ArgumentOutOfRangeException.
    DateTime(std::int32_t year, std::int32_t month, std::int32_t day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
             std::int32_t second, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
             std::int32_t second, std::int32_t millisecond, DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(MinTicks); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    static bool IsLeapYear(std::int32_t year);           // year 1..9999, else ArgumentOutOfRangeException
    static std::int32_t DaysInMonth(std::int32_t year, std::int32_t month);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    std::int32_t Year() const;
    std::int32_t Month() const;
    std::int32_t Day() const;
    std::int32_t DayOfYear() const;
    platform::DayOfWeek GetDayOfWeek() const;
    std::int32_t Hour() const { return static_cast<std::int32_t>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    std::int32_t Minute() const { return static_cast<std::int32_t>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    std::int32_t Second() const { return static_cast<std::int32_t>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    std::int32_t Millisecond() const {
        return static_cast<std::int32_t>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000);
    }
    // The same day at 00:00:00, same tag.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Arithmetic keeps the tag; a result outside the calendar throws ArgumentOutOfRangeException.
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const;
    // The time from `other` to this one; tags are ignored.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Prints as yyyy-MM-dd HH:mm:ss[.fffffff] followed by Z for UTC and L for local, for test output and logs.
std::ostream& operator<<(std::ostream& os, const DateTime& value);

}  // namespace platform
