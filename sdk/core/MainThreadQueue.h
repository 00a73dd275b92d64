#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace sdk {

// A first-in-first-out queue of actions for the main thread. Any thread may post; only the main
// thread drains. The lock guards the queue alone: a drain takes the pending actions out and runs
// them with the lock released, so an action may post again (it runs in the same drain) and a
// producer never waits for an action to finish.
class MainThreadQueue {
public:
    using Action = std::function<void()>;

    void Post(Action action);
    // Runs every action queued, including those queued while it runs. An action that throws ends
    // the drain: the exception propagates and the actions after it stay queued, in order.
    void Drain();
    // Both without the lock, for a poll that most often finds nothing: a post made on another
    // thread just now may be seen only at the next look, and is never lost. The posting thread
    // sees its own posts at once.
    std::size_t Count() const { return size_.load(std::memory_order_acquire); }
    bool Empty() const { return Count() == 0; }
    void Clear();

private:
    std::mutex mutex_;
    std::deque<Action> queue_;
    std::atomic<std::size_t> size_{0};  // the queue's size, written under the lock
};

}  // namespace sdk
