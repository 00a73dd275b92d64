#include <gtest/gtest.h>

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
#include "arena/crowd/TroopManager.h"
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

namespace {

using arena::battle::ArenaModule;
namespace ST = arena::crowd::SoldierType;

constexpr const char* kScene = R"({"roots": [
  {"name": "MovableObject"},
  {"name": "CameraManager", "children": [{"name": "Main Camera", "position": [0, 30, -20],
                                          "components": [{"type": "Camera"}]}]},
  {"name": "Environment", "children": [{"name": "Terrain"}]}
]})";

// A duel of level 1 stage 1: a table every set-up needs, which each test then breaks or tunes.
class ArenaModuleTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        testsupport::AppFixture::SetUp();
        UseScenes({{"Arena", kScene}, {"TheWorld", R"({"roots": []})"}});
        arena::crowd::TroopManager::Initialization();
        ArenaModule::Install();
        app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
        AddText("ui_arena_txt_10", "You");
        AddText("ui_arena_setup_error", "The duel cannot start");
        for (const auto& [id, value] : std::map<std::int32_t, float>{
                 {128, 30}, {129, 40}, {130, 1.2f}, {131, 2}, {132, 0.5f}, {134, 1}, {136, 1}, {137, 1}})
            AddConst(id, "c" + std::to_string(id), value);
        for (int k = 1; k <= 8; ++k) AddText("npc_" + std::to_string(k), "Robot " + std::to_string(k));
        arenaRow.set_id(1);
        arenaRow.set_level(1);
        arenaRow.set_stage(1);
        arenaRow.set_npc_num(2);
        arenaRow.set_npc_atk(0.5f);
        arenaRow.set_npc_spd_ratio(0.8f);
        arenaRow.set_npc_flee_ratio(0.25f);
        arenaRow.set_soldier_level(1);
        arenaRow.set_npc_have_num_soldier(3);
        arenaRow.add_npc_power(1.5f);
        arenaRow.add_npc_power(1.5f);
        arenaRow.set_player_have_num_soldier(0);
        // A walkable floor for the arena's navigation mesh, and the in-battle screen.
        engine::NavMeshBuildInput floor;
        floor.AddFloor(0, 0, 256, 256, 10);
        auto mesh = engine::NavMeshBuilder::Build(floor, engine::NavMeshBuildSettings{});
        ASSERT_TRUE(mesh);
        AddAsset("ArenaNavMesh", "navmesh", engine::NavMeshData::Serialize(*mesh));
        RegisterScreens({"UIDuel"});
        AddScreen("UIDuel");
        UsePack();
        for (int k = 0; k < 8; ++k) AddBorn(k + 1, 100 + k, 50 + k);
        for (int k = 0; k < 8; ++k) AddNpc(k + 1);
        // Every type number at levels 1, 2 and 10, power 41.
        std::int32_t id = 1;
        for (int t = 1; t <= 4; ++t)
            for (int level : {1, 2, 10}) AddArenaSoldier(id++, t, level, 41, "m" + std::to_string(t));
    }
    void TearDown() override {
        app::GameBoot::troopManager.reset();
        arena::crowd::TroopManager::OnFinished();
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
        AddRow("Table_Arena", tables_test::Entry(arenaRow.id(), arenaRow));
        app::MapManager::Instance().TravelToScene("Arena", false);
        engine::FrameLoop::Instance().StepSeconds(0.5f);
    }
    std::shared_ptr<ArenaModule> Module() {
        return std::dynamic_pointer_cast<ArenaModule>(app::MapManager::Instance().ArenaModule());
    }
    arena::crowd::TroopManager* Crowd() {
        return dynamic_cast<arena::crowd::TroopManager*>(app::GameBoot::troopManager.get());
    }

    ExcelToProtobuf::Arena arenaRow;
};

TEST_F(ArenaModuleTest, SetsUpTheTroopsOfANormalDuel) {
    Enter();
    auto module = Module();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->mapStatus, 1);
    EXPECT_EQ(engine::NavMesh::meshCount(), 1);
    auto duel = ui().FindOpen("UIDuel");
    ASSERT_TRUE(duel);
    EXPECT_EQ(Screen(duel)->lastData, "0");
    EXPECT_EQ(module->NowArenaLevel, 1);  // level 0 and stage 0 play level 1 stage 1
    EXPECT_EQ(module->NowArenaStage, 1);
    ASSERT_EQ(module->troops.size(), 3u);
    ASSERT_TRUE(Crowd());
    std::set<std::pair<float, float>> spots;
    for (const auto& [id, troop] : module->troops) {
        EXPECT_EQ(troop->id, id);
        EXPECT_EQ(troop->areanStatus, 7);
        EXPECT_FLOAT_EQ(troop->pos.y, 10.0f);
        EXPECT_GE(troop->pos.x, 100.0f);
        EXPECT_LE(troop->pos.x, 107.0f);
        spots.insert({troop->pos.x, troop->pos.z});
    }
    EXPECT_EQ(spots.size(), 3u);  // every troop has its own spawn point
    EXPECT_EQ(app::GameInstance::Instance().OwnPlayerTroopData(), module->troops[0]);
    EXPECT_EQ(module->currentControlCharacterMovement, module->troops[0]->ControlCharacterMovement);
    EXPECT_FLOAT_EQ(module->troops[1]->atk_ratio, 0.5f);
    EXPECT_FLOAT_EQ(module->troops[1]->moveSpeed, 4.8f);
    EXPECT_FLOAT_EQ(module->robot_flee_change, 0.25f);
    EXPECT_EQ(module->runawayPoses.size(), 22u);
    EXPECT_FLOAT_EQ(module->robot_launch_battle_hp_ratio_01, 1.2f);
    EXPECT_EQ(module->troops[0]->Name(), "You");
    EXPECT_EQ(module->troops[1]->Name().rfind("Robot ", 0), 0u);
    EXPECT_NE(module->troops[1]->Name(), module->troops[2]->Name());
    EXPECT_EQ(module->troops[1]->Avatar, "avatar_" + module->troops[1]->Name().substr(6));

    // Robots: three soldiers of level 1 at 1.5 x 41; the player without soldiers fields none.
    const auto& robot = module->troopSoldiers[1];
    ASSERT_EQ(robot.size(), 3u);
    for (const auto& s : robot) EXPECT_EQ(s.Power, 61);
    EXPECT_TRUE(module->troopSoldiers[0].empty());
}

TEST_F(ArenaModuleTest, PlayersExtraSoldiersShareTheHeroPower) {
    arenaRow.set_player_have_num_soldier(4);
    auto hero = std::make_shared<msg::structs::HeroInfo>();
    hero->set_troopid(9);
    hero->set_power(1000);
    auto& store = features::heroes::TroopInstance::Instance();
    store.MainTroopID = 9;
    store.DicHeroAll[1] = hero;
    // 30 archers' power: one soldier carries it.
    ExcelToProtobuf::Soldier soldier;
    soldier.set_id(5);
    soldier.set_type(2);
    soldier.set_power(30);
    AddRow("Table_Soldier", tables_test::Entry(5, soldier));
    auto stack = std::make_shared<msg::structs::SoldierInfo>();
    stack->set_soldiercfgid(5);
    stack->set_count(1);
    store.DicTroopSoldier[5] = stack;
    Enter();
    auto module = Module();
    ASSERT_TRUE(module && module->mapStatus == 1);
    EXPECT_EQ(module->hero_power, 1000);
    std::vector<std::int32_t> powers;
    for (const auto& s : module->troopSoldiers[0]) powers.push_back(s.Power);
    std::sort(powers.begin(), powers.end());
    EXPECT_EQ(powers, (std::vector<std::int32_t>{30, 291, 291, 291, 291}));
}

TEST_F(ArenaModuleTest, SetUpThatCannotContinueLeavesCleanly) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no Arena row", [this] { arenaRow.set_stage(2); }},
        {"eight robots", [this] { arenaRow.set_npc_num(8); }},
        {"one robot power factor", [this] { arenaRow.clear_npc_power(); }},
        {"seven born rows", [this] { tables->assets["Table_Arena_born"].clear(); for (int k = 0; k < 7; ++k) AddBorn(k + 1, 1, 1); }},
        {"seven Npc rows", [this] { tables->assets["Table_Npc"].clear(); for (int k = 0; k < 7; ++k) AddNpc(k + 1); }},
        {"no hero model row", [this] { tables->assets["Table_Arena_soldier"].clear(); for (int type = 1; type <= 4; ++type) AddArenaSoldier(type, type, 1, 41, "m"); }},
    };
    for (const auto& [name, breakIt] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        breakIt();
        Enter();
        auto module = Module();
        ASSERT_TRUE(module);
        EXPECT_EQ(module->mapStatus, 0);
        EXPECT_TRUE(module->troops.empty());
        EXPECT_FALSE(app::GameBoot::troopManager);
        EXPECT_EQ(server->SentOf<msg::city::LeaveArenaReq>(msg::MsgCode::Msg_City_LeaveArenaReq).size(), 1u);
        EXPECT_EQ(tipRoot->Tips().size(), 1u);
    }
}

TEST_F(ArenaModuleTest, NoRobotsNeedNoNpcRows) {
    arenaRow.set_npc_num(0);
    tables->assets["Table_Npc"].clear();
    AddRow("Table_Npc", "");
    Enter();
    auto module = Module();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->mapStatus, 1);
    EXPECT_EQ(module->troops.size(), 1u);
}

TEST_F(ArenaModuleTest, ExitReleasesEverythingAndRunsTwiceWhenArenaFollowsArena) {
    Enter();
    auto first = Module();
    ASSERT_TRUE(first && first->mapStatus == 1);
    auto troop = first->troops[1];
    app::MapManager::Instance().TravelToScene("Arena", false);  // the old module's exit runs twice
    EXPECT_EQ(first->mapStatus, 0);
    EXPECT_TRUE(first->troops.empty());
    EXPECT_FALSE(troop->gameObject && troop->gameObject->IsAlive());
    EXPECT_TRUE(world::WorldTerrain::WorldTerrains().empty());
    // The widget timers of the old duel find their troops gone.
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    auto second = Module();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(second->mapStatus, 1);
    EXPECT_EQ(second->troops.size(), 3u);
    EXPECT_EQ(engine::NavMesh::meshCount(), 1);  // the first duel's mesh went with its exit
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    EXPECT_EQ(second->mapStatus, 0);
    EXPECT_EQ(engine::NavMesh::meshCount(), 0);
    EXPECT_FALSE(app::GameBoot::troopManager);
    engine::FrameLoop::Instance().StepSeconds(0.5f);
}

}  // namespace
