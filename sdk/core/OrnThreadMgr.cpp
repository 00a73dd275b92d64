#include "sdk/core/OrnThreadMgr.h"

#include "platform/runtime/StateRegistry.h"

namespace sdk {

MainThreadQueue& OrnThreadMgr::Queue() {
    static MainThreadQueue* queue = [] {
        auto* q = new MainThreadQueue();
        platform::StateRegistry::Register("sdk.OrnThreadMgr", [] { Queue().Clear(); });
        return q;
    }();
    return *queue;
}

void OrnThreadMgr::RunInMainThread(std::function<void()> action) { Queue().Post(std::move(action)); }
void OrnThreadMgr::FixedUpdate() { Queue().Drain(); }
std::size_t OrnThreadMgr::Count() { return Queue().Count(); }

}  // namespace sdk
