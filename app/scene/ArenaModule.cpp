/*
 * Tears an arena down so that a repeated exit releases nothing twice.
 */
#include "app/scene/ArenaModule.h"

#include "app/boot/GameBoot.h"
#include "app/boot/SoldierCrowdManager.h"

namespace app {

void ArenaModule::OnExit() {
    mapStatus = 0;
    ClearTroops();
    ReleaseMapRender();
    if (auto manager = std::move(GameBoot::troopManager)) {
        // Cleared before OnDestroy runs, so code called from there already finds no manager.
        GameBoot::troopManager = nullptr;
        manager->OnDestroy();
    }
}

void ArenaModule::ReleaseMapRender() {
    if (mapRenderReleased_) return;
    mapRenderReleased_ = true;
    DestroyMapRender();
}

}  // namespace app
