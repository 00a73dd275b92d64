#include "platform/engine/ReleaseQueue.h"

#include "platform/runtime/StateRegistry.h"

namespace engine {

ReleaseQueue& ReleaseQueue::Instance() {
    // Never destroyed: objects may still be destroyed while the process shuts down.
    static ReleaseQueue* instance = [] {
        auto* q = new ReleaseQueue();
        platform::StateRegistry::Register("engine.ReleaseQueue", [] { ReleaseQueue::Instance().Drain(); });
        return q;
    }();
    return *instance;
}

void ReleaseQueue::Keep(std::shared_ptr<const void> obj) {
    if (obj) held_.push_back(std::move(obj));
}

void ReleaseQueue::Drain() {
    // A destructor may destroy (and so keep) more, or reach a drain of its own; the outer loop
    // takes it all.
    if (draining_) return;
    draining_ = true;
    while (!held_.empty()) {
        std::vector<std::shared_ptr<const void>> batch;
        batch.swap(held_);
        batch.clear();
    }
    draining_ = false;
}

}  // namespace engine
