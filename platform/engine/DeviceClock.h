#pragma once

#include "platform/runtime/DateTime.h"
#include "platform/runtime/TimeSpan.h"

namespace engine {

// The device's calendar clock: the current UTC and local date-time and the local zone.
// By default it follows the system clock and the system's zone; tests (and anything that
// needs a fixed instant) set a manual time and a fixed offset instead. Game code reads the
// device's date-time only through here. Safe to read from any thread.
class DeviceClock {
public:
    // The current instant, tagged UTC.
    static platform::DateTime UtcNow();
    // The current local wall-clock time, tagged local.
    static platform::DateTime Now();
    // The local zone's offset from UTC at the current instant.
    static platform::TimeSpan LocalOffset();

    // A value tagged UTC is returned unchanged; local and unspecified values are taken as local
    // wall-clock time. Results beyond the calendar are clamped to its first or last tick.
    static platform::DateTime ToUniversalTime(const platform::DateTime& value);
    // A value tagged local is returned unchanged; UTC and unspecified values are taken as UTC.
    static platform::DateTime ToLocalTime(const platform::DateTime& value);

    // Freezes the clock at a UTC instant (the tag of `utc` is ignored); it then moves only by Advance.
    static void SetUtcNow(const platform::DateTime& utc);
    // Moves a manual clock forward (or back); on the system clock it switches to manual first.
    static void Advance(platform::TimeSpan span);
    // Replaces the system zone by a fixed offset (at most 14 hours either way).
    static void SetLocalOffset(platform::TimeSpan offset);
    // Returns to the system clock and the system zone (the state at start-up).
    static void UseSystemClock();
    static bool IsSystemClock();
};

}  // namespace engine
