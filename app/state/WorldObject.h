#pragma once

#include <cstdint>
#include <memory>
#include <string>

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

    // Redraws the object on the map (name, widgets, state).
    virtual void ShowRefresh() {}
};

// A player troop on the map.
class WorldTroop : public WorldObject {
public:
    std::string name;
    std::int32_t level = 0;
    std::int32_t kingdom_id = 0;  // 0 for none
    std::int64_t LegionLeaderId = 0;  // player id of the leader of the troop's legion; 0 for none
};

// A city on the map.
class WorldCity : public WorldObject {
public:
    std::int32_t cityCfgId = 0;
};

}  // namespace app
