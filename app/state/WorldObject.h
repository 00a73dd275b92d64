#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/runtime/Object.h"
#include "protocol/public_enums.pb.h"

namespace app {

// A world object as the global state keeps it: a troop, pick-up, monster or city of the map. The
// world map derives its objects from these classes and keeps them in
// GameInstance::allWorldObjDics.
class WorldObject : public platform::Object {
public:
    std::int64_t id = 0;
    msg::enums::SpriteType type = msg::enums::noSprite;
    // The object's scene object on the map; none until the map has made it.
    std::shared_ptr<engine::GameObject> gameObject;

    // Current power and troop count as the map shows them.
    std::int64_t nowPower = 0;
    std::int32_t troopCount = 0;

    // Redraws the object on the map (name, widgets, state).
    virtual void ShowRefresh() {}
    // Stores the new power and count and redraws the widget above the object (made first when
    // `createWidget` and there is none); `damage` is for cities.
    virtual void PropertyChange(std::int64_t power, std::int32_t count, bool createWidget, std::int64_t damage) {
        (void)createWidget;
        (void)damage;
        nowPower = power;
        troopCount = count;
        ShowRefresh();
    }
};

// A player troop on the map.
class WorldTroop : public WorldObject {
public:
    std::string name;
    std::int32_t level = 0;
    std::int32_t kingdom_id = 0;  // 0 for none
    std::int64_t LegionLeaderId = 0;  // player id of the leader of the troop's legion; 0 for none
    // The troop belongs to an arena duel.
    bool IsArena = false;
    // Units per second; the server's value once a notice has brought it.
    float moveSpeed = 6.0f;
    // Ids of the troops this troop holds captive (the own troop's list follows the server's).
    std::vector<std::int64_t> ListCaptive;
    // The city the troop stands in; 0 outside every city.
    std::int64_t InCityId = 0;

    // Plays the heal effect on the troop's map object.
    virtual void PlayReturnBloodParticle() {}
    // Puts the troop's movement back into its living state (after its power came back from 0).
    virtual void ReBirth() {}
    // The troop entered a city (its config id) or left it (0); the map redraws the troop.
    virtual void InCityChange(std::int64_t inCityId) { InCityId = inCityId; }
    // Reports the troop's position to the server (isStop false: it keeps moving); the world map's
    // troop sends it through its movement, the default sends nothing.
    virtual void SendMovePB(bool isStop) { (void)isStop; }
};

// A city on the map.
class WorldCity : public WorldObject {
public:
    std::int32_t cityCfgId = 0;
};

}  // namespace app
