#pragma once

#include <cstdint>

#include "app/boot/GameBoot.h"
#include "crowd/TroopManager.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"

namespace arena::battle {

// The boot's crowd manager when it is the soldier crowd; none otherwise.
inline crowd::TroopManager* Crowd() { return dynamic_cast<crowd::TroopManager*>(app::GameBoot::troopManager.get()); }

// The troop's slot in the crowd; -1 while it has no crowd troop.
inline std::int32_t IndexOf(const world::PlayerTroopData& troop) {
    const auto& m = troop.ControlCharacterMovement;
    return (m && m->cTroop) ? m->cTroop->troopIndex : -1;
}

}  // namespace arena::battle
