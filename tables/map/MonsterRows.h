#pragma once

#include <cstdint>

namespace tables {

// What a monster row's Type means to the client (the row is keyed by the monster config id the server
// sends; power and speed always come from the server).
class MonsterRows {
public:
    // A moving monster: its object gets a movement controller and a troop widget.
    static constexpr std::int32_t kMovingType = 2;
    // A monster targeted with the city target radius; every other type uses the movable radius.
    static constexpr std::int32_t kCityRadiusType = 1;
    // The own troop's stop starts a fight with a moving monster at most this far away.
    static constexpr float kJoystickFightDistance = 5.0f;

    static bool IsMoving(std::int32_t type) { return type == kMovingType; }
    static bool UsesCityTargetRadius(std::int32_t type) { return type == kCityRadiusType; }
    static bool FightsWhenJoystickStops(std::int32_t type, float distance) {
        return IsMoving(type) && distance <= kJoystickFightDistance;
    }
};

}  // namespace tables
