#include "core/MyEventAction.h"
#include "features/tasks/GuideInstance.h"
#include "tables/task/Guide.pb.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "tests/arena_battle/DuelFixture.h"
#include "world/objects/CharacterMovement.h"

namespace {

using arena::battle::ArenaModule;
using engine::Vector3;
namespace BS = ::crowd::BodyStatus;

class ArenaLoopTest : public arenatest::DuelFixture {};

TEST_F(ArenaLoopTest, TheCounterRunsZeroToNineAndVisitsEachTroopOncePerRound) {
    auto m = Fight();
    ASSERT_TRUE(m);
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 12; ++i) {
        seen.push_back(m->refreshID);
        Step();
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));

    // A visit takes the crowd's power into the record: only troop n's, on frame n.
    while (m->refreshID != 0) Step();
    for (auto& [id, troop] : m->troops) {
        troop->nowPower = -1;
        EXPECT_NE(troop->ControlCharacterMovement->cTroop->status, BS::Death) << id;
    }
    Step();  // frame 0: troop 0
    EXPECT_NE(m->troops[0]->nowPower, -1);
    EXPECT_EQ(m->troops[1]->nowPower, -1);
    Step();  // frame 1: troop 1
    EXPECT_EQ(m->troops[1]->nowPower, 183);  // three soldiers of 61
    EXPECT_EQ(m->troops[2]->nowPower, -1);
}

TEST_F(ArenaLoopTest, TheZoneShrinksToItsTargetOnZoneFramesOnly) {
    AddConst(119, "zone", 100);
    AddConst(120, "step", 60);
    AddConst(121, "speed", 60);
    auto m = Fight();
    ASSERT_TRUE(m);
    const auto points = m->runawayPoses.size();
    m->ZoneRange_Change();
    EXPECT_EQ(m->ZoneRange_ChangeNumber, 1);
    EXPECT_FLOAT_EQ(m->ZoneRange_MoveToSize, 40);
    Step(9);  // frames 0 ... 8
    EXPECT_FLOAT_EQ(m->ZoneRange_NowSize, 100);
    Step();  // the zone frame: 10 x 60 x 1/60
    EXPECT_NEAR(m->ZoneRange_NowSize, 90, 1e-3);
    Step(80);
    EXPECT_FLOAT_EQ(m->ZoneRange_NowSize, 40);  // never below the target
    EXPECT_LT(m->runawayPoses.size(), points);
    for (const auto& p : m->runawayPoses)
        EXPECT_LE(std::hypot(p.pos.x - 128, p.pos.z - 128, p.pos.y - 10), 40.0f);

    // A shrink larger than the radius gives a negative target: the zone stops.
    m->ZoneRange_NowSize = 20;
    m->ZoneRange_Change();
    EXPECT_LT(m->ZoneRange_MoveToSize, 0);
    Step(20);
    EXPECT_FLOAT_EQ(m->ZoneRange_NowSize, 20);
}

TEST_F(ArenaLoopTest, PoisonOutsideTheZoneOncePerSecondAndStepsBackInReset) {
    arenaRow.set_fog_dmg_lmt(10);
    auto m = Fight();
    ASSERT_TRUE(m);
    auto robot = m->troops[1];
    auto killer = m->troops[2];
    robot->DamageSourceTroop = killer;
    m->ZoneRange_NowSize = m->ZoneRange_MoveToSize = 5;  // everyone stands outside
    Place(*robot, Vector3(128, 10, 200));
    Step(2);  // visit of troop 1: the clock starts
    const float started = robot->unsafe_time;
    EXPECT_GT(started, 0);
    EXPECT_EQ(robot->nowPower, 183);
    Step(10);  // next visit, 1/6 s later: no poison yet
    EXPECT_EQ(robot->nowPower, 183);
    while (engine::Time::time() - started < 1.0f) Step();
    while (m->refreshID != 2) Step();  // the visit of troop 1 at least 1 s later
    Step(10);
    EXPECT_LT(robot->nowPower, 183);  // 3 x at least 10 taken
    EXPECT_TRUE(robot->DamageSourceTroop.expired());  // the poison has no killer

    Place(*robot, Vector3(128, 10, 128));
    m->ZoneRange_NowSize = m->ZoneRange_MoveToSize = 100;
    Step(10);
    EXPECT_FLOAT_EQ(robot->unsafe_time, -1);
}

TEST_F(ArenaLoopTest, DeathPublishesTheKillAndDeadRobotsGoAfterFiveSeconds) {
    auto m = Fight();
    ASSERT_TRUE(m);
    std::vector<std::pair<std::int64_t, std::int64_t>> kills;
    core::EventManager::Instance().Subscribe(
        core::ArenaTroopDead_UI,
        core::MyEventAction<std::shared_ptr<world::PlayerTroopData>, std::shared_ptr<world::PlayerTroopData>>::FromClosure(
            [&kills](std::shared_ptr<world::PlayerTroopData> killer, std::shared_ptr<world::PlayerTroopData> dead) {
                kills.emplace_back(killer ? killer->id : -1, dead ? dead->id : -1);
            },
            &kills));
    auto robot = m->troops[1];
    auto player = m->troops[0];
    m->TargetTroop = robot;
    m->ArenaTroopDead(1, m->troops[2]);
    m->ArenaTroopDead(0, nullptr);
    m->ArenaTroopDead(7, nullptr);  // not in the duel: nothing
    EXPECT_EQ(kills, (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}, {-1, 0}}));
    EXPECT_EQ(robot->ControlCharacterMovement->cTroop->status, BS::Death);
    EXPECT_FALSE(m->TargetTroop);

    engine::LogCapture log;
    engine::FrameLoop::Instance().StepSeconds(4.5f);
    EXPECT_TRUE(m->troops.contains(1));
    engine::FrameLoop::Instance().StepSeconds(1.0f);
    EXPECT_FALSE(m->troops.contains(1));
    // Removed once: the freed crowd slot is not touched again.
    EXPECT_FALSE(log.Contains("TroopManager.")) << "a crowd call refused after the removal";
    EXPECT_FALSE(m->troops.contains(0));
    EXPECT_FALSE(robot->gameObject && robot->gameObject->IsAlive());
    EXPECT_TRUE(player->gameObject && player->gameObject->IsAlive());  // the camera stays on it
}

TEST_F(ArenaLoopTest, SmallOperations) {
    auto m = Fight();
    ASSERT_TRUE(m);
    const Vector3 at0 = m->troops[0]->gameObject->transform()->position();
    EXPECT_FALSE(m->ModifyTroopValid(0, false));
    m->ModifyTroopPosition(0, Vector3(1, 10, 1));
    EXPECT_EQ(m->troops[0]->gameObject->transform()->position(), at0);
    EXPECT_EQ(m->ModifyTroopValid(1, true), m->troops[1]);
    m->ModifyTroopPosition(1, Vector3(50, 10, 60));
    EXPECT_EQ(m->troops[1]->gameObject->transform()->position(), Vector3(50, 10, 60));
    EXPECT_EQ(m->troops[1]->moveToPosAI, Vector3(50, 10, 60));

    m->CreateAirWall(Vector3(100, 0, 100), Vector3(120, 2, 110));
    ASSERT_EQ(m->airWalls.size(), 4u);
    std::vector<std::pair<Vector3, Vector3>> walls;
    for (const auto& [key, wall] : m->airWalls)
        walls.emplace_back(wall->transform()->position(), wall->transform()->localScale());
    const std::vector<std::pair<Vector3, Vector3>> expected = {
        {{110, 11, 110}, {20, 30, 2}}, {{110, 11, 100}, {20, 30, 2}},
        {{120, 11, 105}, {2, 30, 10}}, {{100, 11, 105}, {2, 30, 10}}};
    for (const auto& w : expected) EXPECT_NE(std::find(walls.begin(), walls.end(), w), walls.end());
    m->CleanAirWall();
    EXPECT_TRUE(m->airWalls.empty());

    // The camera eases by 0.1 per second; the skill counts down while the fight runs.
    m->cameraArmLen = 0;
    m->cameraArmLenEndValue = 0.05f;
    const float cd = m->Skill_NowCDTime;
    Step(6);
    EXPECT_NEAR(m->cameraArmLen, 0.01f, 1e-4f);
    EXPECT_NEAR(m->Skill_NowCDTime, cd - 0.1f, 1e-4f);
    engine::FrameLoop::Instance().StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(m->cameraArmLen, 0.05f);
}

}  // namespace

namespace {

// The tutorial: step 11 places the player, 12 fences it in, 13 brings robot 1 in to be killed.
TEST_F(ArenaLoopTest, TutorialStepsPlaceTheTroopsRaiseWallsAndBringEnemiesIn) {
    AddConst(23, "first_guide", 11);
    const auto step = [](std::int32_t id, std::int32_t next) {
        ExcelToProtobuf::Guide row;
        row.set_id(id);
        row.set_group(1);
        row.set_stage(1);
        row.set_order(id);
        row.set_next_guide(next);
        row.set_type(2);
        return row;
    };
    auto place = step(11, 12);
    for (float v : {60.0f, 10.0f, 70.0f}) place.add_player_pos(v);
    auto walls = step(12, 13);
    walls.set_wall(1);
    for (float v : {50.0f, 0.0f, 60.0f}) walls.add_wall_pos_start(v);
    for (float v : {70.0f, 0.0f, 80.0f}) walls.add_wall_pos_end(v);
    auto enemy = step(13, 0);
    enemy.set_enemy_type(2);
    enemy.add_enemy_id(1);
    enemy.set_enemy_dis(5);
    enemy.set_kill_enemy(true);
    for (const auto* row : {&place, &walls, &enemy}) AddRow("Table_Guide", tables_test::Entry(row->id(), *row));
    auto& guide = features::GuideInstance::Instance();
    guide.Init();
    AddConst(119, "zone", 200);  // a zone over the whole field: no troop flees the poison

    auto m = Fight();
    ASSERT_TRUE(m);
    // Troop 0 at the step's position, the robots at the far corner.
    EXPECT_EQ(m->troops[0]->pos, Vector3(60, 10, 70));
    EXPECT_EQ(m->troops[1]->pos, Vector3(236, 10, 16));
    EXPECT_TRUE(m->noviceTeaching);
    Step(10);
    // The frames opened the wall step (four walls) and the enemy step: robot 1 is in play and
    // sent to the player, robot 2 is still held out.
    EXPECT_EQ(m->airWalls.size(), 4u);
    EXPECT_EQ(guide.GetNewPlayerNowGuideId(), 13);
    EXPECT_TRUE(Crowd()->IsValid(m->troops[1]->ControlCharacterMovement->cTroop->troopIndex));
    EXPECT_FALSE(Crowd()->IsValid(m->troops[2]->ControlCharacterMovement->cTroop->troopIndex));
    ASSERT_EQ(guide.enemyIds.size(), 1u);
    EXPECT_EQ(m->troops[1]->moveToPosAI, m->troops[0]->gameObject->transform()->position());
    m->ArenaTroopDead(1, m->troops[0]);
    Step(2);
    EXPECT_TRUE(guide.enemyIds.empty());
    EXPECT_EQ(guide.GetNewPlayerNowGuideId(), 0);  // the chain ended with step 13
}

}  // namespace

namespace {

// A guide that is at its arena stage only once the duel was set up (its start-point step was not
// current then, so no tutorial start was placed) holds no rival back: the duel is a normal one.
TEST_F(ArenaLoopTest, ArenaStageReachedAfterTheSetUpHoldsNoRivalBack) {
    AddConst(23, "first_guide", 21);
    ExcelToProtobuf::Guide held;
    held.set_id(21);
    held.set_group(1);
    held.set_stage(1);
    held.set_order(1);
    held.set_type(2);
    AddRow("Table_Guide", tables_test::Entry(held.id(), held));
    features::GuideInstance::Instance().Init();

    auto m = Fight();
    ASSERT_TRUE(m);
    EXPECT_TRUE(features::GuideInstance::Instance().GuideInArena());
    EXPECT_FALSE(m->noviceTeaching);
    Step(10);
    for (const auto& [id, troop] : m->troops) {
        EXPECT_TRUE(Crowd()->IsValid(troop->ControlCharacterMovement->cTroop->troopIndex)) << id;
    }
}

}  // namespace
