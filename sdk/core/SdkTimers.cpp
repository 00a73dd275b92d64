/*
 * Keeps a table of timers by id and fires their callbacks as they fall due, on one of two clocks.
 * On the steady clock Run, on a worker thread, sleeps until the earliest due time; on the manual
 * clock that thread idles and Advance fires timers on its caller's thread. Both take timers
 * through PopDue and release mutex_ before running the callback, so a callback may itself call
 * Schedule or Cancel. mutex_ guards the table and the clock, and changes that may concern the
 * sleeping thread are followed by a notify on changed_.
 */
#include "sdk/core/SdkTimers.h"

#include <chrono>
#include <limits>

#include "platform/runtime/StateRegistry.h"

namespace sdk {

SdkTimers& SdkTimers::Instance() {
    // Lives to the end of the process; its thread is joined by the destructor.
    static SdkTimers instance;
    // A static of its own registers the reset handler just once; a reset drops the timers and
    // returns to the steady clock.
    static const bool registered = [] {
        platform::StateRegistry::Register("sdk.SdkTimers", [] {
            Instance().Clear();
            Instance().UseManualClock(false);
        });
        return true;
    }();
    (void)registered;
    return instance;
}

SdkTimers::~SdkTimers() {
    {
        // stop_ is set under the lock so that Run cannot miss it between testing it and starting
        // to wait. The join comes after the lock is released, since Run needs mutex_ to leave its
        // loop.
        std::lock_guard lock(mutex_);
        stop_ = true;
        timers_.clear();
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::int64_t SdkTimers::NowLocked() const {
    if (manual_) return manualNow_;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           jumpedMs_;
}

void SdkTimers::Jump(std::int64_t ms) {
    if (ms <= 0) return;
    bool manual = false;
    {
        std::lock_guard lock(mutex_);
        manual = manual_;
        if (!manual) jumpedMs_ += ms;
    }
    if (manual) {
        Advance(ms);
    } else {
        changed_.notify_all();
    }
}

std::int64_t SdkTimers::NowMs() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

int SdkTimers::Schedule(std::int64_t delayMs, std::int64_t periodMs, Callback callback) {
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        if (nextId_ == std::numeric_limits<int>::max()) nextId_ = 1;
        timers_[id] = Timer{NowLocked() + (delayMs < 0 ? 0 : delayMs), periodMs, std::move(callback)};
        if (!manual_) EnsureThread();
    }
    changed_.notify_all();
    return id;
}

void SdkTimers::Cancel(int id) {
    {
        std::lock_guard lock(mutex_);
        timers_.erase(id);
    }
    changed_.notify_all();
}

bool SdkTimers::IsScheduled(int id) const {
    std::lock_guard lock(mutex_);
    return timers_.count(id) != 0;
}

std::size_t SdkTimers::Count() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void SdkTimers::UseManualClock(bool manual) {
    {
        std::lock_guard lock(mutex_);
        manual_ = manual;
        manualNow_ = 0;
        if (!manual_ && !timers_.empty()) EnsureThread();
    }
    changed_.notify_all();
}

bool SdkTimers::IsManual() const {
    std::lock_guard lock(mutex_);
    return manual_;
}

void SdkTimers::Clear() {
    {
        std::lock_guard lock(mutex_);
        timers_.clear();
    }
    changed_.notify_all();
}

// Caller holds mutex_. Takes the earliest timer due by now; on equal due times the lowest id wins,
// because the map runs in id order and the comparison is strict. The callback is copied out, since
// a one-shot entry is erased before it runs.
bool SdkTimers::PopDue(std::unique_lock<std::mutex>&, std::int64_t now, int& id, Callback& callback) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due <= now && (best == timers_.end() || it->second.due < best->second.due)) best = it;
    }
    if (best == timers_.end()) return false;
    id = best->first;
    callback = best->second.callback;
    if (best->second.period > 0) {
        // Missed ticks are not replayed: the next one is the first of its schedule after now.
        auto& timer = best->second;
        timer.due += timer.period;
        // With due 1000, period 100 and now 1350, due is 1100 by now, then gains (250 / 100 + 1) *
        // 100 = 300 and lands on 1400.
        if (timer.due <= now) timer.due += ((now - timer.due) / timer.period + 1) * timer.period;
    } else {
        timers_.erase(best);
    }
    return true;
}

void SdkTimers::Advance(std::int64_t ms) {
    std::unique_lock lock(mutex_);
    if (!manual_) return;
    const std::int64_t target = manualNow_ + ms;
    for (;;) {
        // The earliest timer due by the target; the clock stops at each so a callback sees its own time.
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= target && (best == timers_.end() || it->second.due < best->second.due)) best = it;
        }
        if (best == timers_.end()) break;
        // From 0, Advance(250) with a 100 ms timer due at 100 stops at 100 and 200, then ends at
        // 250. An overdue timer does not move the clock back.
        if (best->second.due > manualNow_) manualNow_ = best->second.due;
        int id = 0;
        Callback callback;
        if (!PopDue(lock, manualNow_, id, callback)) break;
        lock.unlock();
        if (callback) callback();
        lock.lock();
    }
    manualNow_ = target;
}

// Caller holds mutex_, so a new thread blocks at the top of Run until the caller lets go.
void SdkTimers::EnsureThread() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
}

void SdkTimers::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (manual_ || timers_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const std::int64_t now = NowLocked();
        int id = 0;
        Callback callback;
        if (PopDue(lock, now, id, callback)) {
            lock.unlock();
            if (callback) {
                try {
                    callback();
                } catch (...) {
                    // A timer callback only posts; a failure there must not end the timer thread.
                }
            }
            lock.lock();
            continue;
        }
        std::int64_t next = std::numeric_limits<std::int64_t>::max();
        for (const auto& [_, t] : timers_) next = std::min(next, t.due);
        // A new timer, a Cancel or a clock jump ends this wait early through changed_, and the
        // loop works out the time again.
        changed_.wait_for(lock, std::chrono::milliseconds(next - now));
    }
}

}  // namespace sdk
