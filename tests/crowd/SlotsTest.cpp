/*
 * Tests the bookkeeping around troops: handing out and freeing slots, sharing draw batches by
 * reference count, row limits, follow lists, and the refusal of bad arguments. Further tests cover
 * the power and damage calls that act on a troop directly, without a simulation step. The slot and
 * body tables have a fixed size set by the mode, 256 troops on the world map and 10 in the arena,
 * so the tests lean on exact indexes. A troop is added first, becomes valid by binding a model or
 * by being enabled, and only then reacts to PlayAnimation.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/crowd/CrowdFixture.h"

namespace crowdtest {
namespace {

using engine::Vector3;

TEST_F(CrowdTest, FirstSlotIsTwoAndTablesRunOutAtTheirSize) {
    // Slots 0 and 1 are kept for loose soldiers, which leaves 256 - 2 on the world map and 10 - 2
    // in the arena.
    for (auto [mode, free] : {std::pair{ModuleType::WorldMap, 254}, std::pair{ModuleType::Arena, 8}}) {
        auto& m = Make(mode);
        EXPECT_EQ(m.RandomSoldierTroopIndexes(), (std::vector<std::int32_t>{0, 1}));
        for (int i = 0; i < free; ++i) EXPECT_EQ(m.AddTroop({}, {0, 0, 1}, 5), i + 2);
        // A full table answers -1 and does not grow, so callers have to check the result.
        EXPECT_EQ(m.AddTroop({}, {0, 0, 1}, 5), -1);
    }
}

TEST_F(CrowdTest, AddTroopResetsTheSlotButKeepsConstructionSpeed) {
    auto& m = Make(ModuleType::Arena, 2.0f, 3.0f);
    EXPECT_EQ(m.troops()[0].speed, 16.0f);  // player speed goes to slot 0, the first holding troop
    const int slot = m.AddTroop({1, 2, 3}, {0, 0, 1}, 99);
    const auto& t = m.troops()[static_cast<std::size_t>(slot)];
    // Set when the manager was made, as 3 * 8, and not touched by AddTroop, which resets the
    // fields checked below.
    EXPECT_EQ(t.speed, 24.0f);
    EXPECT_EQ(t.status, BS::Idle);
    EXPECT_EQ(t.followTroopIndex, -1);
    EXPECT_FALSE(t.valid);
    // -1 means that the row has no batch; the first batch number is 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.soldierBatchIndexes[i], -1);
    // A new troop already counts its hero.
    EXPECT_EQ(m.GetSoldierCount(slot), 1);
}

TEST_F(CrowdTest, BatchesAreSharedAndCounted) {
    auto& m = Make(ModuleType::Arena);
    const int a = m.AddTroop({}, {0, 0, 1}, 0);
    const int b = m.AddTroop({}, {0, 0, 1}, 0);
    Bind(a, ST::Cavalry, "Cavalry_10");
    // Ignoring it keeps the count right: the row holds one reference, which RemoveTroop later
    // gives back once.
    Bind(a, ST::Cavalry, "Infantry_3");  // a second binding of the row is ignored
    EXPECT_EQ(m.bodyBatchMap().size(), 1u);
    EXPECT_EQ(m.bodyBatchMap().at("Cavalry_10").refCount, 1);
    EXPECT_TRUE(m.IsValid(a));
    Bind(b, ST::Cavalry, "Cavalry_10");
    // A reference into the map, valid while the entry exists. The last RemoveTroop erases the
    // entry, so the later checks look the batch up again or test the map itself.
    const auto& batch = m.bodyBatchMap().at("Cavalry_10");
    EXPECT_EQ(batch.refCount, 2);
    EXPECT_EQ(batch.batchIndex, 1);
    ASSERT_EQ(batch.mats.size(), 2u);
    // The sub-meshes have different animation textures, so they cannot share one material, and the
    // caller's own material must stay unchanged.
    EXPECT_NE(batch.mats[0], material);  // copies, one per sub-mesh
    EXPECT_NE(batch.mats[0], batch.mats[1]);
    EXPECT_TRUE(batch.mats[1]->HasProperty("_AnimMap"));
    m.RemoveTroop(a);
    EXPECT_EQ(m.bodyBatchMap().at("Cavalry_10").refCount, 1);
    m.RemoveTroop(b);
    EXPECT_TRUE(m.bodyBatchMap().empty());
    Bind(m.AddTroop({}, {0, 0, 1}, 0), ST::Mage, "Mage_1");
    EXPECT_EQ(m.bodyBatchMap().at("Mage_1").batchIndex, 2);  // numbers are never reused
}

TEST_F(CrowdTest, RemovingTwiceIsIgnored) {
    auto& m = Make(ModuleType::Arena);
    const int a = m.AddTroop({}, {0, 0, 1}, 0);
    m.RemoveTroop(a);
    const auto free = m.FreeSlotCount();
    logLines = 0;
    m.RemoveTroop(a);
    EXPECT_EQ(m.FreeSlotCount(), free);
    EXPECT_EQ(logLines, 1);
    // The freed slot is the next one given out, but once only. Had the second removal freed it
    // again, two troops would now share slot a.
    EXPECT_EQ(m.AddTroop({}, {0, 0, 1}, 0), a);
    EXPECT_NE(m.AddTroop({}, {0, 0, 1}, 0), a);
}

TEST_F(CrowdTest, GuardsRefuseBadArgumentsWithOneLogLine) {
    auto& m = Make(ModuleType::Arena);
    const int a = ArenaTroop({}, {0, 0, 1}, {2, 0, 0, 0});
    // The arena's last slot. Troop a has 2, the next line takes 3 and the loop takes 4 to 8, so 9
    // stays free.
    const int freeSlot = 9;
    m.AddTroop({}, {0, 0, 1}, 0);  // slot 3: taken, never bound
    for (int i = 4; i < 9; ++i) m.AddTroop({}, {0, 0, 1}, 0);
    // Copies of both tables, compared byte by byte at the end: a refused call may not change a
    // single field.
    const auto troopsBefore = std::vector<::crowd::Troop>(m.troops().begin(), m.troops().end());
    const auto bodiesBefore =
        std::vector<::crowd::CharacterBodyMovement>(m.bodies().begin(), m.bodies().end());
    // Arrays of one element for a row with two soldiers, so reading by row count would run past
    // their end.
    std::vector<std::int32_t> one{5};
    std::vector<float> oneAtk{0.5f};
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // Valid slots are 0 to 9, types 0 to 4 and bodies 0 to 799, so the cases sit just outside
    // these ranges. A slot in range but free is refused as well.
    const std::vector<Case> cases = {
        {"slot -1", [&] { m.MoveTroop(-1, {1, 1, 1}, {1, 0, 0}); }},
        {"slot 10", [&] { m.ModifyTroopColor(10, 3); }},
        {"free slot", [&] { m.SetTroopEnable(freeSlot, true); }},
        {"free slot remove", [&] { m.RemoveTroop(freeSlot); }},
        {"type 5", [&] { m.ModifyTroopSoldierCount(a, 5, 3); }},
        {"type -1", [&] { Bind(a, -1); }},
        {"short arrays", [&] { m.ModifyTroopAllPower(a, ST::Cavalry, one, one, oneAtk); }},
        {"body 800", [&] { m.DestroySoldier(800); }},
        {"body -1", [&] { m.ReceiveSoldier(-1, a, ST::Cavalry, 10, 0.1f); }},
        {"attack free slot", [&] { m.DoAttack(a, freeSlot); }},
        {"count negative", [&] { m.ModifyTroopSoldierCount(a, ST::Cavalry, -3); }},
        {"too few meshes", [&] {
             // Slot 8 is taken, so the slot is not the reason for the refusal: 3 sub-meshes are
             // announced and the fixture has 2 meshes.
             m.ModifySoldier(freeSlot - 1, ST::Cavalry, "New", material, nullptr, nullptr, 3, meshes, textures, clips, 0);
         }},
    };
    for (const auto& c : cases) {
        logLines = 0;
        c.call();
        EXPECT_EQ(logLines, 1) << c.name;
    }
    logLines = 0;
    EXPECT_FALSE(m.DoDamage(a, -1, ::crowd::SkillType::Fire1));
    EXPECT_EQ(m.GetSoldierCount(freeSlot), 0);
    EXPECT_EQ(m.GetTroopStatus(-1), 0);
    EXPECT_EQ(m.GetTroopPower(99), std::make_pair(0, 0));
    EXPECT_EQ(m.CreateASoldier(7, {}, 0), -1);
    EXPECT_EQ(m.ReceiveSoldierFromEnemy(freeSlot, 1, {}, 1, 10, 0.1f, 0), 0);
    // One line for each of the six calls above, which return a neutral value instead of failing.
    EXPECT_EQ(logLines, 6);
    EXPECT_EQ(0, std::memcmp(troopsBefore.data(), m.troops().data(), m.troops().size_bytes()));
    EXPECT_EQ(0, std::memcmp(bodiesBefore.data(), m.bodies().data(), m.bodies().size_bytes()));
}

TEST_F(CrowdTest, RowCountsAreCappedByMode) {
    auto& arena = Make(ModuleType::Arena);
    int slot = arena.AddTroop({}, {0, 0, 1}, 0);
    arena.ModifyTroopSoldierCount(slot, ST::Cavalry, 40);
    EXPECT_EQ(arena.troops()[static_cast<std::size_t>(slot)].soldierCounts[1], 16);
    EXPECT_EQ(arena.GetSoldierCount(slot), 17);
    auto& world = Make(ModuleType::WorldMap);
    slot = world.AddTroop({}, {0, 0, 1}, 0);
    // A world troop has room for one soldier in a row, so 40 becomes 1.
    world.ModifyTroopSoldierCount(slot, ST::Cavalry, 40);
    EXPECT_EQ(world.troops()[static_cast<std::size_t>(slot)].soldierCounts[1], 1);
}

TEST_F(CrowdTest, WorldRowsBeyondTheHeroOwnNoBodies) {
    auto& m = Make(ModuleType::WorldMap);
    int last = -1;
    for (int i = 0; i < 254; ++i) last = m.AddTroop({}, {0, 0, 1}, 0);
    ASSERT_EQ(last, 255);
    // A slot away from the end, so that bodies of other troops follow it and an overrun would show
    // there.
    const int before = 200;
    m.SetTroopEnable(last, true);
    m.SetTroopEnable(before, true);
    for (int type = 0; type < 5; ++type) m.ModifyTroopSoldierCount(before, type, 1);
    m.ModifyTroopSoldierCount(last, ST::Mage, 1);
    m.PlayAnimation(before, AN::Run, BS::Moving);
    // The world map has 256 bodies, 0 to 255, so writing to 259 would go past the table.
    m.PlayAnimation(last, AN::Run, BS::Moving);  // its mage row would be body 259: none
    m.ModifyTroopPosition(before, {9, 9, 9});
    EXPECT_EQ(m.Body(before)->status, BS::Moving);
    EXPECT_EQ(m.Body(before + 1)->status, BS::NoUsed);  // the next troop's body is left alone
    EXPECT_EQ(m.Body(before + 1)->pos.x, 0.0f);
    // The counts of the five rows are kept, although just the hero has a body.
    EXPECT_EQ(m.GetSoldierCount(before), 5);
}

TEST_F(CrowdTest, SkillDamage) {
    auto& m = Make(ModuleType::Arena);
    const int attacker = ArenaTroop({}, {0, 0, 1}, {2, 0, 0, 0});
    const int target = ArenaTroop({}, {0, 0, 1}, {3, 0, 0, 0});
    std::vector<std::int32_t> maxP{10, 5};
    std::vector<std::int32_t> power{10, 5};
    std::vector<float> atk{0.5f, 0.1f};
    // The attacker's strength is summed over its soldiers: 10 * 0.5 = 5, and 5 * 0.1 = 0.5 counts
    // as 1. The total of 6 is shared by three targets, 2 for each.
    m.ModifyTroopAllPower(attacker, ST::Cavalry, power, maxP, atk);
    EXPECT_TRUE(m.DoDamage(attacker, target, ::crowd::SkillType::Fire1));  // S = 5 + 1 = 6
    for (int k = 0; k < 3; ++k) EXPECT_EQ(BodyOf(target, 1, k).damage, 2);
    // The tutorial's lightning spreads exactly 2000.
    auto& tutorial = Make(ModuleType::Arena, 1, 1, 1, 1);
    const int ta = ArenaTroop({}, {0, 0, 1}, {1, 0, 0, 0});
    const int tt = ArenaTroop({}, {0, 0, 1}, {3, 0, 0, 0});
    EXPECT_TRUE(tutorial.DoDamage(ta, tt, ::crowd::SkillType::Lightning1));
    // 2000 over three soldiers is 666.67, stored as 667.
    EXPECT_EQ(BodyOf(tt, 1, 0).damage, 667);
    // No living attacker: nothing.
    BodyOf(ta, 1, 0).power = 0;
    EXPECT_FALSE(tutorial.DoDamage(ta, tt, ::crowd::SkillType::Lightning1));
    // Unchanged, because the refused call adds nothing to the damage already pending.
    EXPECT_EQ(BodyOf(tt, 1, 0).damage, 667);
}

TEST_F(CrowdTest, PoisonRoundsAndSaturation) {
    auto& m = Make(ModuleType::Arena);
    const int slot = ArenaTroop({}, {0, 0, 1}, {3, 0, 0, 0});
    BodyOf(slot, 1, 0).power = 100;
    BodyOf(slot, 1, 1).power = 1000;
    BodyOf(slot, 1, 2).power = 50;
    // Three below the limit, so adding the poison's 7 would overflow; the sum stops at the maximum
    // instead of turning negative.
    BodyOf(slot, 1, 2).damage = std::numeric_limits<std::int32_t>::max() - 3;
    EXPECT_FALSE(m.DoDamageByPoison(slot, 7));
    EXPECT_EQ(BodyOf(slot, 1, 0).damage, 7);
    // The poison takes 7 or a twentieth of the power, whichever is more: a power of 100 gives 5,
    // raised to 7, and 1000 gives 50.
    EXPECT_EQ(BodyOf(slot, 1, 1).damage, 50);
    EXPECT_EQ(BodyOf(slot, 1, 2).damage, std::numeric_limits<std::int32_t>::max());
    BodyOf(slot, 1, 0).power = std::numeric_limits<std::int32_t>::max() - 1;
    BodyOf(slot, 1, 0).maxPower = std::numeric_limits<std::int32_t>::max() - 1;
    // Adds 30 percent: 1000 becomes 1300, and a power already next to the limit stays at the
    // maximum.
    m.HpUp(slot, 0.3f);
    EXPECT_EQ(BodyOf(slot, 1, 0).power, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(BodyOf(slot, 1, 1).power, 1300);

    m.ResetRoundNumber(slot, 1);
    // The value 999999 is not stored but adds one round: from 1, three calls lead to 4.
    for (int i = 0; i < 3; ++i) m.ResetRoundNumber(slot, 999999);
    EXPECT_EQ(m.troops()[static_cast<std::size_t>(slot)].roundNumber, 4);

    EXPECT_EQ(::crowd::ToInt32Saturated(std::nan("")), 0);
    EXPECT_EQ(::crowd::ToInt32Saturated(1e20), std::numeric_limits<std::int32_t>::max());
    // The fraction is cut off towards zero, so -2.9 does not become -3.
    EXPECT_EQ(::crowd::ToInt32Saturated(-2.9), -2);
}

TEST_F(CrowdTest, PlayAnimationOnAnInvalidTroopChangesNothing) {
    auto& m = Make(ModuleType::Arena);
    const int slot = m.AddTroop({}, {0, 0, 1}, 0);
    m.ModifyTroopSoldierCount(slot, ST::Cavalry, 2);
    m.PlayAnimation(slot, AN::Run, BS::Moving);
    // Still the status from AddTroop: neither the troop nor its bodies were touched, although the
    // row has a count of 2.
    EXPECT_EQ(m.GetTroopStatus(slot), BS::Idle);
    EXPECT_EQ(BodyOf(slot, 1, 0).status, BS::NoUsed);
    m.SetTroopEnable(slot, true);
    now = 4;
    m.PlayAnimation(slot, AN::Run, BS::Moving);
    EXPECT_EQ(BodyOf(slot, 1, 1).status, BS::Moving);
    EXPECT_EQ(BodyOf(slot, 1, 1).animStartTime, 4.0f);
    // A status of -1 keeps the current one and changes just the animation.
    m.PlayAnimation(slot, AN::Attack, -1);
    EXPECT_EQ(BodyOf(slot, 1, 1).status, BS::Moving);
    EXPECT_EQ(BodyOf(slot, 1, 1).animName, AN::Attack);
}

TEST_F(CrowdTest, FollowListsRenumberOnCancel) {
    auto& m = Make(ModuleType::WorldMap);
    const int leader = m.AddTroop({}, {0, 0, 1}, 0);
    const int a = m.AddTroop({}, {0, 0, 1}, 0), b = m.AddTroop({}, {0, 0, 1}, 0), c = m.AddTroop({}, {0, 0, 1}, 0);
    // b is given twice on purpose: the second call must neither add it again nor move it behind c.
    for (int f : {a, b, c, b}) m.SetTroopFollow(f, leader);
    EXPECT_EQ(m.troopFollowList().at(leader), (std::vector<std::int32_t>{a, b, c}));
    EXPECT_EQ(m.troops()[static_cast<std::size_t>(b)].indexInFollowTroop, 1);
    m.CancelTroopFollow(a);
    // The followers behind a move up by one, since their place in the formation comes from this
    // index.
    EXPECT_EQ(m.troops()[static_cast<std::size_t>(b)].indexInFollowTroop, 0);
    EXPECT_EQ(m.troops()[static_cast<std::size_t>(c)].indexInFollowTroop, 1);
    EXPECT_EQ(m.troops()[static_cast<std::size_t>(a)].followTroopIndex, -1);
    m.CancelTroopFollow(b);
    m.CancelTroopFollow(c);
    // The entry itself goes with its last follower, so no empty list stays behind for the leader.
    EXPECT_TRUE(m.troopFollowList().empty());
}

}  // namespace
}  // namespace crowdtest
