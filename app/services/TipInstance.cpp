#include "app/services/TipInstance.h"

#include "platform/runtime/StateRegistry.h"

namespace app {

TipInstance& TipInstance::Instance() {
    static TipInstance* instance = [] {
        auto* created = new TipInstance();
        platform::StateRegistry::Register("app::TipInstance", [created] { created->listTip.clear(); });
        return created;
    }();
    return *instance;
}

}  // namespace app
