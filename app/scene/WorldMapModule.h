#pragma once

#include <cstdint>

#include "app/scene/MapModule.h"

namespace app {

// The module of the scene "TheWorld" as the switcher and the global state see it. The world map
// derives its module from this class and installs it with MapManager::SetWorldMapModuleFactory;
// this default reports itself ready when entered and does nothing else.
class WorldMapModule : public MapModule {
public:
    // 0 while the scene loads (set by the switcher on each travel); 1 once the module's objects are
    // set up, with bit 2 added when loading is complete. Ticked only while above 0.
    std::int32_t mapStatus = 0;

    void OnEnter() override { mapStatus = 1 | 2; }
    void OnExit() override {}
    void Update() override {}

    // Destroys the map renderer's batch groups; called when the app quits on the world map.
    virtual void ClearBatchGroups() {}
    // Resumes the map once the reconnection screen has logged the character in again.
    virtual void Reconnect() {}
};

}  // namespace app
