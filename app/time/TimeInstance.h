#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/LifeToken.h"
#include "platform/runtime/DateTime.h"

namespace app {

// The frame-driven timer service and the client's date and duration helpers. Timers run only
// inside Update, which the frame loop calls once per frame on the main thread. A timer is
// examined only in the frames whose bucket counter equals its id modulo 10, and at most one
// one-shot timer runs per frame; ids of ended timers are reused.
class TimeInstance {
public:
    using Action = std::function<void()>;

    // One timer record. Records are pooled: an ended timer's record keeps its id and its last
    // action until it is reused for a new timer.
    struct TimeCallBack {
        float callBackTime = 0.0f;    // game time at which the timer is due
        float secondCallBack = 0.0f;  // the delay, and for a repeating timer the period
        Action callBack;
        bool loop = false;
        std::int32_t id = 0;
    };

    static TimeInstance& Instance();

    TimeInstance();
    ~TimeInstance();
    TimeInstance(const TimeInstance&) = delete;
    TimeInstance& operator=(const TimeInstance&) = delete;

    // Registers a timer due `secondCallBack` seconds after the current game time (0 or less: due at
    // once, still waiting for its bucket) and returns its id. An empty action throws ArgumentException.
    std::int32_t AddTimerCallback(float secondCallBack, Action callback, bool isLoop);
    // The same, tied to an owner's life (a scene object's or component's GetLifeToken()): once the
    // owner is destroyed the timer never runs again and is dropped at its bucket's next turn.
    std::int32_t AddTimerCallback(float secondCallBack, Action callback, bool isLoop, engine::LifeToken owner);
    // Ends the live timer with that id; any other id (ended, never handed out, -1) does nothing.
    void RemoveCallback(std::int32_t id);
    // Runs the due timers of this frame's bucket. A failure of an action ends the walk and reaches
    // the caller; the failed timer stays as it was and runs again at its bucket's next turn.
    void Update();

    // Inspection.
    std::int32_t NeedUpdate() const { return needUpdate_; }
    std::int32_t NoUsedIndex() const { return noUsedIndex_; }
    std::size_t LiveCount() const { return liveCount_; }
    std::size_t FreeCount() const { return freeStack_.size(); }
    bool IsLive(std::int32_t id) const;
    // The record of a live timer, or null.
    const TimeCallBack* Find(std::int32_t id) const;
    // Ids of the live timers in registry order.
    std::vector<std::int32_t> LiveIdsInOrder() const;

    // --- dates ---
    // The device's local date and time, tagged local.
    static platform::DateTime GetTimeNow();
    // Same calendar day (year, month, day); time of day and tags ignored.
    static bool IsSameDay(const platform::DateTime& time1, const platform::DateTime& time2);
    // A server timestamp (ms since 1970-01-01 UTC) as UTC+8 wall-clock time, tagged unspecified.
    // A timestamp outside the calendar throws ArgumentOutOfRangeException.
    static platform::DateTime LongToDateTime(std::int64_t timestamp);
    // Milliseconds since 1970-01-01 UTC; local and unspecified values are converted with the device's zone.
    static std::int64_t DateTimeToLong(const platform::DateTime& dt);
    // Midnight that begins the following day, tagged unspecified.
    static platform::DateTime GetNextDayZero(const platform::DateTime& dateTime);
    // end - begin in seconds, with fractions; tags ignored.
    static double GetTimeSpanSeconds(const platform::DateTime& begin_Time, const platform::DateTime& end_time);

    // --- duration texts ---
    // A duration given in 100-ns ticks, as localised words.
    static std::string MillSecondToShowTime(std::int64_t millSecondToShowTime);
    // A duration in whole seconds, as localised words.
    static std::string SecondToShowTime(std::int32_t second);
    // "hh:mm:ss" count-down; whole days are not shown.
    static std::string SecondToCountDown(std::int32_t second);
    // "mm:ss", or "hh:mm:ss" from one hour up.
    static std::string SecondToCountDownWithOutHour(std::int32_t second);

private:
    struct Record;

    std::int32_t Add(float seconds, Action callback, bool isLoop, engine::LifeToken owner, bool owned);
    void Release(Record& record);

    std::int32_t needUpdate_ = 0;
    std::int32_t noUsedIndex_ = 0;
    // Records by id; never shrinks. Registry order is ascending id: a new id goes to the end, and an
    // ended timer's place and record are reused together, last ended first, so a reused id always
    // takes back its own place.
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<std::int32_t> freeStack_;  // ids of ended records, last ended on top
    std::size_t liveCount_ = 0;
    std::uint64_t version_ = 0;            // bumped by every add and remove
    int running_ = 0;                      // depth of actions being run
    std::vector<Action> retired_;          // actions replaced while they ran, freed afterwards
};

}  // namespace app
