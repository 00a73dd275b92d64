// The context target: scoring, the reach of each kind, the search distance, hidden troops and
// candidates that have left the map.
#include <array>

#include "app/tables/TableManager.h"
#include "tests/world/objects/ObjectsFixture.h"

namespace objectstest {
namespace {

constexpr const char* kNone = "0/0/0";

class ContextTargetTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        own = Own(1, Vector3(100, 10, 100));
        movement = own->ControlCharacterMovement;
        Targets();
        Step();
    }
    // Long enough for the staggered scan to look at every id.
    void Scan() { StepSeconds(1.1f); }
    static void Place(const std::shared_ptr<app::WorldObject>& object, const Vector3& at) {
        object->gameObject->transform()->SetPosition(at);
    }
    static bool Candidate(std::int64_t id) { return app::GameInstance::Instance().collideCheckList.contains(id); }

    std::shared_ptr<world::PlayerTroopData> own;
    std::shared_ptr<CharacterMovement> movement;
};

TEST_F(ContextTargetTest, TheReachComesFromTheConstTable) {
    AddConst(33, "collect", 2.5f);
    AddConst(35, "search", 30.0f);
    AddConst(38, "moveable", 1.5f);
    // Row 39 missing: the city radius counts as 0.
    world::MapDistances d;
    d.FillFromConst(app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Const>());
    EXPECT_FLOAT_EQ(d.player_collect_distance, 2.5f);
    EXPECT_FLOAT_EQ(d.player_search_distance, 30.0f);
    EXPECT_FLOAT_EQ(d.cMoveableTargetRadius, 1.5f);
    EXPECT_FLOAT_EQ(d.cCityTargetRadius, 0.0f);
    EXPECT_EQ(d.player_collect_distances, (std::array<float, 3>{4.0f, 2.5f, 4.5f}));
}

TEST_F(ContextTargetTest, TheBestScoreWinsAndTheFirstOfEqualScoresStays) {
    // Same distance, same kind: the one enumerated first stays.
    Monster(21, Vector3(103, 10, 100));
    Monster(11, Vector3(100, 10, 103));
    Scan();
    EXPECT_EQ(movement->collideHitID, 21);
    EXPECT_EQ(targets, (std::vector<std::string>{kNone, "3/21/0"}));
    EXPECT_NE(movement->charState & world::CharacterState::Colliding, 0);

    // Priority counts besides distance: a troop (10) beats a nearer monster (30) only when the
    // distance gap is below 0.2 at weight 100.
    Troop(31, Vector3(102.95f, 10, 100));
    Scan();
    EXPECT_EQ(movement->collideHitID, 31);
    EXPECT_EQ(targets.back(), "1/31/0");
    EXPECT_EQ(targets[targets.size() - 2], kNone);

    // A kind without a priority row counts 0 instead of stopping the check.
    app::GameBoot::targetPriorityDic->erase(3);
    Scan();
    EXPECT_EQ(movement->collideHitID, 21);
}

TEST_F(ContextTargetTest, EachKindHasItsReachAndTheExactLimitHolds) {
    struct Case {
        const char* what;
        float distance;
        bool taken;
    };
    // Reach: movable 4, a static monster of type 1 or a small city 7, a larger city 9.
    auto run = [&](const std::shared_ptr<app::WorldObject>& object, const Case& c, bool city) {
        const Vector3 at(100 + c.distance, 10, 100);
        if (city) {
            world::MapSide(object)->pos = at;
        } else {
            Place(object, at);
        }
        Scan();
        EXPECT_EQ(movement->collideHitID == object->id, c.taken) << c.what << " at " << c.distance;
        // Held while within reach, released beyond it.
        if (!c.taken) return;
        Step(5);
        EXPECT_EQ(movement->collideHitID, object->id) << c.what;
    };
    auto typeOne = Monster(13, Vector3(200, 10, 200), 1);
    for (const Case& c : {Case{"monster 1", 7.5f, false}, Case{"monster 1", 7.0f, true}}) run(typeOne, c, false);
    Place(typeOne, Vector3(107.5f, 10, 100));
    Step();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_EQ(targets.back(), kNone);
    WorldObjects::RemoveNow(13);
    Step();

    auto walker = Monster(23, Vector3(200, 10, 200), 2);
    for (const Case& c : {Case{"monster 2", 4.5f, false}, Case{"monster 2", 4.0f, true}}) run(walker, c, false);
    WorldObjects::RemoveNow(23);
    Step();

    auto small = City(33, Vector3(200, 10, 200), 1);
    for (const Case& c : {Case{"city 1", 7.5f, false}, Case{"city 1", 7.0f, true}}) run(small, c, true);
    WorldObjects::RemoveNow(33);
    Step();
    auto large = City(43, Vector3(200, 10, 200), 3);
    for (const Case& c : {Case{"city 3", 9.5f, false}, Case{"city 3", 9.0f, true}}) run(large, c, true);
}

TEST_F(ContextTargetTest, TheSearchDistanceAddsBelowItAndDropsBeyondIt) {
    auto monster = Monster(17, Vector3(120, 10, 100));  // exactly 20 away
    Scan();
    EXPECT_FALSE(Candidate(17));
    Place(monster, Vector3(115, 10, 100));
    Scan();
    EXPECT_TRUE(Candidate(17));
    Place(monster, Vector3(120, 10, 100));
    Scan();
    EXPECT_TRUE(Candidate(17));  // once a candidate, 20 is not beyond
    Place(monster, Vector3(120.5f, 10, 100));
    Step();
    EXPECT_FALSE(Candidate(17));
}

TEST_F(ContextTargetTest, AHiddenTroopIsNotChosenButAChosenOneStaysUntilOutOfReach) {
    auto troop = Troop(19, Vector3(102, 10, 100));
    troop->isShowing = false;
    Scan();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_FALSE(Candidate(19));

    troop->isShowing = true;
    Scan();
    ASSERT_EQ(movement->collideHitID, 19);
    troop->isShowing = false;
    Scan();
    EXPECT_EQ(movement->collideHitID, 19);
    Place(troop, Vector3(104.5f, 10, 100));
    Step();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_EQ(targets.back(), kNone);
}

TEST_F(ContextTargetTest, IdsThatLeftTheMapLeaveTheCandidatesAndATargetIsReleased) {
    Monster(15, Vector3(102, 10, 100));
    Monster(25, Vector3(110, 10, 100));
    Scan();
    ASSERT_EQ(movement->collideHitID, 15);
    ASSERT_TRUE(Candidate(25));
    // Removed by a server notice, not by the destroy queue.
    WorldObjects::RemoveNow(15);
    WorldObjects::RemoveNow(25);
    Step();
    EXPECT_FALSE(Candidate(15));
    EXPECT_FALSE(Candidate(25));
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_EQ(targets.back(), kNone);

    // A target whose scene object has gone while its record stays is out of reach.
    auto lost = Monster(55, Vector3(102, 10, 100));
    Scan();
    ASSERT_EQ(movement->collideHitID, 55);
    engine::EngineObject::Destroy(lost->gameObject);
    Step();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_EQ(targets.back(), kNone);

    // A record of another class under a troop's type is never a target.
    auto foreign = std::make_shared<app::WorldTroop>();
    foreign->id = 45;
    foreign->type = msg::enums::playerTroop;
    foreign->gameObject = engine::GameObject::Create("foreign");
    foreign->gameObject->transform()->SetPosition(Vector3(101, 10, 100));
    WorldObjects::Add(foreign);
    app::GameInstance::Instance().collideCheckList.insert(45);
    Scan();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_FALSE(Candidate(45));

    // The destroy queue takes its ids out at once.
    Monster(35, Vector3(110, 10, 100));
    Scan();
    ASSERT_TRUE(Candidate(35));
    WorldObjects::DestroyQueued(35);
    EXPECT_FALSE(Candidate(35));
}

TEST_F(ContextTargetTest, TheScanSeesObjectsAddedMovedRemovedAndReparentedBetweenFrames) {
    auto far = Monster(13, Vector3(160, 10, 100));
    Scan();
    ASSERT_FALSE(Candidate(13));

    // Added after the scan has read the map, one with a negative id among them.
    Monster(23, Vector3(110, 10, 100));
    Monster(-33, Vector3(112, 10, 100));
    // Moved into the search distance without any change of the registry.
    Place(far, Vector3(108, 10, 100));
    Scan();
    EXPECT_TRUE(Candidate(13));
    EXPECT_TRUE(Candidate(23));
    EXPECT_TRUE(Candidate(-33));

    // Taken out of the dictionary directly: never found again, and its record is not kept alive.
    std::weak_ptr<app::WorldObject> gone = WorldObjects::Get(23);
    app::GameInstance::Instance().allWorldObjDics.erase(23);
    Scan();
    EXPECT_FALSE(Candidate(23));
    EXPECT_TRUE(gone.expired());

    // Measured where its parent puts it, and again after it changes parent.
    auto parent = engine::GameObject::Create("near");
    parent->transform()->SetPosition(Vector3(100, 10, 100));
    auto child = Monster(43, Vector3(0, 0, 0));
    child->gameObject->transform()->SetParent(parent->transform(), false);
    child->gameObject->transform()->SetLocalPosition(Vector3(2, 0, 0));
    Scan();
    EXPECT_EQ(movement->collideHitID, 43);
    auto away = engine::GameObject::Create("away");
    away->transform()->SetPosition(Vector3(300, 10, 100));
    child->gameObject->transform()->SetParent(away->transform(), false);
    Step();
    EXPECT_EQ(movement->collideHitID, 0);
    Scan();
    EXPECT_FALSE(Candidate(43));
}

TEST_F(ContextTargetTest, ApproachWalksToTheTargetAndMonstersPauseWhileTouched) {
    auto monster = Monster(15, Vector3(103, 10, 100), 2);
    auto monsterMovement = MovingObject("walker", Vector3(103, 10, 100));
    monsterMovement->cType = world::CharacterType::Monster;
    Scan();
    ASSERT_EQ(movement->collideHitID, 15);
    movement->DoApproachingTarget();
    EXPECT_TRUE(movement->doMoveByAI);
    EXPECT_FLOAT_EQ(movement->moveDestPosition.pos.x, 103.0f);

    monsterMovement->DoMonsterPause(true);
    EXPECT_EQ(monsterMovement->charState, world::CharacterState::Colliding);
    monsterMovement->DoMonsterPause(false);
    EXPECT_EQ(monsterMovement->charState, world::CharacterState::Normal);
    monsterMovement->charState = world::CharacterState::Fighting;
    monsterMovement->DoMonsterPause(true);
    EXPECT_EQ(monsterMovement->charState, world::CharacterState::Fighting);
    movement->DoMonsterPause(true);  // not a monster
    EXPECT_EQ(movement->charState & ~world::CharacterState::Colliding, 0);

    // Gone from the map: no walk.
    movement->doMoveByAI = false;
    WorldObjects::RemoveNow(15);
    movement->DoApproachingTarget();
    EXPECT_FALSE(movement->doMoveByAI);
    movement->CleanColliding();
    EXPECT_EQ(movement->collideHitID, 0);
    EXPECT_EQ(movement->charState & world::CharacterState::Colliding, 0);
}

}  // namespace
}  // namespace objectstest
