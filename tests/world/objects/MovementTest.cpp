// The own troop's move reports, joystick and server walks, fights, and the soldier-crowd link.
#include <cmath>
#include <numbers>

#include "platform/engine/Debug.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/PhysicsComponents.h"
#include "platform/engine/render/MeshRenderer.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tests/world/objects/ObjectsFixture.h"
#include "world/objects/WorldMapSeams.h"
#include "world/render/FogOfWar.h"
#include "world/scenery/MapRender.h"
#include "world/objects/CampJudgment.h"

namespace objectstest {
namespace {

using world::CharacterState::Dead;
using world::CharacterState::Defend;
using world::CharacterState::Fighting;

// Drives CharacterMovement frame by frame and judges it by what leaves it: move reports at the
// test server, published events, the transform, the animator state and the crowd slot. A press
// through DoMove arms reporting, the following frames send, and a release reports the stop itself.
// Server walks enter through SetMovePath and finish with one PathfindingBeOver event. Most tests
// run a frame before acting, so that the component has started.
class MovementTest : public ObjectsFixture {
protected:
    // Built anew from the server's record on each call, and cumulative: the sizes compared in the
    // tests count from the start of the test or from the last ClearSent.
    std::vector<std::shared_ptr<const msg::map::MoveByDirReq>> Reports() const {
        return server->SentOf<msg::map::MoveByDirReq>(msg::MsgCode::Msg_Map_MoveByDirReq);
    }
    // Frames with the stick held in one direction, as the module's joystick callback drives it.
    void Hold(const std::shared_ptr<CharacterMovement>& movement, const engine::Vector2& stick, int frames) {
        // Stick first, then the frame, so that each frame moves with a direction already given. At
        // 60 frames a second, 150 rounds are 2.5 seconds of walking.
        for (int i = 0; i < frames; ++i) {
            movement->MoveByJoystick(stick);
            Step();
        }
    }
};

TEST_F(MovementTest, PressReportsNextFrameThenOncePerSecondAndReleaseReportsStopAtOnce) {
    auto own = Own(1, Vector3(100, 10, 100));
    auto movement = own->ControlCharacterMovement;
    movement->moveSpeed = 6.0f;
    Step();  // Start
    Listen(core::JoystickMove);
    Listen(core::Joystick_Move_Stop);

    movement->DoMove(true, true);
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(core::JoystickMove)}));
    EXPECT_TRUE(Reports().empty());  // not from the press itself
    Hold(movement, {0, 1}, 1);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_FALSE(Reports()[0]->stop());

    // A straight course at constant speed never drifts from the prediction: one report a second.
    Hold(movement, {0, 1}, 150);  // 2.5 s
    // One report came from the first frame; 2.5 seconds hold two further full seconds, which makes
    // 1 + 2 = 3.
    EXPECT_EQ(Reports().size(), 3u);

    movement->DoMove(false, true);
    // No frame runs between the release and this check, so the stop has to be sent from inside
    // DoMove.
    ASSERT_EQ(Reports().size(), 4u);
    const auto& stop = *Reports().back();
    EXPECT_TRUE(stop.stop());
    const Vector3 at = movement->transform()->position();
    EXPECT_FLOAT_EQ(stop.x(), at.x);
    EXPECT_FLOAT_EQ(stop.z(), at.z);
    // 151 frames at 6 / 60 = 0.1 units each bring z from 100 to about 115.1, so 114 leaves a
    // margin of one unit.
    EXPECT_GT(at.z, 114.0f);  // it did walk north at 6 units a second
    EXPECT_FLOAT_EQ(own->pos.z, at.z);
    EXPECT_FALSE(movement->NeedSendMoveDP);
    StepSeconds(2.0f);
    EXPECT_EQ(Reports().size(), 4u);
    EXPECT_EQ(events.back(), std::to_string(core::Joystick_Move_Stop));
}

TEST_F(MovementTest, ReportTicksMoveTheSceneryFogAndMiniMapAlong) {
    world::MapRender render("NoScenery", nullptr, nullptr);
    auto env = engine::GameObject::Create("Environment");
    auto fog = env->AddComponent<world::FogOfWar>();
    std::vector<Vector3> miniMap;
    auto& seams = world::WorldMapSeams::Current();
    // The movement reaches the map's render, fog and HUD through these seams. Supplying them here
    // lets the test own the targets and read what a tick did to each.
    seams.worldMapIsCurrent = [] { return true; };
    seams.worldMapRender = [&render] { return &render; };
    seams.worldMapFog = [fog] { return fog.get(); };
    seams.hudMoveMap = [&miniMap](const Vector3& p) { miniMap.push_back(p); };

    auto own = Own(1, Vector3(100, 10, 200));
    auto movement = own->ControlCharacterMovement;
    Step();
    movement->DoMove(true, true);
    Hold(movement, {1, 0}, 90);
    movement->DoMove(false, true);
    // Drops the positions gathered while walking, so the last entry checked below must come from a
    // tick after the stop.
    miniMap.clear();
    StepSeconds(1.1f);  // standing: the next tick refreshes at a known place
    const Vector3 at = movement->transform()->position();
    EXPECT_GT(at.x, 108.0f);
    EXPECT_EQ(render.LastAreaId, (1 << 16) | 3);
    // A cell id packs the x cell into the upper 16 bits and the z cell into the lower ones. Grass
    // cells are 8 units wide, so z = 200 gives 200 / 8 = 25.
    EXPECT_EQ(render.LastGrassIndexId, (static_cast<std::int32_t>(at.x / 8) << 16) | 25);
    EXPECT_TRUE(fog->CheckNoInFog(at));
    // (Standing after a stop report drifts from its prediction, so the ticks keep coming.)
    ASSERT_FALSE(miniMap.empty());
    EXPECT_FLOAT_EQ(miniMap.back().x, at.x);
}

TEST_F(MovementTest, DriftFromThePredictionBringsTheNextReportForward) {
    auto own = Own(1, Vector3(100, 10, 100));
    auto movement = own->ControlCharacterMovement;
    movement->moveSpeed = 5.0f;
    Step();
    // Reporting with a heading while standing still (as against a wall): the prediction runs 5
    // units ahead, so the allowance (1 - t) x 5.3 falls below the drift once t > 0.3 / 5.3.
    movement->curDir = Vector3(1, 0, 0);
    // No stick is applied in this test, so the troop stays at x = 100 while the reported heading
    // and speed make the prediction move on.
    movement->DoMove(true, true);
    Step();
    ASSERT_EQ(Reports().size(), 1u);
    // The allowance is still 0.95 x 5.3 = 5.035, just above the drift of 5, so the report keeps
    // its normal time.
    Step(3);  // t = 0.05
    EXPECT_EQ(Reports().size(), 1u);
    // Now the allowance is 0.933 x 5.3 = 4.947 and the drift exceeds it. This frame only moves the
    // timer forward; the report goes out in the following one, hence two separate checks.
    Step();   // t = 0.067: the timer jumps to 1
    EXPECT_EQ(Reports().size(), 1u);
    Step();
    EXPECT_EQ(Reports().size(), 2u);
}

TEST_F(MovementTest, ReportDirIsTheUnsignedAngleToPlusX) {
    auto own = Own(1, Vector3(10, 10, 20));
    auto movement = own->ControlCharacterMovement;
    // Opposite signs of z give the same angle: (1, 0, 1) and (1, 0, -1) both yield a quarter of
    // pi. The zero heading must yield 0 and not a NaN from dividing by its length.
    const std::pair<Vector3, float> cases[] = {
        {{1, 0, 0}, 0.0f},
        {{0, 0, 1}, std::numbers::pi_v<float> / 2},
        {{0, 0, -1}, std::numbers::pi_v<float> / 2},
        {{-1, 0, 0}, std::numbers::pi_v<float>},
        {{1, 0, 1}, std::numbers::pi_v<float> / 4},
        {{1, 0, -1}, std::numbers::pi_v<float> / 4},
        {{0, 0, 0}, 0.0f},
    };
    for (const auto& [dir, expected] : cases) {
        // Clearing first lets every case expect exactly one report, and makes index 0 the report
        // of this case.
        server->ClearSent();
        movement->curDir = dir;
        movement->SendMovePB(false);
        ASSERT_EQ(Reports().size(), 1u);
        EXPECT_NEAR(Reports()[0]->dir(), expected, 1e-5f) << dir.x << "," << dir.z;
        EXPECT_FLOAT_EQ(Reports()[0]->x(), 10.0f);
        EXPECT_FLOAT_EQ(Reports()[0]->z(), 20.0f);
    }
}

TEST_F(MovementTest, ADeadOrMissingOwnTroopSendsNothingButItsPositionIsKept) {
    auto own = Own(1, Vector3(10, 10, 20));
    auto movement = own->ControlCharacterMovement;
    Step();
    own->nowPower = 0;
    // Wiped on purpose: the 10 found below can then only have been written back by SendMovePB,
    // which keeps the record's position current even when it sends nothing.
    own->pos = Vector3();
    movement->SendMovePB(true);
    EXPECT_TRUE(Reports().empty());
    EXPECT_FLOAT_EQ(own->pos.x, 10.0f);
    // Neither the press nor the stick moves it.
    movement->DoMove(true, true);
    EXPECT_FALSE(movement->NeedSendMoveDP);
    Hold(movement, {1, 0}, 10);
    EXPECT_FLOAT_EQ(movement->transform()->position().x, 10.0f);
    EXPECT_TRUE(Reports().empty());

    WorldObjects::SetOwn(nullptr);
    // With power restored the troop counts as living again, so the silence that follows is due to
    // the missing own troop alone.
    own->nowPower = 100;
    movement->SendMovePB(false);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MovementTest, BlockedStatesStopTheStickButOnlyDeadSilencesThePress) {
    auto own = Own(1, Vector3(10, 10, 20));
    auto movement = own->ControlCharacterMovement;
    Step();
    Listen(core::JoystickMove);
    // The state is assigned directly, so each round tests the block itself and not the way into
    // the state. A blocked press must not arm reporting, or later frames would send reports for a
    // troop that cannot walk.
    for (std::int32_t state : {world::CharacterState::Inlegion, Defend, world::CharacterState::InCity}) {
        movement->charState = state;
        movement->DoMove(true, true);
        EXPECT_FALSE(movement->NeedSendMoveDP) << state;
        Hold(movement, {1, 0}, 5);
        EXPECT_FLOAT_EQ(movement->transform()->position().x, 10.0f) << state;
    }
    // One event for each of the three presses. The press in the Dead state below must leave the
    // count at three.
    EXPECT_EQ(events.size(), 3u);  // announced all the same
    movement->charState = Dead;
    movement->DoMove(true, true);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(MovementTest, AServerPathWalksEveryPointAndEndsOnceAtTheLast) {
    auto troop = Troop(7, Vector3(5, 10, 5), true);
    auto movement = troop->ControlCharacterMovement;
    movement->moveSpeed = 10.0f;
    Step();
    // The first call is what subscribes, so it has to come before the walk; an ending published
    // earlier would go unrecorded.
    PathEnds();
    // The handler puts the current position first.
    movement->SetMovePath(std::vector<Vector3>{{5, 10, 5}, {10, 10, 20}, {30, 10, 40}});
    EXPECT_TRUE(movement->doMoveByAI);
    EXPECT_EQ(movement->animator->currentState(), "move");
    // The legs measure about 15.8 and 28.3 units, so the walk takes some 4.4 seconds. After 3
    // seconds the troop is on the second leg, and at 4.6 it has just arrived.
    StepSeconds(3.0f);  // 44 units at 10 a second
    EXPECT_TRUE(PathEnds().empty());
    StepSeconds(1.6f);
    EXPECT_EQ(PathEnds(), (std::vector<std::int64_t>{7}));
    const Vector3 at = movement->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.z, 40.0f);
    EXPECT_FLOAT_EQ(at.y, 10.0f);  // the ground height where no terrain is loaded
    EXPECT_FALSE(movement->doMoveByAI);
    // A finished walk resets the optional itself, unlike death, which leaves an empty list in it.
    EXPECT_FALSE(movement->pathPoints.has_value());
    EXPECT_EQ(movement->animator->currentState(), "idle");
    // Another second of standing at the last point must not publish the ending again.
    StepSeconds(1.0f);
    EXPECT_EQ(PathEnds().size(), 1u);
}

TEST_F(MovementTest, AnEmptyPathOnlyDropsTheRemainingNodes) {
    auto troop = Troop(7, Vector3(0, 10, 0));
    auto movement = troop->ControlCharacterMovement;
    movement->moveSpeed = 10.0f;
    Step();
    PathEnds();
    movement->SetMovePath(std::vector<Vector3>{{10, 10, 0}, {10, 10, 50}});
    // The first call has already set (10, 10, 0) as the current target, so only (10, 10, 50) is
    // left to drop. The walk therefore ends at z = 0, and still with its one event.
    movement->SetMovePath(std::nullopt);
    StepSeconds(3.0f);
    const Vector3 at = movement->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 10.0f);  // the walk under way still reaches its target
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    EXPECT_EQ(PathEnds().size(), 1u);
}

TEST_F(MovementTest, TheStickCancelsAWalkAndEndsItAtOnce) {
    auto own = Own(1, Vector3(0, 10, 0));
    auto movement = own->ControlCharacterMovement;
    movement->moveSpeed = 5.0f;
    Step();
    PathEnds();
    movement->SetMovePath(std::vector<Vector3>{{0, 10, 0}, {50, 10, 0}});
    Step(10);
    movement->MoveByJoystick({0, 1});
    // Checked without a frame in between: the ending is published from within MoveByJoystick, so
    // listeners hear of it before the troop's next step.
    EXPECT_EQ(PathEnds(), (std::vector<std::int64_t>{1}));
    EXPECT_FALSE(movement->doMoveByAI);
    const float x = movement->transform()->position().x;
    Hold(movement, {0, 1}, 30);
    EXPECT_FLOAT_EQ(movement->transform()->position().x, x);
    // 30 frames at 5 units a second cover 2.5 units along z, while x stays where the cancelled
    // walk had brought it.
    EXPECT_GT(movement->transform()->position().z, 2.0f);
    EXPECT_EQ(PathEnds().size(), 1u);
}

TEST_F(MovementTest, ATroopTakenOffTheMapWhenItsWalkIsCancelledStopsThere) {
    auto own = Own(1, Vector3(0, 30, 0));  // in the air: its controller is not grounded
    auto movement = own->ControlCharacterMovement;
    movement->gameObject()->AddComponent<engine::CharacterController>();
    Step();
    movement->SetMovePath(std::vector<Vector3>{{0, 10, 0}, {50, 10, 0}});
    // This listener runs inside MoveByJoystick, which publishes the ending of the walk it cancels.
    // The object is destroyed before that call returns, so the method must check that it is still
    // there before it uses the controller or transform again.
    core::EventManager::Instance().Subscribe(
        core::PathfindingBeOver, core::MyEventAction<std::int64_t>::FromClosure(
                                     [&](std::int64_t) { engine::EngineObject::Destroy(movement->gameObject()); }, this));
    movement->MoveByJoystick({0, 1});
    EXPECT_FALSE(own->gameObject->IsAlive());
    // One more frame, to show that the loop gets past the destroyed movement as well.
    Step();
}

TEST_F(MovementTest, FightKeepsDefendAndLeavesTheDeadWhereTheyAre) {
    auto troop = Troop(7, Vector3(0, 10, 0), true);
    auto movement = troop->ControlCharacterMovement;
    Step();
    // Read from the animator's child object, since it is the model that turns to face the
    // opponent.
    auto modelForward = [&] { return movement->animator->transform()->forward(); };

    movement->charState = Defend;
    movement->DoFight(true, Vector3(10, 10, 0));
    // Defend outlasts the start of a fight: animation and facing change, but the state is not
    // overwritten by Fighting, as it is from Normal below.
    EXPECT_EQ(movement->charState, Defend);
    EXPECT_EQ(movement->animator->currentState(), "fight");
    EXPECT_NEAR(modelForward().x, 1.0f, 1e-5f);

    movement->charState = world::CharacterState::Normal;
    movement->DoFight(true, Vector3(0, 10, -10));
    EXPECT_EQ(movement->charState, Fighting);
    movement->DoFight(false, Vector3(0, 10, -10));
    EXPECT_EQ(movement->charState, world::CharacterState::Normal);
    EXPECT_EQ(movement->animator->currentState(), "idle");

    // Dead: only the remaining path nodes go.
    movement->SetMovePath(std::vector<Vector3>{{0, 10, 0}, {0, 10, 5}, {0, 10, 9}});
    movement->DoDead();
    EXPECT_EQ(movement->animator->currentState(), "dead");
    const Vector3 facing = modelForward();
    movement->DoFight(true, Vector3(-10, 10, 0));
    EXPECT_EQ(movement->charState, Dead);
    EXPECT_EQ(movement->animator->currentState(), "dead");
    EXPECT_NEAR(modelForward().x, facing.x, 1e-5f);
    // The optional still holds a value here, only with no nodes in it, so dereferencing it is
    // valid.
    EXPECT_TRUE(movement->pathPoints->empty());
    // Nor does a dead troop start a new walk; rebirth (as the troop store asks it) frees it.
    movement->MoveByAI({Vector3(50, 10, 50), Vector3()});
    EXPECT_NE(movement->moveDestPosition.pos.x, 50.0f);
    // Called through the base class, so the rebirth has to reach the movement by virtual dispatch,
    // as it does for a caller that knows only WorldTroop.
    std::shared_ptr<app::WorldTroop> asTheStoreSeesIt = troop;
    asTheStoreSeesIt->ReBirth();
    EXPECT_EQ(movement->charState, world::CharacterState::Normal);
    EXPECT_EQ(movement->animator->currentState(), "idle");
}

TEST_F(MovementTest, RingsAreColouredWhiteWhateverTheCamp) {
    auto ring = engine::GameObject::Create("ring");
    auto renderer = ring->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(nullptr));
    renderer->material()->SetColor("_Color", engine::Color(1, 0, 0, 0.5f));
    auto camp = ring->AddComponent<world::CampJudgment>();
    for (std::int32_t type : {1, 2, 3}) {
        // Painted red and half transparent again in each round, so a type that did no painting
        // would fail instead of passing on the previous round's white. Red is 1 beforehand, which
        // is why green and alpha are the channels compared.
        renderer->material()->SetColor("_Color", engine::Color(1, 0, 0, 0.5f));
        camp->JudgmentColor(type);
        const engine::Color c = renderer->material()->GetColor("_Color");
        EXPECT_EQ(c.g, 1.0f);
        EXPECT_EQ(c.a, 1.0f);
    }
}

TEST_F(MovementTest, AWallStopsTheOwnTroopsController) {
    auto floor = engine::GameObject::Create("floor");
    floor->transform()->SetPosition(Vector3(0, 9.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize(Vector3(200, 1, 200));
    auto wall = engine::GameObject::Create("wall");
    // A box 1 wide centred on 5.5 has its near face at x = 5. Unhindered, 120 frames at 6 units a
    // second would lead to x = 12; the controller's own width keeps its centre short of the face.
    wall->transform()->SetPosition(Vector3(5.5f, 15, 0));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 10, 100));
    auto own = Own(1, Vector3(0, 10, 0));
    auto movement = own->ControlCharacterMovement;
    // Added before the first frame, so that the movement finds it when it starts; the assertion
    // after the step confirms this.
    auto controller = movement->gameObject()->AddComponent<engine::CharacterController>();
    controller->SetCenter(Vector3(0, 1, 0));
    movement->moveSpeed = 6.0f;
    Step();
    ASSERT_EQ(movement->characterController, controller);
    movement->DoMove(true, true);
    Hold(movement, {1, 0}, 120);
    const Vector3 at = movement->transform()->position();
    EXPECT_LT(at.x, 4.5f);
    EXPECT_GT(at.x, 4.0f);
    // Its reports give the place where it stands, not where it steers to.
    movement->DoMove(false, true);
    EXPECT_FLOAT_EQ(Reports().back()->x(), at.x);
}

TEST_F(MovementTest, TheCrowdFollowsTheTroopAndAFullCrowdLeavesNoLink) {
    auto& crowd = Crowd();
    auto own = Own(1, Vector3(20, 10, 30));
    auto movement = own->ControlCharacterMovement;
    const Vector3 facing = movement->CreateCTroop({"a", "b", "c", "d", "e"});
    EXPECT_FLOAT_EQ(facing.z, 1.0f);  // forward on the world map
    ASSERT_TRUE(movement->cTroop->Linked());
    // Kept for two uses: reading this troop's position in the crowd, and serving later as a valid
    // opponent for the troop without a slot.
    const std::int32_t slot = movement->cTroop->troopIndex;
    Step();

    movement->DoMove(true, true);
    EXPECT_EQ(movement->cTroop->status, 4);
    movement->DoMove(false, true);
    EXPECT_EQ(movement->cTroop->status, 2);
    movement->SetPosition(Vector3(40, 0, 50));
    EXPECT_FLOAT_EQ(crowd.troops()[static_cast<std::size_t>(slot)].pos.x, 40.0f);
    // The height passed in was 0. SetPosition takes x and z from its argument and puts the troop
    // on the ground, at 10 where no terrain is loaded.
    EXPECT_FLOAT_EQ(movement->transform()->position().y, 10.0f);

    // No free slot: the manager answers -1, and no crowd call reaches it with that index.
    while (crowd.FreeSlotCount() > 0) crowd.AddTroop(Vector3(), Vector3(0, 0, 1), 1);
    auto other = Troop(2, Vector3(0, 10, 0))->ControlCharacterMovement;
    other->CreateCTroop({"a", "b", "c", "d", "e"});
    EXPECT_EQ(other->cTroop->troopIndex, -1);
    int logLines = 0;
    // Counts engine log lines during the calls below, so that a crowd call complaining about index
    // -1 would show up even if it returned normally.
    engine::Debug::SetListener([&](const engine::LogEntry&) { ++logLines; });
    other->Temporary_ModifyCTroopSoldier(0, "a", 1);
    other->PlayTroopAnimation(::crowd::AnimNameArray::Run, 4);
    other->MoveCTroop(Vector3(1, 10, 1), Vector3(1, 0, 0));
    other->SetPosition(Vector3(3, 0, 3));
    other->ShowOrHide(false);
    other->DoAttack(slot);
    EXPECT_FALSE(other->DoDamage(slot, 0));
    EXPECT_FALSE(other->DoDamageByPoison(1));
    // The listener refers to a local counter, so it has to be removed before the test returns.
    engine::Debug::SetListener(nullptr);
    EXPECT_EQ(logLines, 0);
    // PlayTroopAnimation was handed 4, yet the status keeps its earlier value, because an unlinked
    // troop ignores the request.
    EXPECT_EQ(other->cTroop->status, 2);  // untouched
}

}  // namespace
}  // namespace objectstest
