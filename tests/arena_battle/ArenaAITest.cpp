/*
 * Drives the arena's troop decisions one call at a time and checks the target, destination and
 * status flags they leave behind. Duel() enters the arena, replaces the tuning values with round
 * numbers and spreads the troops out; each test then moves troops, sets powers or hooks, and calls
 * Decide(). The random draws and the loose soldiers come from global hooks, and the distances from
 * a shared table, so tear-down restores both.
 */
#include "arena/battle/ArenaAI.h"
#include "platform/engine/Time.h"
#include "tests/arena_battle/ArenaFixture.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"

namespace {

using arena::battle::ArenaModule;
using engine::Vector3;
namespace BS = ::crowd::BodyStatus;
namespace Anim = ::crowd::AnimNameArray;

// Three troops: the player (0) and two robots (1, 2), touch range R = 10, every troop idle, power 100.
class ArenaAITest : public arenatest::ArenaFixture {
protected:
    void SetUp() override {
        ArenaFixture::SetUp();
        // Current() is shared state that outlives the fixture, so its value is copied here before
        // the test distances go in.
        saved_ = world::MapDistances::Current();
        world::MapDistances::Current().Set(5, 0, 0, 0);
    }
    void TearDown() override {
        // The hooks outlive the test body whose locals their lambdas refer to, so they are emptied
        // before the rest of the tear-down runs.
        arena::battle::AIHooks() = {};
        world::MapDistances::Current() = saved_;
        ArenaFixture::TearDown();
    }
    std::shared_ptr<ArenaModule> Duel() {
        // Has to come before Enter(), which encodes the row into the table.
        arenaRow.set_player_have_num_soldier(2);
        Enter();
        auto m = Module();
        // Callers check for null with ASSERT_TRUE, because the ASSERT macros cannot be used in a
        // function that returns a value.
        if (!m || m->mapStatus != 1 || m->troops.size() != 3) return nullptr;
        m->robot_launch_battle_hp_ratio_01 = 2.0f;
        m->robot_launch_battle_hp_ratio_02 = 1.5f;
        m->robot_flee_hp_ratio = 0.5f;
        m->robot_flee_change = 0.25f;
        m->enemy_search_range = 40.0f;
        m->soldier_search_range = 30.0f;
        m->runawayPoses = {{Vector3(10, 10, 10)}, {Vector3(20, 10, 20)}};
        // The nearest pair is 150 apart, well beyond the enemy search range of 40, so no troop
        // sees another until a test moves one closer.
        Place(*m, 0, Vector3(200, 10, 200));
        Place(*m, 1, Vector3(50, 10, 50));
        Place(*m, 2, Vector3(200, 10, 50));
        for (auto& [id, troop] : m->troops) {
            troop->nowPower = 100;
            troop->ControlCharacterMovement->PlayTroopAnimation(Anim::Idle, BS::Idle);
        }
        // Idle robots choose only once their stamp is more than a second old.
        engine::FrameLoop::Instance().StepSeconds(1.2f);
        return m;
    }
    static void Place(ArenaModule& m, std::int64_t id, const Vector3& at) {
        m.troops[id]->gameObject->transform()->SetPosition(at);
    }
    static Vector3 Pos(ArenaModule& m, std::int64_t id) { return m.troops[id]->gameObject->transform()->position(); }
    // Returns a reference, so tests can write a state such as Death as well as read the flags.
    static std::int32_t& Status(ArenaModule& m, std::int64_t id) {
        return m.troops[id]->ControlCharacterMovement->cTroop->status;
    }
    static void Decide(ArenaModule& m, std::int64_t id) {
        // Names the deciding troop in refreshID before the call; the tests that call DoFind
        // directly set it for themselves.
        m.refreshID = static_cast<std::int32_t>(id);
        m.TroopDecision(*m.troops[id]);
    }
    // Compares x and z only, to a thousandth, so a difference in height does not count.
    static bool Near(const Vector3& a, const Vector3& b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
    }

    world::MapDistances saved_;
};

// FleeMarked and FleeUnmarked expect the same destination and differ only in the RunAway flag.
enum class Outcome { Attack, Soldier, FleeMarked, FleeUnmarked, TurnOnPlayer, RunInPlace, Wait };

TEST_F(ArenaAITest, AnIdleRobotAttacksGathersOrFleesByPowerRatioAndReach) {
    struct Row {
        const char* name;
        std::int64_t own;
        float enemyDistance;    // troop 2 from robot 1
        float soldierDistance;  // 0: no loose soldier
        bool fleePoints;
        bool playerDead;
        bool freshStamp;
        Outcome outcome;
    };
    // The enemy has power 100, so ratio 1 (2.0) is met at 200 and ratio 2 (1.5) at 150; 199 and
    // 149 fall just short. Likewise 31 lies just outside the soldier range of 30, and 41 outside
    // the enemy range of 40. In the third row 199 misses ratio 1, no soldier counts, and 199 still
    // meets ratio 2, hence the attack.
    const Row rows[] = {
        {"power exactly ratio 1 attacks at once", 200, 30, 5, true, false, false, Outcome::Attack},
        {"just below ratio 1 goes for a soldier", 199, 30, 5, true, false, false, Outcome::Soldier},
        {"a soldier beyond its range does not count", 199, 30, 31, true, false, false, Outcome::Attack},
        {"ratio 2 exactly attacks after the soldier search", 150, 30, 0, true, false, false, Outcome::Attack},
        {"below ratio 2 flees marked", 149, 30, 0, true, false, false, Outcome::FleeMarked},
        {"no enemy in range, no soldier: flees unmarked", 100, 41, 0, true, false, false, Outcome::FleeUnmarked},
        {"no flee point left: turns on the player", 100, 41, 0, false, false, false, Outcome::TurnOnPlayer},
        {"no flee point and the player dead: runs in place", 100, 41, 0, false, true, false, Outcome::RunInPlace},
        {"a stamp a second old or less waits", 200, 30, 5, true, false, true, Outcome::Wait},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto m = Duel();
        ASSERT_TRUE(m);
        // The soldier lies along x and the enemy along z from robot 1 at (50, 50), so the two
        // destinations cannot be mistaken for each other.
        const Vector3 soldier(50 + row.soldierDistance, 10, 50);
        arena::battle::AIHooks().looseSoldiers = [&] {
            // The first soldier is 100 away, out of range, so taking the head of the list without
            // measuring would fail the Soldier row.
            return row.soldierDistance > 0 ? std::vector<Vector3>{Vector3(50, 10, 150), soldier} : std::vector<Vector3>{};
        };
        // Fixes each integer draw at 1; the flee rows expect the second of the two flee points,
        // (20, 10, 20).
        arena::battle::AIHooks().range = [](std::int32_t, std::int32_t) { return 1; };
        Place(*m, 2, Vector3(50, 10, 50 + row.enemyDistance));
        if (!row.fleePoints) m->runawayPoses.clear();
        if (row.playerDead) Status(*m, 0) = BS::Death;
        // Undoes the 1.2 seconds that Duel() let pass, so the robot is not yet due to choose.
        if (row.freshStamp) m->troops[1]->ControlCharacterMovement->cTroop->animStartTime = engine::Time::time();
        auto& robot = *m->troops[1];
        robot.nowPower = row.own;
        // A marker position that no branch would choose, which shows whether the decision wrote a
        // destination.
        const Vector3 before(1, 2, 3);
        robot.moveToPosAI = before;
        Decide(*m, 1);

        const auto target = robot.attackTarget.lock();
        const auto status = Status(*m, 1);
        switch (row.outcome) {
            case Outcome::Attack:
                EXPECT_EQ(target, m->troops[2]);
                EXPECT_TRUE(Near(robot.moveToPosAI, Pos(*m, 2)));
                break;
            case Outcome::Soldier:
                EXPECT_FALSE(target);
                EXPECT_TRUE(Near(robot.moveToPosAI, soldier));
                break;
            case Outcome::FleeMarked:
            case Outcome::FleeUnmarked:
                EXPECT_FALSE(target);
                EXPECT_TRUE(Near(robot.moveToPosAI, Vector3(20, 10, 20)));
                EXPECT_EQ((status & BS::RunAway) != 0, row.outcome == Outcome::FleeMarked);
                break;
            case Outcome::TurnOnPlayer:
                // The player stands about 212 away, far outside the search range, so this choice
                // does not depend on the enemy search.
                EXPECT_EQ(target, m->troops[0]);
                EXPECT_TRUE(Near(robot.moveToPosAI, Pos(*m, 0)));
                EXPECT_FALSE(status & BS::RunAway);
                break;
            case Outcome::RunInPlace:
                EXPECT_FALSE(target);
                EXPECT_TRUE(Near(robot.moveToPosAI, before));
                break;
            case Outcome::Wait:
                EXPECT_FALSE(target);
                EXPECT_TRUE(status & BS::Idle);
                EXPECT_TRUE(Near(robot.moveToPosAI, before));
                // Goes on to the next row and so skips the check below the switch; the other
                // outcomes, running in place included, must leave the robot moving.
                continue;
        }
        EXPECT_TRUE(status & BS::Moving);
    }
}

TEST_F(ArenaAITest, TiesGoToTheEarlierTroopAndTheDeadAreSkipped) {
    auto m = Duel();
    ASSERT_TRUE(m);
    // The player at equal distance from both robots, inside R: it locks on to robot 1 and follows it.
    Place(*m, 0, Vector3(50, 10, 58));
    // Robot 1 at z 50 and robot 2 at z 66 are both 8 from the player at z 58, inside the touch
    // range of 10.
    Place(*m, 2, Vector3(50, 10, 66));
    Decide(*m, 0);
    EXPECT_EQ(m->troops[0]->attackTarget.lock(), m->troops[1]);
    EXPECT_EQ(m->TargetTroop, m->troops[1]);
    EXPECT_TRUE(m->troops[0]->areanStatus & arena::battle::ArenaStatus::Following);

    // From robot 1, troops 0 and 2 are both 8 away: the search keeps the first in the map's order,
    // and passes over the dead one.
    Place(*m, 0, Vector3(50, 10, 42));
    Place(*m, 2, Vector3(50, 10, 58));
    m->refreshID = 1;
    // The range is inclusive: a troop exactly 8 away is found with 8.0 and missed with 7.9.
    EXPECT_EQ(m->DoFind(*m->troops[1], 8.0f), m->troops[0]);
    EXPECT_EQ(m->DoFind(*m->troops[1], 7.9f), nullptr);
    Status(*m, 0) = BS::Death;
    EXPECT_EQ(m->DoFind(*m->troops[1], 8.0f), m->troops[2]);
}

TEST_F(ArenaAITest, AChasingRobotSwitchesWithinTwoRangesOnlyToAStrictlyWeakerTroop) {
    for (const std::int64_t otherPower : {99, 100}) {
        // The robot and its target both have power 100, so 99 is strictly weaker and 100 is a tie
        // that must not cause a switch.
        SCOPED_TRACE(otherPower);
        auto m = Duel();
        ASSERT_TRUE(m);
        auto& robot = *m->troops[1];
        // The robot stands at x 50, so the target is 25 away and the player 15, between one range
        // (10) and two (20).
        Place(*m, 2, Vector3(75, 10, 50));  // the target, beyond R
        Place(*m, 0, Vector3(65, 10, 50));  // within 2R
        m->troops[0]->nowPower = otherPower;
        robot.attackTarget = m->troops[2];
        // Sets the robot running first, so that the decision follows the rules for a chase and not
        // those for an idle robot.
        m->DoRun(robot, Pos(*m, 2));
        Decide(*m, 1);
        const auto expected = otherPower < 100 ? m->troops[0] : m->troops[2];
        EXPECT_EQ(robot.attackTarget.lock(), expected);
        EXPECT_TRUE(Near(robot.moveToPosAI, expected->gameObject->transform()->position()));
    }
}

TEST_F(ArenaAITest, AMovingRobotAttacksInReachAndDropsADeadTarget) {
    auto m = Duel();
    ASSERT_TRUE(m);
    auto& robot = *m->troops[1];
    // Only 5 from the robot, within the touch range, so the next decision starts the fight.
    Place(*m, 2, Vector3(55, 10, 50));
    robot.attackTarget = m->troops[2];
    m->DoRun(robot, Pos(*m, 2));
    Decide(*m, 1);
    EXPECT_TRUE(Status(*m, 1) & BS::Fighting);
    EXPECT_EQ(m->troops[2]->DamageSourceTroop.lock(), m->troops[1]);
    // Attacking ends the run: the destination becomes the robot's own position.
    EXPECT_TRUE(Near(robot.moveToPosAI, Pos(*m, 1)));

    // Sends the robot running again, since the decision before left it fighting; the dead target
    // must then be dropped without stopping it.
    m->DoRun(robot, Pos(*m, 2));
    Status(*m, 2) = BS::Death;
    Decide(*m, 1);
    EXPECT_FALSE(robot.attackTarget.lock());
    EXPECT_TRUE(Status(*m, 1) & BS::Moving);
}

TEST_F(ArenaAITest, ThePlayerReaimsAtItsFollowedTargetOnceItMovedAway) {
    auto m = Duel();
    ASSERT_TRUE(m);
    auto& player = *m->troops[0];
    m->SetSelectTarget(m->troops[2]);
    m->MoveTroopToDest(player, *m->troops[2]);
    Place(*m, 2, Vector3(200, 10, 60));  // 10 from where the player aims: not yet
    Decide(*m, 0);
    EXPECT_TRUE(Near(player.moveToPosAI, Vector3(200, 10, 50)));
    // Now 11 from the aimed point at z 50. The gap is taken from that point and not from the
    // player, who is still about 140 away.
    Place(*m, 2, Vector3(200, 10, 61));
    Decide(*m, 0);
    EXPECT_TRUE(Near(player.moveToPosAI, Vector3(200, 10, 61)));
    // The followed target dies: the player stops and the selection is cleared.
    Status(*m, 2) = BS::Death;
    Decide(*m, 0);
    EXPECT_TRUE(Status(*m, 0) & BS::Idle);
    EXPECT_EQ(m->TargetTroop, nullptr);
    EXPECT_FALSE(player.areanStatus & arena::battle::ArenaStatus::Following);
}

TEST_F(ArenaAITest, EachFightSecondDrawsLightningAndFleeChances) {
    struct Row {
        const char* name;
        std::int64_t fighter;
        std::int32_t lightningDraw;
        float fleeDraw;
        std::int64_t own;
        bool casts;
        bool flees;
    };
    // Fleeing needs both power of at most half the enemy's 100 and a draw strictly below 0.25, so
    // 50 with 0.24 flees, while 50 with 0.25 and 51 with 0.0 stay. The second row draws 0.0 at
    // full power, which shows that the draw alone is not enough.
    const Row rows[] = {
        {"a draw of 10 casts", 1, 10, 0.9f, 100, true, false},
        {"a draw of 11 does not", 1, 11, 0.0f, 100, false, false},
        {"weak, draw under the chance: flees", 1, 50, 0.24f, 50, false, true},
        {"weak, draw at the chance: stays", 1, 50, 0.25f, 50, false, false},
        {"not weak enough never flees", 1, 50, 0.0f, 51, false, false},
        {"the player never casts nor flees", 0, 0, 0.0f, 1, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto m = Duel();
        ASSERT_TRUE(m);
        // Puts the fighter 5 from troop 2 at (200, 50), so the target is in reach throughout.
        Place(*m, row.fighter, Vector3(195, 10, 50));
        auto& fighter = *m->troops[row.fighter];
        fighter.nowPower = row.own;
        fighter.attackTarget = m->troops[2];
        int casts = 0;
        auto& hooks = arena::battle::AIHooks();
        // Only the draw with an upper bound of 100 gets the row's number; other integer draws get
        // their lower bound.
        hooks.range = [&](std::int32_t min, std::int32_t max) { return max == 100 ? row.lightningDraw : min; };
        hooks.value = [&] { return row.fleeDraw; };
        hooks.useSkill = [&](world::PlayerTroopData& caster, world::PlayerTroopData& target) {
            EXPECT_EQ(&caster, &fighter);
            EXPECT_EQ(&target, m->troops[2].get());
            ++casts;
        };
        fighter.ControlCharacterMovement->DoAttack(m->troops[2]->ControlCharacterMovement->cTroop->troopIndex);
        Decide(*m, row.fighter);  // under a second into the fight: no beat yet
        EXPECT_EQ(casts, 0);
        // Carries the fight past its first full second, but not as far as the second one.
        engine::FrameLoop::Instance().StepSeconds(1.1f);
        Decide(*m, row.fighter);
        EXPECT_EQ(casts, row.casts ? 1 : 0);
        EXPECT_EQ((Status(*m, row.fighter) & BS::RunAway) != 0, row.flees);
        // The module still owns troop 2, so an expired pointer here means that fleeing cleared the
        // target.
        EXPECT_EQ(fighter.attackTarget.expired(), row.flees);
        // A robot that fled is out of the fight, so the repeat check below applies only to those
        // still in it.
        if (row.flees) continue;
        Decide(*m, row.fighter);  // the same second beats once
        EXPECT_EQ(casts, row.casts ? 1 : 0);
    }
}

}  // namespace
