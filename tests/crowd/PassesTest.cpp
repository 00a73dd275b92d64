/*
 * Steps the simulation with UpdateAt and checks what a frame does to the bodies: placing them in
 * formation, choosing targets, closing in, striking, dying, and on the world map arriving at an
 * enemy or following a leader. Most tests first run one update, which takes bodies out of Init and
 * puts them in place, and then overwrite the fields they care about. Damage is stored as pending
 * on the target and taken from its power when that body itself is simulated. Body indexes in the
 * arena are troop * 80 + row * 16 + place.
 */
#include <cmath>

#include "tests/crowd/CrowdFixture.h"

namespace crowdtest {
namespace {

using engine::Vector3;

// The tolerance covers float rounding from turning offsets by the troop's direction; `what` names
// the failing case.
void ExpectNear(const Vector3& got, const Vector3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

TEST_F(CrowdTest, FormationPlaces) {
    struct Case {
        const char* name;
        std::array<int, 4> counts;
        int type, k;
        Vector3 want;
    };
    // The counts are cavalry, infantry, archers and mages, without the hero. Cavalry stand six to
    // a row, 2 apart, so the seventh opens a row of its own, centred at x = 0. Where that last row
    // is short, others fill a grid at its sides, and the rest form the block behind it. Soldiers
    // are numbered across types, the block before the grid: with {8, 5, 4, 0}, archer 3 is number
    // 5 + 3 = 8, which is grid place 7 after the one block place.
    const Case cases[] = {
        {"cavalry row 0 left", {7, 0, 0, 0}, ST::Cavalry, 0, {-5, 0, -3}},
        {"cavalry row 0 right", {7, 0, 0, 0}, ST::Cavalry, 5, {5, 0, -3}},
        {"cavalry row 0 third", {7, 0, 0, 0}, ST::Cavalry, 2, {-1, 0, -3}},
        {"seventh cavalry", {7, 0, 0, 0}, ST::Cavalry, 6, {0, 0, -6}},
        {"hero", {7, 0, 0, 0}, ST::Hero, 0, {0, 0, 0}},
        {"infantry in block", {7, 5, 0, 0}, ST::Infantry, 0, {0, 0, -8.5f}},
        {"infantry grid 0", {7, 5, 0, 0}, ST::Infantry, 1, {-2, 0, -5}},
        {"infantry grid 1", {7, 5, 0, 0}, ST::Infantry, 2, {2, 0, -5}},
        {"infantry grid 2", {7, 5, 0, 0}, ST::Infantry, 3, {-2, 0, -6.5f}},
        {"infantry grid 3", {7, 5, 0, 0}, ST::Infantry, 4, {2, 0, -6.5f}},
        // rem 2, 9 back-rank: g = 8 (capped), n = 1.
        {"rem 2 block", {8, 5, 4, 0}, ST::Infantry, 0, {0, 0, -8.5f}},
        {"rem 2 grid 0", {8, 5, 4, 0}, ST::Infantry, 1, {-3, 0, -5}},
        {"rem 2 grid 7", {8, 5, 4, 0}, ST::Archers, 3, {4, 0, -6.5f}},
        // No cavalry: the block starts at z = -2.5; 17 soldiers form rows of 6.
        {"no cavalry first", {0, 6, 6, 5}, ST::Infantry, 0, {-3.75f, 0, -2.5f}},
        {"no cavalry row 1", {0, 6, 6, 5}, ST::Archers, 0, {-3.75f, 0, -4}},
        {"no cavalry last row", {0, 6, 6, 5}, ST::Mage, 0, {-3, 0, -5.5f}},
    };
    // With no cavalry, mage 0 of {0, 6, 6, 5} is number 12 and opens the third row. It holds 5
    // soldiers at a spacing of 1.5 and is centred, so it starts at x = -3 and not -3.75.
    for (const auto& c : cases) {
        auto& m = Make(ModuleType::Arena);
        const int slot = ArenaTroop({0, 0, 0}, {0, 0, 1}, c.counts);
        m.UpdateAt(0.02f, 0);
        ExpectNear(BodyOf(slot, c.type, c.k).pos, c.want, c.name);
        EXPECT_EQ(BodyOf(slot, c.type, c.k).status, BS::Idle) << c.name;
    }
    // The offset turns with the troop: facing +x, "behind" is -x and "right" is -z.
    auto& m = Make(ModuleType::Arena);
    const int slot = ArenaTroop({10, 0, 0}, {1, 0, 0}, {7, 0, 0, 0});
    m.UpdateAt(0.02f, 0);
    // The offset of this place is 5 to the left and 3 behind. Behind takes x from 10 to 7, and
    // left is +z, which gives z = 5.
    ExpectNear(BodyOf(slot, ST::Cavalry, 0).pos, {7, 0, 5}, "turned");
}

// An archer (near 6, range 9.6) of troop A and a target body of troop B at a chosen distance.
struct Duel {
    int a, b;
    // Indexes into the bodies, unlike a and b, which are troop slots.
    int archer, target;
};

class PassesTest : public CrowdTest {
protected:
    Duel MakeDuel(int type = ST::Archers) {
        Make(ModuleType::Arena, 0, 0);  // speed 0: nobody moves, distances stay as set
        Duel d{};
        std::array<int, 4> counts{0, 0, 0, 0};
        // The counts leave out the hero, who is type 0, so type t sits at t - 1.
        counts[static_cast<std::size_t>(type - 1)] = 1;
        d.a = ArenaTroop({0, 0, 0}, {0, 0, 1}, counts);
        d.b = ArenaTroop({0, 0, 50}, {0, 0, -1}, {1, 0, 0, 0});
        // A troop owns 5 rows of 16 bodies. In slot 2, the first archer is 2 * 80 + 3 * 16 = 208.
        d.archer = d.a * 80 + type * 16;
        d.target = d.b * 80 + 16;
        // Must run before the fields below are set, because this first update moves bodies to
        // their formation places.
        manager->UpdateAt(0.02f, 0);  // out of Init
        manager->Body(d.target)->status = BS::Stand;  // held still and never simulated
        manager->Body(d.archer)->targetBodyIndex = d.target;
        // At the origin, so the target's z is the distance between the two.
        manager->Body(d.archer)->pos = {0, 0, 0};
        return d;
    }
};

TEST_F(PassesTest, ArcherHysteresis) {
    struct Case {
        std::uint8_t from;
        float distance;
        std::uint8_t to;
    };
    // Between 6 and 9.6 the archer keeps the state it had: at 6.5 it goes on approaching, at 9 it
    // goes on fighting. Without that gap a target near one limit would make it switch back and
    // forth.
    const Case cases[] = {
        {BS::CloseTarget, 6.5f, BS::CloseTarget}, {BS::CloseTarget, 6.0f, BS::Fighting},
        {BS::Fighting, 9.0f, BS::Fighting},       {BS::Fighting, 9.7f, BS::CloseTarget},
    };
    for (const auto& c : cases) {
        const Duel d = MakeDuel();
        manager->Body(d.target)->pos = {0, 0, c.distance};
        manager->Body(d.archer)->status = c.from;
        // The next strike is due at 100 and the update runs at time 1, so the status is the only
        // thing tested.
        manager->Body(d.archer)->atkTime = 100;  // no strike in this case
        manager->UpdateAt(0.02f, 1);
        EXPECT_EQ(manager->Body(d.archer)->status, c.to) << c.distance;
    }
}

TEST_F(PassesTest, StrikesAndRoundFactor) {
    struct Case {
        float atk;
        int power;
        int round;
        int pendingBefore;
        int want;
    };
    // The damage is strength * power * round, with no further growth after round 10: 0.1 * 1000 *
    // 5 = 500. The minimum of 10 applies to the target's total pending damage, not to the single
    // strike, which is why 4 + 3 gives 10 and not 14.
    const Case cases[] = {
        {0.5f, 6, 1, 0, 10},        // D = 3, raised to 10
        {0.5f, 50, 1, 0, 25},       // D = 25
        {0.5f, 6, 1, 4, 10},        // 4 + 3, raised to 10
        {0.1f, 1000, 1, 0, 100},    // 10 percent at round 1
        {0.1f, 1000, 5, 0, 500},    // 50 percent at round 5
        {0.1f, 1000, 10, 0, 1000},  // capped from round 10
        {0.1f, 1000, 40, 0, 1000},
        {std::nanf(""), 1000, 1, 0, 10},  // a NaN strength strikes for 0
    };
    for (const auto& c : cases) {
        const Duel d = MakeDuel();
        auto& archer = *manager->Body(d.archer);
        manager->Body(d.target)->pos = {0, 0, 5};
        manager->Body(d.target)->damage = c.pendingBefore;
        archer.status = BS::Fighting;
        archer.atk = c.atk;
        archer.power = c.power;
        archer.maxPower = c.power;
        // Due at 0, so the archer may strike at once in the update at time 2.
        archer.atkTime = 0;
        archer.damage = 33;
        manager->ResetRoundNumber(d.a, c.round);
        manager->UpdateAt(0.02f, 2);
        // The target is held in Stand and not simulated, so the strike is still pending here and
        // has not been taken from its power.
        EXPECT_EQ(manager->Body(d.target)->damage, c.want) << c.atk << " " << c.power << " " << c.round;
        // The strike happened at 2 and the next one is due a second later.
        EXPECT_EQ(archer.atkTime, 3.0f);
        EXPECT_EQ(archer.damage, 0);          // the striker's own pending damage is cleared
        EXPECT_EQ(archer.power, c.power);
    }
}

TEST_F(PassesTest, DeathOnEqualDamageAndNoRevival) {
    const Duel d = MakeDuel();
    auto& archer = *manager->Body(d.archer);
    archer.status = BS::Idle;
    archer.power = 50;
    // Exactly the power left: a soldier reduced to 0 dies, it need not go below.
    archer.damage = 50;
    manager->UpdateAt(0.02f, 3);
    EXPECT_EQ(archer.power, 0);
    EXPECT_EQ(archer.status, BS::Death);
    EXPECT_EQ(archer.animName, AN::Death);
    EXPECT_EQ(archer.animStartTime, 3.0f);
    EXPECT_FLOAT_EQ(archer.damageTime, 3.15f);
    // Power 0 and no damage: stays at 0, not revived.
    const Duel e = MakeDuel();
    manager->Body(e.archer)->status = BS::Idle;
    manager->Body(e.archer)->power = 0;
    manager->UpdateAt(0.02f, 3);
    EXPECT_EQ(manager->Body(e.archer)->power, 0);
}

TEST_F(PassesTest, TroopDiesWhenItsSoldiersHaveNoPower) {
    auto& m = Make(ModuleType::Arena);
    const int slot = ArenaTroop({}, {0, 0, 1}, {2, 0, 0, 0});
    // The hero's power does not keep the troop alive: once the soldiers have none, he dies with
    // them and his 500 is set to 0.
    BodyOf(slot, ST::Hero, 0).power = 500;
    BodyOf(slot, 1, 0).power = 0;
    BodyOf(slot, 1, 1).power = 0;
    now = 7;
    m.UpdateAt(0.02f, 7);
    EXPECT_EQ(m.GetTroopStatus(slot), BS::Death);
    EXPECT_EQ(BodyOf(slot, ST::Hero, 0).status, BS::Death);
    EXPECT_EQ(BodyOf(slot, ST::Hero, 0).power, 0);
    // The hero is left out of both sums: nothing remains of the soldiers' power, and their maximum
    // is 2 * 100.
    EXPECT_EQ(m.GetTroopPower(slot), std::make_pair(0, 200));
}

TEST_F(PassesTest, ThirtyTwoTargetsRoundRobin) {
    auto& m = Make(ModuleType::Arena, 0, 0);
    const int a = ArenaTroop({0, 0, 0}, {0, 0, 1}, {16, 16, 16, 16});
    const int e = ArenaTroop({0, 0, 40}, {0, 0, -1}, {0, 8, 16, 16});  // 40 living
    m.DoAttack(a, e);
    m.UpdateAt(0.02f, 1);
    // The hand-out uses at most 32 targets, starting from the last row. 16 mages and 16 archers
    // fill the list, so the 8 infantry are not reached although they are alive.
    std::vector<int> list;
    for (int k = 0; k < 16; ++k) list.push_back(e * 80 + 4 * 16 + k);  // mages first
    for (int k = 0; k < 16; ++k) list.push_back(e * 80 + 3 * 16 + k);  // then archers; infantry never
    // i counts across all four rows, so after 32 attackers the list starts again: the first archer
    // has i = 32 and gets list[0].
    int i = 0;
    for (int type = 1; type < 5; ++type) {
        for (int k = 0; k < 16; ++k, ++i) {
            EXPECT_EQ(BodyOf(a, type, k).targetBodyIndex, list[static_cast<std::size_t>(i % 32)]) << type << " " << k;
        }
    }
    // The hero stands outside the hand-out and takes the enemy hero, the first body of that troop.
    EXPECT_EQ(BodyOf(a, ST::Hero, 0).targetBodyIndex, e * 80);
    // A dead attacker is skipped by the hand-out; the next living one takes its target.
    BodyOf(a, 1, 0).status = BS::Death;
    m.UpdateAt(0.02f, 1);
    EXPECT_EQ(BodyOf(a, 1, 1).targetBodyIndex, list[0]);
}

TEST_F(CrowdTest, WorldArrivalAndFollowerGrid) {
    auto& m = Make(ModuleType::WorldMap);
    // Adds a troop whose one body is the hero, which is what a world troop simulates.
    auto addWorld = [&](const Vector3& pos) {
        const int s = m.AddTroop(pos, {0, 0, 1}, 0);
        Bind(s, ST::Hero);
        m.ModifyTroopSoldierCount(s, ST::Hero, 1);
        m.PlayAnimation(s, AN::Idle, BS::Init);
        return s;
    };
    const int a = addWorld({0, 0, 0});
    const int b = addWorld({10, 0, 0});
    m.UpdateAt(0.1f, 0);
    EXPECT_EQ(m.Body(a)->status, BS::Idle);
    m.DoAttack(a, b);
    EXPECT_EQ(m.Body(a)->status, BS::CloseTarget);
    // The limit of 100 steps, 5 seconds in total, makes the test fail and not hang if the troop
    // never arrives.
    for (int f = 0; f < 100 && m.Body(a)->status == BS::CloseTarget; ++f) m.UpdateAt(0.05f, 0);
    EXPECT_EQ(m.Body(a)->status, BS::Fighting);
    EXPECT_EQ(m.Body(a)->animName, AN::Attack);
    // The attacker stops 8 short of the enemy at x = 10 and keeps facing it.
    ExpectNear(m.troops()[static_cast<std::size_t>(a)].pos, {2, 0, 0}, "meeting point");
    ExpectNear(m.troops()[static_cast<std::size_t>(a)].dir, {1, 0, 0}, "facing");
    ExpectNear(m.Body(a)->hpSliderPos, m.Body(a)->pos + Vector3{0, 3, 0}, "bar");

    auto& w = Make(ModuleType::WorldMap);
    const int leader = w.AddTroop({0, 0, 0}, {0, 0, 1}, 0);
    w.SetTroopEnable(leader, true);
    std::vector<int> followers;
    for (int i = 0; i < 7; ++i) {
        const int s = w.AddTroop({}, {0, 0, 1}, 0);
        // Enabled directly, since no model is bound here and PlayAnimation skips an invalid troop.
        w.SetTroopEnable(s, true);
        w.ModifyTroopSoldierCount(s, ST::Hero, 1);
        w.PlayAnimation(s, AN::Idle, BS::Init);
        w.SetTroopFollow(s, leader);
        followers.push_back(s);
    }
    w.UpdateAt(0.1f, 0);
    // Followers stand five to a row, 3 apart, from x = -4.5 on. Number 5 starts the second row, 3
    // behind the leader; the first row is level with him.
    const Vector3 want[] = {{-4.5f, 0, 0}, {-1.5f, 0, 0}, {1.5f, 0, 0}, {4.5f, 0, 0},
                            {7.5f, 0, 0},  {-4.5f, 0, -3}, {-1.5f, 0, -3}};
    for (int i = 0; i < 7; ++i) ExpectNear(w.Body(followers[static_cast<std::size_t>(i)])->pos, want[i], "follower");
}

}  // namespace
}  // namespace crowdtest
