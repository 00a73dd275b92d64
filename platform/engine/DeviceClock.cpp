/*
 * Gives the current date-time from either the system clock or a manual instant, and converts
 * between UTC and local time with either the system zone or a fixed offset. The two choices are
 * independent flags in one shared state of atomics. Local time is derived from UtcNow, so a manual
 * instant carries through to Now and LocalOffset.
 */
#include "platform/engine/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

constexpr std::int64_t MaxOffsetTicks = 14 * TimeSpan::TicksPerHour;

struct ClockState {
    std::atomic<bool> manualTime{false};
    std::atomic<std::int64_t> manualUtcTicks{DateTime::UnixEpochTicks};
    std::atomic<bool> fixedZone{false};
    std::atomic<std::int64_t> fixedOffsetTicks{0};
};

ClockState& State() {
    static ClockState* state = [] {
        auto* s = new ClockState();
        // Registered along with the state's creation, so a process reset also undoes a manual time
        // or zone.
        platform::StateRegistry::Register("engine.DeviceClock", [] { DeviceClock::UseSystemClock(); });
        return s;
    }();
    return *state;
}

// The only place that reads the wall clock.
std::int64_t SystemUtcTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // A tick is 100 ns, ten million to the second; the count stays in integers throughout.
    const std::int64_t ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
    return DateTime::UnixEpochTicks + ticks;
}

// The system zone's offset at a UTC instant, in ticks; 0 when the system cannot say.
std::int64_t SystemOffsetAt(std::int64_t utcTicks) {
    std::int64_t rel = utcTicks - DateTime::UnixEpochTicks;
    std::int64_t seconds = rel / TimeSpan::TicksPerSecond;
    // Division truncates towards zero, so instants before 1970 need rounding down: one tick before
    // the epoch gives 0 with remainder -1, and becomes second -1.
    if (rel % TimeSpan::TicksPerSecond < 0) --seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    const std::int64_t offset = static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    // An offset beyond the limit counts as unknown and gives 0; it is not cut to 14 hours.
    return (offset > MaxOffsetTicks || offset < -MaxOffsetTicks) ? 0 : offset;
}

std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    ClockState& s = State();
    if (s.fixedZone.load(std::memory_order_relaxed)) return s.fixedOffsetTicks.load(std::memory_order_relaxed);
    return SystemOffsetAt(utcTicks);
}

// Adding or subtracting an offset near either end of the calendar can leave it, so results pass
// through here before they become a DateTime.
std::int64_t Clamp(std::int64_t ticks) {
    if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

}  // namespace

DateTime DeviceClock::UtcNow() {
    ClockState& s = State();
    if (s.manualTime.load(std::memory_order_relaxed)) {
        return DateTime(s.manualUtcTicks.load(std::memory_order_relaxed), DateTimeKind::Utc);
    }
    return DateTime(Clamp(SystemUtcTicks()), DateTimeKind::Utc);
}

DateTime DeviceClock::Now() { return ToLocalTime(UtcNow()); }

TimeSpan DeviceClock::LocalOffset() { return TimeSpan(OffsetAtUtc(UtcNow().Ticks())); }

DateTime DeviceClock::ToUniversalTime(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc) return value;
    const std::int64_t local = value.Ticks();
    // The offset depends on the instant it belongs to; two refinements settle it across a zone change.
    std::int64_t offset = OffsetAtUtc(Clamp(local));
    // Take a zone going from +1 to +2 at 01:00 UTC, and local 01:30 that night. Read as UTC, 01:30
    // gives +2; 23:30 UTC then gives +1, so the result is 00:30 UTC. The first guess alone would
    // be an hour off.
    offset = OffsetAtUtc(Clamp(local - offset));
    return DateTime(Clamp(local - offset), DateTimeKind::Utc);
}

DateTime DeviceClock::ToLocalTime(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Local) return value;
    const std::int64_t utc = value.Ticks();
    return DateTime(Clamp(utc + OffsetAtUtc(utc)), DateTimeKind::Local);
}

void DeviceClock::SetUtcNow(const DateTime& utc) {
    ClockState& s = State();
    s.manualUtcTicks.store(utc.Ticks(), std::memory_order_relaxed);
    s.manualTime.store(true, std::memory_order_relaxed);
}

void DeviceClock::Advance(TimeSpan span) {
    // Computed before anything is stored, so a throw leaves the clock as it was.
    const DateTime next = UtcNow().Add(span);  // throws when it leaves the calendar
    SetUtcNow(next);
}

void DeviceClock::SetLocalOffset(TimeSpan offset) {
    // Checked before storing: a rejected offset leaves the zone in force unchanged. Exactly 14
    // hours is accepted.
    if (offset.Ticks() > MaxOffsetTicks || offset.Ticks() < -MaxOffsetTicks) {
        throw platform::ArgumentOutOfRangeException("The UTC offset must be within plus or minus 14 hours.");
    }
    ClockState& s = State();
    s.fixedOffsetTicks.store(offset.Ticks(), std::memory_order_relaxed);
    s.fixedZone.store(true, std::memory_order_relaxed);
}

void DeviceClock::UseSystemClock() {
    ClockState& s = State();
    // The old manual ticks may stay, as they are read only while manualTime is set and SetUtcNow
    // overwrites them.
    s.manualTime.store(false, std::memory_order_relaxed);
    s.fixedZone.store(false, std::memory_order_relaxed);
    s.fixedOffsetTicks.store(0, std::memory_order_relaxed);
}

// Tells about the time only; a fixed zone does not change the answer.
bool DeviceClock::IsSystemClock() { return !State().manualTime.load(std::memory_order_relaxed); }

}  // namespace engine
