#pragma once

#include <cstdint>

#include "app/scene/MapModule.h"

namespace app {

// The module of the scene "Arena" as the switcher sees it; a new one is made for every travel to
// the arena. The arena derives its module from this class (installed with
// MapManager::SetArenaModuleFactory) and fills the protected steps. The exit is the same for
// every arena: it runs twice in a row when an arena is entered from an arena, and its second run
// finds nothing left to release.
class ArenaModule : public MapModule {
public:
    // 0 while the scene loads and after the duel ends; 1 and then 2 once the arena is ready.
    std::int32_t mapStatus = 0;

    // The default arena has nothing to set up and is ready at once.
    void OnEnter() override { mapStatus = 2; }
    // Sets mapStatus to 0, clears the troops, releases the map renderer (once) and ends the
    // soldier-crowd manager of GameBoot when one is set.
    void OnExit() final;
    void Update() override {}

    // Releases the arena's map renderer unless that was done already; also called at quit.
    void ReleaseMapRender();

protected:
    // Destroys every troop's scene objects and empties the troop table.
    virtual void ClearTroops() {}
    // Releases the map renderer; called at most once per module.
    virtual void DestroyMapRender() {}

private:
    bool mapRenderReleased_ = false;
};

}  // namespace app
