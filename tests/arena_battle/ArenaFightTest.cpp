/*
 * Checks a duel from its set-up to its start: the zone and its smoke rings, the camera height, the
 * joystick, the walls and the clearing of troops. The fixture adds its constants, the smoke
 * template and a joystick to the base arena, all before Enter() builds the duel. Tests then take
 * the module, expect status 1 for a duel that is set up but not started, and call its methods
 * directly, stepping frames where a component needs time to start.
 */
#include "arena/battle/MapSmoke.h"
#include "platform/engine/Debug.h"
#include "platform/engine/input/Joystick.h"
#include "platform/engine/tween/TweenEngine.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/arena_battle/ArenaFixture.h"
#include "world/objects/CharacterMovement.h"

namespace {

using arena::battle::ArenaModule;
using arena::battle::MapSmoke;
using engine::Vector3;

class ArenaFightTest : public arenatest::ArenaFixture {
protected:
    void SetUp() override {
        arenatest::ArenaFixture::SetUp();
        // Row 119 gives the zone's full size and row 121 the amount it shrinks by; the first test
        // reads them back as 100 and 2.
        AddConst(119, "zone", 100);
        AddConst(121, "shrink", 2);
        // A smoke ring of five pieces and the joystick of the in-battle screen.
        AddTemplate("MapSmoke0", R"({"name": "MapSmoke0", "components": [{"type": "MapSmoke"}], "children": [
            {"name": "p0"}, {"name": "p1"}, {"name": "p2"}, {"name": "p3"}, {"name": "p4"}]})");
        // The base set-up called this before MapSmoke0 was added, so it is called again to take in
        // the template.
        UsePack();
        auto stick = engine::GameObject::Create("Joystick");
        stick->transform()->SetParent(hud->transform(), false);
        joystick = stick->AddComponent<engine::Joystick>();
    }
    // The player's soldiers: `count` of the Soldier row of that type with power 41.
    void PlayerSoldiers(std::int32_t soldierType, std::int32_t count) {
        // Gives each type its own id, such as 103 for type 3. The troop store uses the same id as
        // its key, so a second call for one type replaces the stack instead of adding to it.
        const std::int32_t id = 100 + soldierType;
        ExcelToProtobuf::Soldier row;
        row.set_id(id);
        row.set_type(soldierType);
        row.set_power(41);
        AddRow("Table_Soldier", tables_test::Entry(id, row));
        auto stack = std::make_shared<msg::structs::SoldierInfo>();
        stack->set_soldiercfgid(id);
        stack->set_count(count);
        features::heroes::TroopInstance::Instance().DicTroopSoldier[id] = stack;
    }
    std::shared_ptr<engine::Joystick> joystick;
};

TEST_F(ArenaFightTest, FightInitSetsTheZoneAndItsRings) {
    {
        // Lives only for this block, so it covers the log lines written while entering.
        engine::LogCapture log;
        Enter();
        // Sized before their first frame, the rings take their pieces then.
        EXPECT_FALSE(log.Contains("MapSmoke:"));
    }
    auto m = Module();
    ASSERT_TRUE(m && m->mapStatus == 1);
    EXPECT_FLOAT_EQ(m->ZoneRange_MaxSize, 100);
    EXPECT_FLOAT_EQ(m->ZoneRange_NowSize, 100);
    EXPECT_FLOAT_EQ(m->ZoneRange_MoveToSize, 100);
    EXPECT_FLOAT_EQ(m->ZoneRange_SubSize, 2);
    EXPECT_FLOAT_EQ(m->Skill_NowCDTime, 10);
    ASSERT_TRUE(m->ZoneRange_Tran1 && m->ZoneRange_Tran2);
    EXPECT_EQ(m->ZoneRange_Tran2->localPosition(), Vector3(128, 20, 123));
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    // Both rings at progress 1 once started: piece 0 at the full size.
    for (const auto& ring : {m->ZoneRange_Tran1, m->ZoneRange_Tran2})
        EXPECT_EQ(ring->GetChild(0)->localScale(), Vector3(MapSmoke::kMaxSize, MapSmoke::kMaxSize, 1));
    EXPECT_FALSE(joystick->enabled());  // off until the fight starts
}

TEST_F(ArenaFightTest, SmokeRingPiecesAtHalfSize) {
    Enter();
    auto ring = Module()->ZoneRange_Tran1;
    ASSERT_TRUE(ring);
    // Lets the ring start and take its pieces before it is resized.
    engine::FrameLoop::Instance().StepFrames(2);
    ring->gameObject()->GetComponent<MapSmoke>()->SetSize(0.5f);
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    // The pieces close up without gaps, taking each as one unit wide before scaling. The side
    // pieces sit at 114.24 / 2 + 228.48 / 2 = 171.36, touching the middle one, and the long pieces
    // span all three: 114.24 + 2 * 228.48 = 571.2.
    const struct {
        Vector3 scale, position;
    } expected[] = {
        {{114.24f, 114.24f, 1}, {0, 0, 0}},
        {{228.48f, 114.24f, 1}, {-171.36f, 0, 0}},
        {{228.48f, 114.24f, 1}, {171.36f, 0, 0}},
        {{571.2f, 228.48f, 1}, {0, 0, 171.36f}},
        {{571.2f, 228.48f, 1}, {0, 0, -171.36f}},
    };
    for (int i = 0; i < 5; ++i) {
        const auto piece = ring->GetChild(i);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(piece->localScale()[axis], expected[i].scale[axis], 1e-3f) << i;
            EXPECT_NEAR(piece->localPosition()[axis], expected[i].position[axis], 1e-3f) << i;
        }
    }
}

TEST_F(ArenaFightTest, CameraHeightFollowsTheSoldierCount) {
    // The stacks go in before Enter(), because the camera value is read straight after set-up with
    // no further call.
    PlayerSoldiers(3, 12);  // Soldier type 3: cavalry, 492 power: 12 of level 2
    PlayerSoldiers(2, 4);   // archers, 164 power: 4 of level 2
    Enter();
    auto m = Module();
    ASSERT_TRUE(m && m->mapStatus == 1);
    EXPECT_NEAR(m->cameraArmLenEndValue, 17.0f / 65.0f, 1e-6f);
}

TEST_F(ArenaFightTest, FightStartAndTheJoystick) {
    Enter();
    auto m = Module();
    ASSERT_TRUE(m && m->mapStatus == 1);
    // Moves the duel from status 1 to 2, starts the clock at 240 and turns the joystick on.
    m->FightStart();
    EXPECT_EQ(m->gameState, arena::battle::GameState::Fight);
    EXPECT_EQ(m->mapStatus, 2);
    EXPECT_FLOAT_EQ(m->GameLessTime, 240);
    EXPECT_FALSE(m->noviceTeaching);
    EXPECT_TRUE(joystick->enabled());

    engine::FrameLoop::Instance().StepFrames(1);
    const auto movement = m->troops[0]->ControlCharacterMovement;
    const Vector3 before = movement->Position();
    // A stick at rest must leave the troop exactly where it is.
    m->JoystickExecuted(engine::Vector2(0, 0));
    EXPECT_EQ(movement->Position(), before);
    m->JoystickExecuted(engine::Vector2(1, 0));
    // No frame passes between the call and this check, so the troop has to move within
    // JoystickExecuted itself.
    EXPECT_GT(movement->Position().x, before.x);

    Listen(core::JoystickMove);
    Listen(core::Joystick_Move_Stop);
    // Set by hand to show that taking the stick ends the following of a target.
    m->troops[0]->areanStatus |= arena::battle::ArenaStatus::Following;
    m->JoystickGestureCallback(engine::GestureState::Began);
    EXPECT_EQ(m->troops[0]->areanStatus & arena::battle::ArenaStatus::Following, 0);
    m->JoystickGestureCallback(engine::GestureState::Executing);
    m->JoystickGestureCallback(engine::GestureState::Ended);
    // Three gesture calls give four events, and comparing the whole list fixes their order as well
    // as their number.
    EXPECT_EQ(events, (std::vector<std::string>{"31032", "31032", "31022", "31022"}));
}

TEST_F(ArenaFightTest, WallsOfOneKeyAndClearingTroops) {
    Enter();
    auto m = Module();
    ASSERT_TRUE(m);
    // The key drops the fractions of x and z and leaves out the height: (10.7, 20.2) gives 10 *
    // 65536 + 20 = 655380.
    EXPECT_EQ(ArenaModule::WallKey(Vector3(10.7f, 0, 20.2f)), (10 << 16) | 20);
    EXPECT_TRUE(m->CreateWallCollider(Vector3(10.7f, 0, 20.2f), Vector3(1, 1, 1)));
    // Shares cell (10, 20) with the first wall despite its other height, so it is refused and the
    // first wall keeps its scale of 1.
    EXPECT_FALSE(m->CreateWallCollider(Vector3(10.2f, 5, 20.9f), Vector3(2, 2, 2)));
    ASSERT_EQ(m->airWalls.size(), 1u);
    EXPECT_EQ(m->airWalls.begin()->second->transform()->localScale(), Vector3(1, 1, 1));

    m->ClearAllTroop();
    EXPECT_TRUE(m->troops.empty());
    m->CalcCameraHeight();  // no troop 0 any more: nothing
    m->JoystickGestureCallback(engine::GestureState::Began);
    app::MapManager::Instance().TravelToScene("TheWorld", false);  // the exit finds nothing left
    // The test's own pointer keeps the module alive after the scene is left, so its status can
    // still be read.
    EXPECT_EQ(m->mapStatus, 0);
}

}  // namespace
