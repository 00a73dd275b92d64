/*
 * Covers soldiers outside the fighting troops and how they get into them. Loose soldiers live in
 * the rows of two holding troops, slots 0 and 1, and are created, touched and then handed to a
 * troop, which reuses a dead body, appends to the row or, when it is full, takes no new body.
 * Other tests follow fallen bodies into tombstones and the list of starred soldiers. The last two
 * drive the boot hooks and switch between world and arena, where state must not carry over. Time
 * comes from the fixture's `now`, which a test sets before the call that reads it.
 */
#include <tuple>

#include "app/boot/GameBoot.h"
#include "tests/crowd/CrowdFixture.h"

namespace crowdtest {
namespace {

using engine::Vector3;

class LooseTest : public CrowdTest {
protected:
    // Prepares the holding rows for cavalry and infantry, which CreateASoldier needs. Each type
    // gets its own batch name, "Loose_1" and "Loose_2", so the two do not share a batch.
    TroopManager& Arena() {
        auto& m = Make(ModuleType::Arena);
        for (int type : {ST::Cavalry, ST::Infantry}) {
            m.InitRandomSoldier(type, "Loose_" + std::to_string(type), material, nullptr, nullptr, 2, meshes, textures,
                                clips);
        }
        return m;
    }
};

TEST_F(LooseTest, HoldingRowsFillUp) {
    auto& m = Arena();
    EXPECT_TRUE(m.IsValid(0));
    EXPECT_TRUE(m.IsValid(1));
    // Two holding troops with 16 bodies in a row give 32 places per type. The 33rd cavalry soldier
    // is refused with -1, while the infantry row is still free.
    for (int i = 0; i < 32; ++i) {
        const int id = m.CreateASoldier(ST::Cavalry, {1, 0, 1}, 0);
        ASSERT_GE(id, 0);
        EXPECT_EQ(m.Body(id)->status, BS::Stand);
        EXPECT_EQ(m.soldiers().at(id).status, 1);
    }
    EXPECT_EQ(m.CreateASoldier(ST::Cavalry, {}, 0), -1);
    EXPECT_GE(m.CreateASoldier(ST::Infantry, {}, 0), 0);
    EXPECT_EQ(m.soldiers().size(), 33u);
}

TEST_F(LooseTest, TouchStates) {
    auto& m = Arena();
    const int id = m.CreateASoldier(ST::Cavalry, {}, 0);
    // Each entry is the touch count, then the expected status and touch time. The cases run on one
    // soldier in turn, so the last one also shows that the time 4.5 stored by the second is
    // cleared again.
    const std::pair<int, std::pair<int, float>> cases[] = {{0, {1, 0}}, {1, {0, 4.5f}}, {3, {2, 0}}};
    for (const auto& [count, want] : cases) {
        m.TouchSoldier(id, 4.5f, count);
        EXPECT_EQ(m.soldiers().at(id).status, want.first) << count;
        EXPECT_EQ(m.soldiers().at(id).touchTime, want.second) << count;
    }
    m.TouchSoldier(id + 1, 4.5f, 1);  // not a loose soldier: ignored
    EXPECT_EQ(m.soldiers().count(id + 1), 0u);
}

TEST_F(LooseTest, ReceiveSoldier) {
    auto& m = Arena();
    const int slot = ArenaTroop({}, {0, 0, 1}, {16, 0, 0, 0});
    m.PlayAnimation(slot, AN::Run, BS::Moving);
    // With the row full, a dead body is the one place where a new soldier can go.
    for (int k = 0; k < 16; ++k) BodyOf(slot, 1, k).status = BS::Death;
    int id = m.CreateASoldier(ST::Cavalry, {9, 0, 9}, 1);
    m.ReceiveSoldier(id, slot, ST::Cavalry, 77, 0.3f);
    // Status and animation come from the receiving troop, while star level and position come from
    // the loose soldier, so it joins the troop's movement from where it stood.
    EXPECT_EQ(BodyOf(slot, 1, 0).status, BS::Moving);
    EXPECT_EQ(BodyOf(slot, 1, 0).animName, AN::Run);
    EXPECT_EQ(BodyOf(slot, 1, 0).power, 77);
    EXPECT_EQ(BodyOf(slot, 1, 0).starLevel, 1);
    EXPECT_EQ(BodyOf(slot, 1, 0).pos.x, 9.0f);
    // The loose body is released and its entry dropped, so the same soldier is not drawn or
    // counted twice.
    EXPECT_EQ(m.Body(id)->status, BS::NoUsed);
    EXPECT_TRUE(m.soldiers().empty());
    // Full row, none dead, no power left: the soldier is simply destroyed.
    for (int k = 0; k < 16; ++k) {
        BodyOf(slot, 1, k).status = BS::Idle;
        BodyOf(slot, 1, k).power = 0;
    }
    id = m.CreateASoldier(ST::Cavalry, {}, 0);
    m.ReceiveSoldier(id, slot, ST::Cavalry, 77, 0.3f);
    EXPECT_TRUE(m.soldiers().empty());
    for (int k = 0; k < 16; ++k) EXPECT_EQ(BodyOf(slot, 1, k).power, 0);
    // Room in the row: appended.
    const int other = ArenaTroop({}, {0, 0, 1}, {2, 0, 0, 0});
    id = m.CreateASoldier(ST::Cavalry, {}, 0);
    m.ReceiveSoldier(id, other, ST::Cavalry, 10, 0.3f);
    // Three cavalry and the hero, who is counted too.
    EXPECT_EQ(m.GetSoldierCount(other), 4);
}

TEST_F(LooseTest, ReceiveFromEnemy) {
    auto& m = Arena();
    const int slot = ArenaTroop({}, {0, 0, 1}, {5, 0, 0, 0});
    BodyOf(slot, 1, 3).status = BS::Death;
    const Vector3 born{20, 1, 20};
    // One soldier arrives and takes the dead body at index 3; the result is the number received.
    EXPECT_EQ(m.ReceiveSoldierFromEnemy(slot, ST::Cavalry, born, 1, 60, 0.2f, 0), 1);
    const auto& b = BodyOf(slot, 1, 3);
    EXPECT_EQ(b.power, 60);
    EXPECT_EQ(b.status, BS::Init);  // the troop's status byte
    // The soldier appears within 5 units of the born point, at the same height. The small excess
    // allows for float rounding.
    EXPECT_LE((b.pos - born).magnitude(), 5.0001f);
    EXPECT_EQ(b.pos.y, 1.0f);
    EXPECT_EQ(m.ReceiveSoldierFromEnemy(slot, ST::Cavalry, born, 0, 60, 0.2f, 0), 0);
    // A full row with no dead body: max_power to the first living body, none received.
    const int full = ArenaTroop({}, {0, 0, 1}, {16, 0, 0, 0});
    // Power 0 makes this body not living, so the power must go to body 1, although body 0 comes
    // first: 100 + 60 = 160, in both power and maximum.
    BodyOf(full, 1, 0).power = 0;
    EXPECT_EQ(m.ReceiveSoldierFromEnemy(full, ST::Cavalry, born, 1, 60, 0.2f, 0), 0);
    EXPECT_EQ(BodyOf(full, 1, 1).power, 160);
    EXPECT_EQ(BodyOf(full, 1, 1).maxPower, 160);
}

TEST(ReceivedPlaceTest, FacingAwayFromTheBornPointOrTheTroopsAtDistanceZero) {
    const Vector3 born{1, 2, 3};
    // Angle 0 at distance 4 moves along +x from x = 1 to x = 5, and the soldier faces the same
    // way, away from the born point.
    auto [pos, dir] = ::crowd::ReceivedPlace(born, 0.0f, 4.0f, {0, 0, 1});
    EXPECT_NEAR(pos.x, 5.0f, 1e-5);
    EXPECT_EQ(pos.y, 2.0f);
    EXPECT_NEAR(dir.x, 1.0f, 1e-5);
    // At distance 0 there is no direction from the born point to normalise, so the given troop
    // direction is used unchanged.
    std::tie(pos, dir) = ::crowd::ReceivedPlace(born, 1.0f, 0.0f, {0.6f, 0, 0.8f});
    EXPECT_EQ(pos.x, 1.0f);
    EXPECT_EQ(dir.x, 0.6f);
    EXPECT_EQ(dir.z, 0.8f);
}

TEST_F(LooseTest, FallenSoldiersCloseUp) {
    auto& m = Arena();
    const int slot = ArenaTroop({}, {0, 0, 1}, {4, 0, 0, 0});
    BodyOf(slot, 1, 0).status = BS::Death;
    BodyOf(slot, 1, 0).animStartTime = 0;
    BodyOf(slot, 1, 0).pos = {7, 0, 7};
    BodyOf(slot, 1, 1).status = BS::Idle;
    BodyOf(slot, 1, 2).status = BS::NoUsed;
    BodyOf(slot, 1, 3).status = BS::Moving;
    now = 1.0f;
    m.UpdateTroopDeadBody(slot);
    EXPECT_TRUE(m.tombstoneList().empty());  // not yet 1.5 s
    now = 2.0f;
    m.UpdateTroopDeadBody(slot);
    // The gap is filled from the end of the row: the Moving body at index 3 goes to index 0, the
    // unused one at index 2 is dropped, and the Idle one keeps its place.
    EXPECT_EQ(BodyOf(slot, 1, 0).status, BS::Moving);
    EXPECT_EQ(BodyOf(slot, 1, 1).status, BS::Idle);
    // One stone for the dead body, at the place where it fell and not where its replacement
    // stands; the unused body leaves none.
    ASSERT_EQ(m.tombstoneList().size(), 1u);
    EXPECT_EQ(m.tombstoneList()[0].x, 7.0f);
    EXPECT_EQ(m.GetSoldierCount(slot), 3);
}

TEST_F(LooseTest, StarredSoldiers) {
    auto& m = Arena();
    const int loose = m.CreateASoldier(ST::Cavalry, {}, 2);
    const int slot = ArenaTroop({}, {0, 0, 1}, {2, 0, 0, 0});
    const int id = m.CreateASoldier(ST::Infantry, {}, 1);
    // An infantry soldier is received into the cavalry row: the type argument picks the row, not
    // the soldier's former type.
    m.ReceiveSoldier(id, slot, ST::Cavalry, 5, 0.1f);
    BodyOf(slot, 1, 0).starLevel = 3;
    BodyOf(slot, 1, 0).status = BS::Death;
    m.UpdateStarSoldiers();
    // With two cavalry already there, the received soldier is the third, body slot * 80 + 16 + 2.
    // The dead body is left out in spite of its star level 3.
    EXPECT_EQ(m.starSoldierIndexes(), (std::vector<std::int32_t>{loose, slot * 80 + 16 + 2}));
}

TEST_F(CrowdTest, BootHooksMakeAndDropTheTables) {
    // Drops the tables that already exist, so the hook below has to make them itself; the last
    // line of the test puts them back.
    TroopManager::OnFinished();
    TroopManager::InstallBootHooks();
    auto& hooks = app::GameBoot::Hooks();
    ASSERT_TRUE(hooks.crowdTablesInit && hooks.crowdTablesFinish);
    hooks.crowdTablesInit();
    EXPECT_TRUE(TroopManager::Initialized());
    hooks.crowdTablesFinish();
    EXPECT_FALSE(TroopManager::Initialized());
    TroopManager::Initialization();
}

TEST_F(CrowdTest, WorldArenaWorldLeavesNothingBehind) {
    auto& world = Make(ModuleType::WorldMap);
    app::GameBoot::troopManager = nullptr;
    const int s = world.AddTroop({}, {0, 0, 1}, 0);
    Bind(s, ST::Hero);
    world.ModifyTroopSoldierCount(s, ST::Hero, 1);
    world.PlayAnimation(s, AN::Idle, BS::Init);
    world.UpdateAt(0.02f, 0);
    world.OnDestroy();
    auto& arena = Make(ModuleType::Arena);
    EXPECT_TRUE(arena.bodyBatchMap().empty());
    // Slot 2 is again the first one given out, as in a fresh manager.
    EXPECT_EQ(arena.AddTroop({}, {0, 0, 1}, 0), 2);
    arena.OnDestroy();
    auto& again = Make(ModuleType::WorldMap);
    EXPECT_TRUE(again.bodyBatchMap().empty());
    EXPECT_FALSE(again.troops()[static_cast<std::size_t>(s)].valid);
    // In world mode the hero's body has the same index as its troop, so s serves for both arrays.
    EXPECT_EQ(again.bodies()[static_cast<std::size_t>(s)].status, BS::NoUsed);
    EXPECT_EQ(again.AddTroop({}, {0, 0, 1}, 0), 2);
}

}  // namespace
}  // namespace crowdtest
