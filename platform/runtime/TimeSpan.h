#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace platform {

// A duration as a signed count of 100-nanosecond ticks. Its parts (days, hours, minutes,
// seconds, milliseconds) are each truncated toward zero, so every part of a negative
// duration is zero or negative.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Whole parts; the total must fit (else OverflowException). Parts may be negative or exceed their range.
    TimeSpan(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
    TimeSpan(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
             std::int32_t milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // From a real number of units, truncated to whole ticks. NaN throws ArgumentException,
    // a value outside the tick range OverflowException.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr std::int32_t Days() const { return static_cast<std::int32_t>(ticks_ / TicksPerDay); }
    constexpr std::int32_t Hours() const { return static_cast<std::int32_t>((ticks_ / TicksPerHour) % 24); }
    constexpr std::int32_t Minutes() const { return static_cast<std::int32_t>((ticks_ / TicksPerMinute) % 60); }
    constexpr std::int32_t Seconds() const { return static_cast<std::int32_t>((ticks_ / TicksPerSecond) % 60); }
    constexpr std::int32_t Milliseconds() const {
        return static_cast<std::int32_t>((ticks_ / TicksPerMillisecond) % 1000);
    }

    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // Checked arithmetic: a result outside the tick range throws OverflowException.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    // The absolute duration; MinValue throws OverflowException.
    TimeSpan Duration() const;

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

// Prints as [-][d.]hh:mm:ss[.fffffff], for test output and logs.
std::ostream& operator<<(std::ostream& os, TimeSpan span);

}  // namespace platform
