#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Animation.h"
#include "protocol/public_structs.pb.h"
#include "world/objects/MapObject.h"

namespace world {

// A pick-up (chest) on the world map. Construction reads Table_Soldier or Table_Item; a missing
// row, or neither a soldier nor an item, throws (the notice that announced the pick-up is dropped). The chest-effect retry stops once
// the record has left the registry or the map was left. Main thread only.
class PickUpItem : public app::WorldObject, public MapObject {
public:
    // `itemInfo` null for a soldier chest.
    PickUpItem(std::shared_ptr<msg::structs::ItemInfo> itemInfo, std::int32_t soldierCfgID, std::int64_t needEnergy);

    app::WorldObject& Record() override { return *this; }
    void PropertyChange(std::int64_t nowHP, std::int32_t count, bool createUi, std::int64_t damage) override;
    // Returns the scene object to its pool.
    void DestroyObject() override;
    // The idle chest effect for a quality (orange 5, purple above 3, none up to 3).
    void AdditionalEffect(std::int32_t type);
    // The opening effect for 1.6 s.
    void Open(std::int32_t type);

    std::shared_ptr<engine::Animation> animation;
    bool playOpen = true;
    std::shared_ptr<engine::GameObject> effectTran;
    std::shared_ptr<msg::structs::ItemInfo> itemInfo;
    std::int32_t soldierCfgID = 0;
    std::int64_t NeedEnergy = 0;
    std::int32_t Quality = 0;
    std::string Icon;
    // Opened for the player and its pick-up asked for (or about to be): no second opening or
    // request until the server answers.
    bool pickUpAsked = false;
};

}  // namespace world
