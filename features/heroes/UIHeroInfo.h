#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/runtime/Object.h"

namespace features::heroes {

// One hero as the level-up pop-up shows it side by side: the troop store keeps two of these and
// overwrites them with every snapshot. Four is always present and owned by the record, never shared
// with the hero message it was copied from.
class UIHeroInfo : public platform::Object {
public:
    std::int32_t CfgId = 0;
    std::int32_t Level = 0;
    std::int32_t HeroSkillCfgId = 0;          // Id of the hero's Hero_skill row for its star and stage
    std::unordered_map<std::int32_t, float> Four;  // property id -> value
};

}  // namespace features::heroes
