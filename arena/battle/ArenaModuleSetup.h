/*
 * Completes the nested struct that ArenaModule only forward-declares and holds through a
 * unique_ptr, so a source that creates or destroys one needs this header.
 */
#pragma once

// The tables and scene nodes one set-up of the arena reads, shared by the module's sources.

#include <array>
#include <optional>
#include <vector>

#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaSetup.h"
#include "platform/engine/GameObject.h"
#include "tables/Table.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/task/Npc.pb.h"

namespace arena::battle {

// The default of `order` and the result of ShuffledSpawnOrder both spell out eight entries, so
// change them together with this.
inline constexpr std::int32_t kSpawnSlots = 8;

struct ArenaModule::Setup {
    tables::Table<ExcelToProtobuf::Table_Arena_soldier> soldierTable;
    std::vector<const ExcelToProtobuf::Arena_soldier*> soldierRowList;
    // Empty until the rows are ready, as ArenaSoldierRows has no default constructor.
    std::optional<ArenaSoldierRows> soldierRows;
    std::vector<engine::Vector3> born;
    std::vector<std::int32_t> npcKeys;
    tables::Table<ExcelToProtobuf::Table_Npc> npcTable;
    std::shared_ptr<engine::GameObject> movable, cameraRoot, environment;
    std::shared_ptr<engine::Transform> terrain, road;
    std::array<std::int32_t, kSpawnSlots> order{0, 1, 2, 3, 4, 5, 6, 7};
    bool tutorial = false;
    engine::Vector3 guidePos;
    float playerSpeed = 0.0f, robotSpeed = 0.0f, injury = 0.0f;
};

}  // namespace arena::battle
