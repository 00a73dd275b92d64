/*
 * Builds the decal table on first use and keeps it for good; the registered reset empties the map
 * without replacing the instance.
 */
#include "world/render/AreaDecalManager.h"

#include "platform/runtime/StateRegistry.h"

namespace world {

AreaDecalManager& AreaDecalManager::Instance() {
    static AreaDecalManager* instance = [] {
        auto* m = new AreaDecalManager();
        platform::StateRegistry::Register("world.AreaDecalManager", [] { AreaDecalManager::Instance().areaDecalDic.clear(); });
        return m;
    }();
    return *instance;
}

}  // namespace world
