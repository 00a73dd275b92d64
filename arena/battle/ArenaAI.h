#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Vector3.h"

namespace world {
class PlayerTroopData;
}

namespace arena::battle {

// What the robot AI draws and asks of neighbours it does not own. Empty members fall back to the
// engine's shared random source, the module's own loose soldiers and its lightning; tests script
// the draws.
struct ArenaAIHooks {
    // Uniform integer in [min, max).
    std::function<std::int32_t(std::int32_t min, std::int32_t max)> range;
    // Uniform float in [0, 1].
    std::function<float()> value;
    // Positions of the loose soldiers on the field, in the order they are kept (instead of the
    // module's own).
    std::function<std::vector<engine::Vector3>()> looseSoldiers;
    // A robot's lightning at its fight target (instead of the module's AI_UseSkill).
    std::function<void(world::PlayerTroopData& caster, world::PlayerTroopData& target)> useSkill;
};
ArenaAIHooks& AIHooks();

}  // namespace arena::battle
