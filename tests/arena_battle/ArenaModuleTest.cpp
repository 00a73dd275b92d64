/*
 * Enters the arena, checks what the duel's set-up built from the tables, then leaves it and checks
 * what is released. A set-up that works ends with mapStatus 1 and the troops in place; one that
 * cannot continue ends with mapStatus 0, no troops and one leave request to the server. The tests
 * prepare arenaRow, the tables and the hero store before they enter, because the set-up reads
 * them. The last tests keep shared pointers to a module or troop past the exit, so that they can
 * look at what a finished duel leaves behind.
 */
#include "tests/arena_battle/ArenaFixture.h"

namespace {

using arena::battle::ArenaModule;
using ArenaModuleTest = arenatest::ArenaFixture;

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
    // A set of (x, z) pairs drops duplicates, so its size of 3 after the loop shows that no two
    // troops share a point.
    std::set<std::pair<float, float>> spots;
    for (const auto& [id, troop] : module->troops) {
        EXPECT_EQ(troop->id, id);
        EXPECT_EQ(troop->areanStatus, 7);
        EXPECT_FLOAT_EQ(troop->pos.y, 10.0f);
        // The spawn columns start at x = 30 and lie 25 apart: 30, 55 and 80 leave a remainder of
        // 0, while 60 would leave 5 and fail.
        EXPECT_EQ(std::fmod(troop->pos.x - 30.0f, 25.0f), 0.0f);
        EXPECT_FLOAT_EQ(troop->pos.z, 40.0f);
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
    // substr(6) cuts off the six characters of "Robot ", so the avatar has to carry the same
    // suffix as the name.
    EXPECT_EQ(module->troops[1]->Avatar, "avatar_" + module->troops[1]->Name().substr(6));

    // Robots: three soldiers of level 1 at 1.5 x 41; the player without soldiers fields none.
    const auto& robot = module->troopSoldiers[1];
    ASSERT_EQ(robot.size(), 3u);
    // 1.5 x 41 is 61.5, and the expected 61 shows that the fraction is dropped, not rounded.
    for (const auto& s : robot) EXPECT_EQ(s.Power, 61);
    EXPECT_TRUE(module->troopSoldiers[0].empty());
}

// The hero counts through its troop id 9, which equals MainTroopID. Its power is split over the
// four extra soldiers on top of a level 1 soldier's 41: 1000 / 4 + 41 = 291. The stack from the
// store keeps its own 30 and gets no share.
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
    // Sorted so that the check does not depend on the order in which the set-up adds the two
    // groups.
    std::sort(powers.begin(), powers.end());
    EXPECT_EQ(powers, (std::vector<std::int32_t>{30, 291, 291, 291, 291}));
}

TEST_F(ArenaModuleTest, SetUpThatCannotContinueLeavesCleanly) {
    // Each lambda captures the fixture and edits its tables only when called, so one case's damage
    // is not yet there while another runs.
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
        // gtest has already run SetUp before the body, so each case first tears that state down
        // and builds a new one. The edit has to follow SetUp and precede Enter; the last SetUp is
        // paired with gtest's own TearDown.
        TearDown();
        SetUp();
        breakIt();
        Enter();
        auto module = Module();
        // The module is still there after the failed set-up; mapStatus and the empty troop list
        // are what tell that no duel runs.
        ASSERT_TRUE(module);
        EXPECT_EQ(module->mapStatus, 0);
        EXPECT_TRUE(module->troops.empty());
        EXPECT_FALSE(app::GameBoot::troopManager);
        EXPECT_EQ(server->SentOf<msg::city::LeaveArenaReq>(msg::MsgCode::Msg_City_LeaveArenaReq).size(), 1u);
        EXPECT_EQ(tipRoot->Tips().size(), 1u);
    }
}

TEST_F(ArenaModuleTest, NoRobotsNeedNoNpcRows) {
    // With the robots in play, seven Npc rows stop the set-up; with none asked for, it goes
    // through and the single troop is the player's.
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
    // This pointer keeps the troop's record alive after the module has dropped it, so its game
    // object can still be asked about.
    auto troop = first->troops[1];
    app::MapManager::Instance().TravelToScene("Arena", false);  // the old module's exit runs twice
    EXPECT_EQ(first->mapStatus, 0);
    EXPECT_TRUE(first->troops.empty());
    EXPECT_FALSE(troop->gameObject && troop->gameObject->IsAlive());
    EXPECT_TRUE(world::WorldTerrain::WorldTerrains().empty());
    // The widget timers of the old duel find their troops gone.
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    auto second = Module();
    // first is still held here, so its address cannot be reused and the comparison proves that a
    // new module was made.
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

namespace {

// Each troop's widget reads the troop's power 0.1 s after it opens; leaving the arena (or leaving
// it for another duel) first must leave that read with nothing to touch.
TEST_F(ArenaModuleTest, LeavingWithTheWidgetsTimerPending) {
    AddTemplate("UIMapWidgets", R"({"name": "UIMapWidgets"})");
    UsePack();
    AddRow("Table_Arena", tables_test::Entry(arenaRow.id(), arenaRow));
    // The empty name stands for staying in the duel. That round shows that the read does run,
    // without which the unchanged power in the other two rounds would prove nothing.
    for (const char* next : {"", "TheWorld", "Arena"}) {
        SCOPED_TRACE(*next ? next : "staying");
        app::MapManager::Instance().TravelToScene("Arena", false);
        auto widgetsOpen = [this] {
            auto m = Module();
            if (!m || m->troops.size() != 3) return false;
            for (const auto& [id, troop] : m->troops)
                if (!troop->gameObject->transform()->Find("UIMapWidgets(Clone)")) return false;
            return true;
        };
        // Stops at the first frame on which all three widgets are open, since stepping on would
        // use up the 0.1 s before the read. The limit of 30 frames turns a widget that does not
        // open into a failure instead of an endless loop.
        for (int frame = 0; frame < 30 && !widgetsOpen(); ++frame) Step();
        ASSERT_TRUE(widgetsOpen()) << "every troop's widget is open";
        auto module = Module();
        auto robot = module->troops[1];
        EXPECT_EQ(robot->nowPower, 100) << "the read is still pending";
        if (*next) {
            app::MapManager::Instance().TravelToScene(next, false);
            // Drops the test's own hold on the module, so that the test does not keep it alive
            // when the timer comes due. robot stays held, for its power is read afterwards.
            module.reset();
        }
        engine::FrameLoop::Instance().StepSeconds(0.5f);
        if (!*next) EXPECT_NE(robot->nowPower, 100) << "the read ran for a duel that stayed";
        else EXPECT_EQ(robot->nowPower, 100) << "the troop of a left duel is left alone";
        // Goes back to the world so that the next round enters the arena from outside, whichever
        // way this one ended.
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        Step(3);
    }
}

}  // namespace
