#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sdk {

// The SDK's timers (the name-service retry, the UDID time-out, the heartbeat). A timer's callback
// runs on the timer thread and must only post to a main-thread queue. By default a worker thread
// waits on the steady clock; tests switch to a manual clock, on which Advance fires due timers on
// the calling thread, so a 30 s retry runs in no time. A repeating timer that fell more than one
// period behind the steady clock fires once and goes on from the next tick of its schedule.
class SdkTimers {
public:
    using Callback = std::function<void()>;

    static SdkTimers& Instance();

    // Fires after delayMs, then every periodMs when periodMs > 0. Returns an id (never 0).
    int Schedule(std::int64_t delayMs, std::int64_t periodMs, Callback callback);
    // After Cancel returns, the callback is not started again (a run under way may finish).
    void Cancel(int id);
    bool IsScheduled(int id) const;
    std::size_t Count() const;

    void UseManualClock(bool manual);
    bool IsManual() const;
    // Manual clock only: moves it forward, firing every timer that falls due, in time order.
    void Advance(std::int64_t ms);
    std::int64_t NowMs() const;
    // Moves the clock forward by ms at once, as after a long pause of the device: on the steady
    // clock the timer thread fires what fell due; on the manual clock this is Advance.
    void Jump(std::int64_t ms);

    // Cancels every timer (state reset).
    void Clear();

    ~SdkTimers();

private:
    SdkTimers() = default;
    struct Timer {
        std::int64_t due;
        std::int64_t period;
        Callback callback;
    };
    std::int64_t NowLocked() const;
    void EnsureThread();
    void Run();
    bool PopDue(std::unique_lock<std::mutex>& lock, std::int64_t now, int& id, Callback& callback);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<int, Timer> timers_;
    int nextId_ = 1;
    bool manual_ = false;
    std::int64_t manualNow_ = 0;
    std::int64_t jumpedMs_ = 0;  // added to the steady clock
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace sdk
