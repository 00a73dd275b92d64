/*
 * Keeps a bounded first-in, first-out queue of broadcast texts in one object, which a state reset
 * empties but does not destroy.
 */
#include "app/services/TipInstance.h"

#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

TipInstance& TipInstance::Instance() {
    static TipInstance* instance = [] {
        auto* created = new TipInstance();
        platform::StateRegistry::Register("app::TipInstance", [created] {
            created->listTip.clear();
            created->dropLogged_ = false;
        });
        return created;
    }();
    return *instance;
}

void TipInstance::AddTip(std::string tip) {
    if (listTip.empty()) dropLogged_ = false;
    // With 100 texts waiting, one is removed to leave 99, and the push below brings the count back
    // to 100.
    while (listTip.size() >= kMaxWaiting) {
        listTip.pop_front();
        if (!dropLogged_) {
            engine::Debug::LogWarning("Broadcasts wait faster than they are shown; the oldest are dropped.");
            dropLogged_ = true;
        }
    }
    listTip.push_back(std::move(tip));
}

}  // namespace app
