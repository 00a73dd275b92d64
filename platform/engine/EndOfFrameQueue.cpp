/*
 * Collects work under a mutex and runs it on the thread that calls Drain, with the mutex released.
 */
#include "platform/engine/EndOfFrameQueue.h"

#include <exception>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {

EndOfFrameQueue& EndOfFrameQueue::Instance() {
    static EndOfFrameQueue* instance = [] {
        auto* q = new EndOfFrameQueue();
        platform::StateRegistry::Register("engine.EndOfFrameQueue", [] { EndOfFrameQueue::Instance().Reset(); });
        return q;
    }();
    return *instance;
}

void EndOfFrameQueue::Post(std::function<void()> work) {
    // Calling an empty function would throw in Drain.
    if (!work) return;
    std::lock_guard<std::mutex> guard(lock_);
    items_.push_back({std::move(work), LifeToken(), false});
}

void EndOfFrameQueue::Post(std::function<void()> work, LifeToken owner) {
    if (!work) return;
    std::lock_guard<std::mutex> guard(lock_);
    // The flag tells a dead owner from no owner: both may come with a default token.
    items_.push_back({std::move(work), std::move(owner), true});
}

std::size_t EndOfFrameQueue::Pending() const {
    std::lock_guard<std::mutex> guard(lock_);
    return items_.size();
}

void EndOfFrameQueue::Drain() {
    std::vector<Item> batch;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Taking the whole list lets running work post again without deadlock.
        batch.swap(items_);
    }
    for (auto& item : batch) {
        // Checked just before each run, so an earlier item that destroys the owner cancels this
        // one.
        if (item.hasOwner && !item.owner.IsAlive()) continue;
        try {
            item.work();
        } catch (const std::exception& e) {
            // One failing item does not stop the rest.
            Debug::LogException(std::string("end of frame: ") + e.what());
        } catch (...) {
            Debug::LogException("end of frame: unknown failure");
        }
    }
}

void EndOfFrameQueue::Reset() {
    std::lock_guard<std::mutex> guard(lock_);
    items_.clear();
}

}  // namespace engine
