/*
 * Prepares what a duel needs and enters it by travelling to the arena scene. Set-up registers the
 * scenes, texts, constants, navigation mesh, screen and table rows, but keeps the Arena row in a
 * member. Enter() encodes that row, travels and steps the clock, so a test has to change the row
 * before calling it. Module() and Crowd() then give access to the running duel, and tear-down
 * removes the troop manager before the application fixture goes.
 */
#pragma once

// A duel of level 1 stage 1 in a small arena scene, with every table row its set-up reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <functional>
#include <set>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "arena/battle/ArenaModule.h"
#include "crowd/TroopManager.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "features/heroes/TroopInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tables/combat/Arena_born.pb.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/task/Npc.pb.h"
#include "tests/support/AppFixture.h"
#include "world/terrain/WorldTerrain.h"

namespace arenatest {

using arena::battle::ArenaModule;
namespace ST = ::crowd::SoldierType;

constexpr const char* kScene = R"({"roots": [
  {"name": "MovableObject"},
  {"name": "CameraManager", "children": [{"name": "Main Camera", "position": [0, 30, -20],
                                          "components": [{"type": "Camera"}]}]},
  {"name": "Environment", "children": [{"name": "Terrain"}]}
]})";

// A duel of level 1 stage 1: a table every set-up needs, which each test then breaks or tunes.
class ArenaFixture : public testsupport::AppFixture {
protected:
    void SetUp() override {
        testsupport::AppFixture::SetUp();
        // TheWorld has no objects; it gives tests a scene to travel to when they leave the arena.
        UseScenes({{"Arena", kScene}, {"TheWorld", R"({"roots": []})"}});
        ::crowd::TroopManager::Initialization();
        ArenaModule::Install();
        app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
        AddText("ui_arena_txt_10", "You");
        AddText("ui_arena_setup_error", "The duel cannot start");
        for (const auto& [id, value] : std::map<std::int32_t, float>{
                 {128, 30}, {129, 40}, {130, 1.2f}, {131, 2}, {132, 0.5f}, {134, 1}, {136, 1}, {137, 1}})
            AddConst(id, "c" + std::to_string(id), value);
        // These keys are the names that AddNpc() writes into its rows, so NPC 3 reads as Robot 3.
        for (int k = 1; k <= 8; ++k) AddText("npc_" + std::to_string(k), "Robot " + std::to_string(k));
        arenaRow.set_id(1);
        arenaRow.set_level(1);
        arenaRow.set_stage(1);
        // Two robots and the player make the three troops that the tests count.
        arenaRow.set_npc_num(2);
        arenaRow.set_npc_atk(0.5f);
        arenaRow.set_npc_spd_ratio(0.8f);
        arenaRow.set_npc_flee_ratio(0.25f);
        arenaRow.set_soldier_level(1);
        arenaRow.set_npc_have_num_soldier(3);
        // The repeated field gets two values, as many as npc_num.
        arenaRow.add_npc_power(1.5f);
        arenaRow.add_npc_power(1.5f);
        arenaRow.set_player_have_num_soldier(0);
        // A walkable floor for the arena's navigation mesh, and the in-battle screen.
        engine::NavMeshBuildInput floor;
        // A flat square of 256 by 256 at height 10, which is why tests place troops at y 10.
        floor.AddFloor(0, 0, 256, 256, 10);
        auto mesh = engine::NavMeshBuilder::Build(floor, engine::NavMeshBuildSettings{});
        // A failure here ends the set-up, and the test framework then skips the test body.
        ASSERT_TRUE(mesh);
        AddAsset("ArenaNavMesh", "navmesh", engine::NavMeshData::Serialize(*mesh));
        RegisterScreens({"UIDuel"});
        AddScreen("UIDuel");
        UsePack();
        // Eight birth points in a row at z 40, with x from 30 to 30 + 25 * 7 = 205, all within the
        // floor.
        for (int k = 0; k < 8; ++k) AddBorn(k + 1, 30 + 25 * k, 40);
        for (int k = 0; k < 8; ++k) AddNpc(k + 1);
        // Every type number at levels 1, 2 and 10, power 41.
        std::int32_t id = 1;
        // Ids run on across both loops, three to a type, so 1 to 12 are used; type 3 at level 2
        // gets id 8 and model m3.
        for (int t = 1; t <= 4; ++t)
            for (int level : {1, 2, 10}) AddArenaSoldier(id++, t, level, 41, "m" + std::to_string(t));
    }
    void TearDown() override {
        // The troop manager is held in a static member and would outlast the test, so it is
        // released before the crowd is finished and the base fixture torn down.
        app::GameBoot::troopManager.reset();
        ::crowd::TroopManager::OnFinished();
        testsupport::AppFixture::TearDown();
    }

    void AddBorn(std::int32_t id, std::int32_t x, std::int32_t z) {
        ExcelToProtobuf::Arena_born row;
        row.set_id(id);
        row.set_x(x);
        row.set_z(z);
        AddRow("Table_Arena_born", tables_test::Entry(id, row));
    }
    void AddNpc(std::int32_t id) {
        ExcelToProtobuf::Npc row;
        row.set_id(id);
        row.set_name("npc_" + std::to_string(id));
        row.set_avatar("avatar_" + std::to_string(id));
        AddRow("Table_Npc", tables_test::Entry(id, row));
    }
    void AddArenaSoldier(std::int32_t id, std::int32_t type, std::int32_t level, std::int64_t power,
                         const std::string& model) {
        ExcelToProtobuf::Arena_soldier row;
        row.set_id(id);
        row.set_type(type);
        row.set_level(level);
        row.set_power(power);
        row.set_atk(2.0f);
        row.set_model(model);
        AddRow("Table_Arena_soldier", tables_test::Entry(id, row));
    }
    void Enter() {
        // Added here and not in the set-up, so that a test's changes to the row reach the table.
        AddRow("Table_Arena", tables_test::Entry(arenaRow.id(), arenaRow));
        app::MapManager::Instance().TravelToScene("Arena", false);
        // Half a second of frames lets the travel and the duel's set-up finish before the test
        // looks at the module.
        engine::FrameLoop::Instance().StepSeconds(0.5f);
    }
    std::shared_ptr<ArenaModule> Module() {
        // Null when the map manager holds no arena module, so tests check it before use.
        return std::dynamic_pointer_cast<ArenaModule>(app::MapManager::Instance().ArenaModule());
    }
    ::crowd::TroopManager* Crowd() {
        // A borrowed pointer, null if there is no manager of this type and valid only until
        // tear-down releases it.
        return dynamic_cast<::crowd::TroopManager*>(app::GameBoot::troopManager.get());
    }

    // Filled by SetUp() and read by Enter(); later changes do not reach the table.
    ExcelToProtobuf::Arena arenaRow;
};

}  // namespace arenatest
