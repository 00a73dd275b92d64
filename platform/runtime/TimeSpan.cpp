/*
 * Builds, combines and prints durations held as one signed 64-bit tick count. Real-valued
 * factories go through FromUnits and the constructors from whole parts through CheckedTicks, so
 * both reject values that don't fit before a TimeSpan exists. The arithmetic operators check for
 * overflow and throw instead of wrapping, and printing splits the tick count back into days,
 * hours, minutes, seconds and a fraction.
 */
#include "platform/runtime/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/runtime/Exceptions.h"

namespace platform {
namespace {

// Scales and truncates toward zero: 1.5 seconds times 10,000,000 gives 15,000,000 ticks.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    // NaN is caught first; otherwise it would fail the range test below and be reported as an
    // overflow.
    if (std::isnan(value)) throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.");
    const double ticks = std::trunc(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks < 9223372036854775808.0) || ticks < -9223372036854775808.0) {
        // The range is half open: -2^63 itself is accepted as MinValue. Infinities of both signs
        // end here too. The check must come before the cast, since converting an out-of-range
        // double to int64 is undefined.
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Parts are summed with their signs, so 1 hour and -30 minutes give 1,800,000 ms, or
// 18,000,000,000 ticks.
std::int64_t CheckedTicks(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                          std::int64_t milliseconds) {
    // Every part is an int32, so the millisecond total fits in an int64 without overflow.
    const std::int64_t totalMs =
        (((days * 24 + hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
    // The largest whole millisecond count whose tick value fits, 922337203685477. Checking against
    // it first keeps the multiplication below from overflowing.
    constexpr std::int64_t limit = INT64_MAX / TimeSpan::TicksPerMillisecond;
    if (totalMs > limit || totalMs < -limit) throw OverflowException("TimeSpan overflowed because the duration is too long.");
    return totalMs * TimeSpan::TicksPerMillisecond;
}

}  // namespace

TimeSpan::TimeSpan(std::int32_t hours, std::int32_t minutes, std::int32_t seconds)
    : ticks_(CheckedTicks(0, hours, minutes, seconds, 0)) {}

TimeSpan::TimeSpan(std::int32_t days, std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                   std::int32_t milliseconds)
    : ticks_(CheckedTicks(days, hours, minutes, seconds, milliseconds)) {}

TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromUnits(value, static_cast<double>(TicksPerMillisecond));
}

// The builtin reports a wrapped result instead of running into undefined signed overflow. As +=
// assigns only after this returns, a throw leaves its left operand unchanged.
TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowException("TimeSpan overflowed because the duration is too long.");
    }
    return TimeSpan(result);
}

// The int64 range has one more negative value than positive ones, so MinValue has no counterpart.
TimeSpan TimeSpan::operator-() const {
    if (ticks_ == INT64_MIN) throw OverflowException("Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == INT64_MIN) throw OverflowException("The duration cannot be returned for TimeSpan.MinValue because the absolute value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

// For example, -937,845,000,000 ticks split into 1 day, 2 h, 3 min, 4 s and 5,000,000 ticks, and
// print as -1.02:03:04.5000000.
std::ostream& operator<<(std::ostream& os, TimeSpan span) {
    const std::int64_t t = span.Ticks();
    // Work on the magnitude in unsigned form so that MinValue prints too.
    const std::uint64_t mag = t < 0 ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
    const std::uint64_t day = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    const std::uint64_t days = mag / day;
    std::uint64_t rest = mag % day;
    const unsigned h = static_cast<unsigned>(rest / TimeSpan::TicksPerHour);
    rest %= TimeSpan::TicksPerHour;
    const unsigned m = static_cast<unsigned>(rest / TimeSpan::TicksPerMinute);
    rest %= TimeSpan::TicksPerMinute;
    const unsigned s = static_cast<unsigned>(rest / TimeSpan::TicksPerSecond);
    const unsigned frac = static_cast<unsigned>(rest % TimeSpan::TicksPerSecond);
    // The longest output is 26 characters: a sign, eight digits of days, a dot, the time and the
    // fraction. It can't be cut off, so n stays a valid offset.
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", t < 0 ? "-" : "");
    if (days != 0) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), "%02u:%02u:%02u", h, m, s);
    // Seven digits with leading zeros, because a second has 10,000,000 ticks; a single tick prints
    // as .0000001.
    if (frac != 0) std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), ".%07u", frac);
    return os << buf;
}

}  // namespace platform
