#include "sdk/core/MainThreadQueue.h"

#include <utility>

namespace sdk {

void MainThreadQueue::Post(Action action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
    size_.store(queue_.size(), std::memory_order_release);
}

void MainThreadQueue::Drain() {
    for (;;) {
        // Most frames find nothing queued: no lock then, and no batch (even an empty deque
        // allocates).
        if (Empty()) return;
        std::unique_lock lock(mutex_);
        if (queue_.empty()) return;
        std::deque<Action> batch;
        batch.swap(queue_);
        size_.store(0, std::memory_order_release);
        lock.unlock();
        while (!batch.empty()) {
            Action action = std::move(batch.front());
            batch.pop_front();
            if (!action) continue;
            try {
                action();
            } catch (...) {
                // What is left of the batch goes back in front of what was posted meanwhile.
                std::lock_guard lock(mutex_);
                while (!batch.empty()) {
                    queue_.push_front(std::move(batch.back()));
                    batch.pop_back();
                }
                size_.store(queue_.size(), std::memory_order_release);
                throw;
            }
        }
    }
}

void MainThreadQueue::Clear() {
    std::deque<Action> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
    size_.store(0, std::memory_order_release);
}

}  // namespace sdk
