#pragma once

#include <cstdint>

#include "world/objects/MapObject.h"

namespace world {

// A monster on the world map; a moving one (monsterType 2) carries a movement. Main thread only.
class MonsterData : public app::WorldObject, public MapObject {
public:
    MonsterData();

    app::WorldObject& Record() override { return *this; }
    void PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) override;
    // Closes the widget and returns the scene object to its pool.
    void DestroyObject() override;

    std::int32_t cfgId = 0;
    std::int32_t monsterType = 0;  // 2 moving; any other value static
    float moveSpeed = 6.0f;
};

}  // namespace world
