#include "sdk/core/MainThreadQueue.h"

#include <utility>

namespace sdk {

void MainThreadQueue::Post(Action action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    for (;;) {
        std::unique_lock lock(mutex_);
        // Checked before the batch is made: even an empty deque allocates, and most frames find
        // nothing queued.
        if (queue_.empty()) return;
        std::deque<Action> batch;
        batch.swap(queue_);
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
                throw;
            }
        }
    }
}

std::size_t MainThreadQueue::Count() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Clear() {
    std::deque<Action> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

}  // namespace sdk
