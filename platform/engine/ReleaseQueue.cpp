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

namespace {

// Beyond this many entries the storage is let go with the batch instead of kept.
constexpr std::size_t kKeptCapacity = 1 << 16;

}  // namespace

void ReleaseQueue::Keep(std::shared_ptr<const void> obj) {
    if (!obj) return;
    if (held_.size() == held_.capacity()) ++growths_;
    held_.push_back(std::move(obj));
}

void ReleaseQueue::Drain() {
    // A destructor may destroy (and so keep) more, or reach a drain of its own; the outer loop
    // takes it all.
    if (draining_) return;
    draining_ = true;
    while (!held_.empty()) {
        // The batch goes from the spare storage; what its destructors keep lands in the other.
        spare_.swap(held_);
        spare_.clear();
        if (spare_.capacity() > kKeptCapacity) spare_ = {};
    }
    // The larger storage is the one to fill next.
    if (spare_.capacity() > held_.capacity()) spare_.swap(held_);
    draining_ = false;
}

}  // namespace engine
