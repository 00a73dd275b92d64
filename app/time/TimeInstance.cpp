/*
 * Runs delayed and repeating actions from pooled records, and turns timestamps and durations into
 * dates and texts. Add takes a record from the free stack or appends a new one, Update walks a
 * tenth of the ids per call and runs the timers that are due, and Release puts a record back on
 * the stack. Because an action may add or remove timers during the walk, both changes bump a
 * version that tells Update to stop. The date and text helpers are static and use none of this
 * timer state.
 */
#include "app/time/TimeInstance.h"

#include <climits>
#include <utility>

#include "app/tables/TableManager.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Time.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Exceptions.h"

namespace app {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

struct TimeInstance::Record : TimeCallBack {
    bool live = false;             // in the registry (else in the free stack)
    std::uint32_t generation = 0;  // bumped each time the record is armed for a new timer
    int running = 0;               // its action is on the call stack
    bool owned = false;
    engine::LifeToken owner;
};

TimeInstance& TimeInstance::Instance() {
    return platform::DroppedOnReset<TimeInstance>::Instance("app.TimeInstance");
}

TimeInstance::TimeInstance() = default;
TimeInstance::~TimeInstance() = default;

std::int32_t TimeInstance::AddTimerCallback(float secondCallBack, Action callback, bool isLoop) {
    return Add(secondCallBack, std::move(callback), isLoop, engine::LifeToken(), false);
}

std::int32_t TimeInstance::AddTimerCallback(float secondCallBack, Action callback, bool isLoop,
                                            engine::LifeToken owner) {
    return Add(secondCallBack, std::move(callback), isLoop, std::move(owner), true);
}

std::int32_t TimeInstance::Add(float seconds, Action callback, bool isLoop, engine::LifeToken owner, bool owned) {
    if (!callback) throw platform::ArgumentException("A timer needs an action.");
    Record* rec = nullptr;
    if (freeStack_.empty()) {
        if (noUsedIndex_ == INT32_MAX) throw platform::InvalidOperationException("No timer id is left.");
        auto fresh = std::make_unique<Record>();
        // The id is also the record's index in records_, so ids are handed out without gaps from 0
        // and a record keeps its slot.
        fresh->id = noUsedIndex_;
        records_.push_back(std::move(fresh));
        ++noUsedIndex_;
        rec = records_.back().get();
    } else {
        rec = records_[static_cast<std::size_t>(freeStack_.back())].get();
        freeStack_.pop_back();
    }
    // An action that re-adds its own ended timer replaces itself while it runs; keep it alive until it returns.
    if (rec->running > 0 && rec->callBack) retired_.push_back(std::move(rec->callBack));
    rec->loop = isLoop;
    rec->callBack = std::move(callback);
    rec->secondCallBack = seconds;
    rec->callBackTime = engine::Time::time() + seconds;
    rec->owned = owned;
    rec->owner = std::move(owner);
    // Lets Update see that a record was ended and armed again during its own action, since its id
    // and live flag look the same then.
    ++rec->generation;
    rec->live = true;
    ++liveCount_;
    ++version_;
    return rec->id;
}

// The action stays in the record because it may be the one running now; Add moves it to retired_
// if the record is reused before it returns.
void TimeInstance::Release(Record& rec) {
    rec.live = false;
    freeStack_.push_back(rec.id);
    --liveCount_;
    ++version_;
}

void TimeInstance::RemoveCallback(std::int32_t id) {
    if (id < 0 || static_cast<std::size_t>(id) >= records_.size()) return;
    Record& rec = *records_[static_cast<std::size_t>(id)];
    // Releasing an ended record again would put its id on the free stack twice and hand it to two
    // timers.
    if (rec.live) Release(rec);
}

bool TimeInstance::IsLive(std::int32_t id) const { return Find(id) != nullptr; }

const TimeInstance::TimeCallBack* TimeInstance::Find(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= records_.size()) return nullptr;
    const Record& rec = *records_[static_cast<std::size_t>(id)];
    return rec.live ? &rec : nullptr;
}

std::vector<std::int32_t> TimeInstance::LiveIdsInOrder() const {
    std::vector<std::int32_t> ids;
    ids.reserve(liveCount_);
    for (const auto& rec : records_) {
        if (rec->live) ids.push_back(rec->id);
    }
    return ids;
}

void TimeInstance::Update() {
    // The counter is stepped before use, so the first call serves bucket 1 (ids 1, 11, 21) and the
    // tenth wraps to bucket 0.
    needUpdate_ = needUpdate_ + 1 > 9 ? 0 : needUpdate_ + 1;
    const float now = engine::Time::time();
    // Only this bucket's timers can run, and they come in ascending id order: visit just those.
    for (std::size_t id = static_cast<std::size_t>(needUpdate_); id < records_.size(); id += 10) {
        Record& rec = *records_[id];
        if (!rec.live) continue;
        if (rec.owned && !rec.owner.IsAlive()) {
            // The owner is gone: the timer goes without running. This is not an action's change,
            // so the walk carries on.
            Release(rec);
            continue;
        }
        if (!(now >= rec.callBackTime)) continue;

        const std::uint64_t versionBefore = version_;
        const std::uint32_t generation = rec.generation;
        ++rec.running;
        ++running_;
        try {
            rec.callBack();
        } catch (...) {
            --rec.running;
            // Replaced actions are freed only when the outermost action has ended, because an
            // outer one may still be on the call stack.
            if (--running_ == 0) retired_.clear();
            throw;
        }
        --rec.running;
        if (--running_ == 0) retired_.clear();

        // The action ended its own timer and armed the record again for a new one: that timer stands.
        if (rec.generation != generation) return;
        if (rec.loop) {
            // The next turn counts from now and not from the missed due time, so a late timer does
            // not catch up: with period 5, due at 10 and run at 10.3, it is next due at 15.3.
            rec.callBackTime = now + rec.secondCallBack;
        } else {
            // The action may have removed its own timer already, in which case there is nothing
            // left to release.
            if (rec.live) Release(rec);
            return;
        }
        // A repeating action that added or removed a timer ends the walk; the later timers of this
        // bucket wait for its next turn, ten calls on.
        if (version_ != versionBefore) return;
    }
}

// --- dates ---

DateTime TimeInstance::GetTimeNow() { return engine::DeviceClock::Now(); }

bool TimeInstance::IsSameDay(const DateTime& time1, const DateTime& time2) {
    // Compares whole days since the start of the calendar, so 23:59 and 00:01 two minutes later
    // count as different days.
    return time1.Ticks() / TimeSpan::TicksPerDay == time2.Ticks() / TimeSpan::TicksPerDay;
}

DateTime TimeInstance::LongToDateTime(std::int64_t timestamp) {
    std::int64_t ticks = 0;
    if (__builtin_mul_overflow(timestamp, TimeSpan::TicksPerMillisecond, &ticks)) {
        throw platform::ArgumentOutOfRangeException("The timestamp lies outside the calendar.");
    }
    // The base is the epoch already shifted by eight hours, so timestamp 0 gives 1970-01-01 08:00
    // whatever the device's zone.
    static const DateTime base(1970, 1, 1, 8, 0, 0, DateTimeKind::Unspecified);
    return base.AddTicks(ticks);
}

std::int64_t TimeInstance::DateTimeToLong(const DateTime& dt) {
    const DateTime utc = engine::DeviceClock::ToUniversalTime(dt);
    return (utc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

DateTime TimeInstance::GetNextDayZero(const DateTime& dateTime) {
    return DateTime(dateTime.Date().Ticks(), DateTimeKind::Unspecified).AddTicks(TimeSpan::TicksPerDay);
}

double TimeInstance::GetTimeSpanSeconds(const DateTime& begin_Time, const DateTime& end_time) {
    return (end_time - begin_Time).TotalSeconds();
}

// --- duration texts ---

namespace {

// Reads the duration as a date counted from 0001-01-01, which is why year, month and day are
// lowered by one. 3661 seconds land on 01:01:01 of the first day and give 1 hour and 1 minute;
// seconds appear only when there is no larger part.
std::string ShowTime(std::int64_t ticks) {
    // Before the start of the calendar reads as nothing elapsed; beyond its end as its last tick.
    if (ticks < 0) ticks = 0;
    if (ticks > DateTime::MaxTicks) ticks = DateTime::MaxTicks;
    const DateTime d(ticks);
    const std::int32_t years = d.Year() - 1;
    const std::int32_t months = d.Month() - 1;
    const std::int32_t days = d.Day() - 1;
    const std::int32_t hours = d.Hour();
    const std::int32_t minutes = d.Minute();
    const std::int32_t seconds = d.Second();

    std::string out;
    auto part = [&out](std::int32_t n, const char* key) {
        out += std::to_string(n);
        out += TableManager::Instance().GetLocalString(key);
    };
    if (days >= 1) {
        if (months >= 1 && years >= 1) part(years, "ui_txt_common_time_year");
        if (months >= 1) part(months, "ui_txt_common_time_month");
        part(days, "ui_txt_common_time_day");
    } else if (hours >= 1) {
        part(hours, "ui_txt_common_time_hour");
        if (minutes >= 1) part(minutes, "ui_txt_common_time_minute");
    } else if (minutes >= 1) {
        part(minutes, "ui_txt_common_time_minute");
    } else {
        part(seconds, "ui_txt_common_time_second");
    }
    return out;
}

// "{0:00}": at least two digits; a negative number as "-" and two digits.
void AppendTwo(std::string& out, std::int32_t n) {
    // Widened to 64 bits so that negating the smallest 32-bit value cannot overflow; 7 gives "07"
    // and -5 gives "-05".
    std::int64_t v = n;
    if (v < 0) {
        out += '-';
        v = -v;
    }
    if (v < 10) out += '0';
    out += std::to_string(v);
}

std::string Clock(std::int32_t h, std::int32_t m, std::int32_t s) {
    std::string out;
    AppendTwo(out, h);
    out += ':';
    AppendTwo(out, m);
    out += ':';
    AppendTwo(out, s);
    return out;
}

}  // namespace

std::string TimeInstance::MillSecondToShowTime(std::int64_t millSecondToShowTime) {
    return ShowTime(millSecondToShowTime);
}

std::string TimeInstance::SecondToShowTime(std::int32_t second) {
    // Widened before multiplying, because 215 seconds in ticks already exceed the 32-bit range.
    return ShowTime(static_cast<std::int64_t>(second) * TimeSpan::TicksPerSecond);
}

std::string TimeInstance::SecondToCountDown(std::int32_t second) {
    const TimeSpan span(static_cast<std::int64_t>(second) * TimeSpan::TicksPerSecond);
    // Hours() is the hour within the day, so 90000 seconds (25 hours) show as 01:00:00.
    const std::int32_t h = span.Hours(), m = span.Minutes(), s = span.Seconds();
    if (h >= 1) return Clock(h, m, s);
    if (h == 0 && m >= 1) return Clock(0, m, s);
    if (h == 0 && m == 0) return Clock(0, 0, s);
    return std::string();
}

std::string TimeInstance::SecondToCountDownWithOutHour(std::int32_t second) {
    const TimeSpan span(static_cast<std::int64_t>(second) * TimeSpan::TicksPerSecond);
    const std::int32_t h = span.Hours(), m = span.Minutes(), s = span.Seconds();
    // 75 seconds give 01:15, and 3675 seconds give 01:01:15.
    if (h >= 1) return Clock(h, m, s);
    std::string out;
    AppendTwo(out, m);
    out += ':';
    AppendTwo(out, s);
    return out;
}

}  // namespace app
