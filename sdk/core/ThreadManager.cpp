/*
 * Passes work to the main thread through one queue built on first use; Update runs it and a state
 * reset empties it. An exception from posting or draining ends here without a report to the
 * caller.
 */
#include "sdk/core/ThreadManager.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {

MainThreadQueue& ThreadManager::Queue() {
    static MainThreadQueue* queue = [] {
        auto* q = new MainThreadQueue();
        platform::StateRegistry::Register("sdk.ThreadManager", [] { Queue().Clear(); });
        return q;
    }();
    return *queue;
}

void ThreadManager::RunInMainThread(std::function<void()> action) {
    try {
        Queue().Post(std::move(action));
    } catch (...) {
    }
}

void ThreadManager::Update() {
    try {
        Queue().Drain();
    } catch (...) {
    }
}

std::size_t ThreadManager::Count() { return Queue().Count(); }

}  // namespace sdk
