#pragma once

namespace app {

// The soldier-crowd manager of the current map as the boot object holds it (GameBoot::troopManager);
// the arena's crowd simulation implements it.
class SoldierCrowdManager {
public:
    virtual ~SoldierCrowdManager() = default;
    // Stops the manager's work (completes its running jobs) and clears its free troop ids.
    virtual void OnDestroy() = 0;
};

}  // namespace app
