#include "arena/battle/ArenaAI.h"
#include "features/tasks/GuideInstance.h"
#include "tables/system/Const.pb.h"
#include "tests/arena_battle/DuelFixture.h"
#include "world/objects/MapDistances.h"

namespace {

using arena::battle::ArenaModule;
using engine::Vector3;
namespace ST = ::crowd::SoldierType;

class ArenaLooseSoldiersTest : public arenatest::DuelFixture {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        ExcelToProtobuf::Const sizes;
        sizes.set_id(122);
        sizes.set_key("c122");
        for (float n : {2.0f, 3.0f, 1.0f}) sizes.add_float_values(n);
        AddRow("Table_Const", tables_test::Entry(122, sizes));
        AddConst(124, "c124", 1.0f);  // touch time to take a soldier
        arenaRow.add_soldier_id(1);   // Arena_soldier 1: type 1 (infantry), level 1
        arenaRow.add_soldier_id(2);   // level 2: one star above the arena's level 1
        arenaRow.set_refresh_round(1);
        arenaRow.add_refresh_soldier(4);  // type 2 (cavalry)
        world::MapDistances::Current().player_collect_distance = 3.0f;  // touch range 6
        // The robots keep off the soldiers, so that every touch here is the test's own.
        arena::battle::AIHooks().looseSoldiers = [] { return std::vector<Vector3>{}; };
    }
    // The troops far apart, the player at `at`.
    static void Spread(ArenaModule& m, const Vector3& at) {
        for (auto& [id, troop] : m.troops) Place(*troop, Vector3(60.0f + 40.0f * static_cast<float>(id), 10, 185));
        Place(*m.troops[0], at);
    }
    // Steps whole ten-frame rounds (each troop is visited once per round).
    static void Rounds(int n) { Step(10 * n); }
};

TEST_F(ArenaLooseSoldiersTest, WavesTakeTheirSizeInTurnKindsByRoundAndStayInTheSquare) {
    auto m = Fight();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->singleSoldiers.empty());  // no Soldier_num list: no first wave
    m->ZoneRange_NowSize = 1000.0f;          // points far outside the square
    std::vector<std::size_t> sizes;
    std::vector<std::set<std::int32_t>> kinds;
    for (int wave = 0; wave < 5; ++wave) {
        const auto before = m->singleSoldiers;
        m->CreateSoldierByWave();
        sizes.push_back(m->singleSoldiers.size() - before.size());
        std::set<std::int32_t> k;
        for (const auto& [id, s] : m->singleSoldiers) {
            if (before.contains(id)) continue;
            k.insert(s.soldier_cfgId);
            EXPECT_GE(s.pos.x, 58.0f);
            EXPECT_LE(s.pos.x, 190.0f);
            EXPECT_GE(s.pos.z, 58.0f);
            EXPECT_LE(s.pos.z, 190.0f);
            EXPECT_GE(s.pos.y, 10.1f);
            EXPECT_EQ(s.soldierType, s.soldier_cfgId == 4 ? ST::Cavalry : ST::Infantry);
        }
        kinds.push_back(k);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 3, 1, 1, 1}));
    EXPECT_EQ(kinds[0], (std::set<std::int32_t>{1, 2}));  // wave 1: the Soldier_id kinds in turn
    for (int w = 1; w < 5; ++w) EXPECT_EQ(kinds[w], (std::set<std::int32_t>{4})) << w;
    EXPECT_EQ(m->CreateSoldierNumber, 3);

    // A point off the square lands on its edge; a star for a row above the arena's level.
    m->CreateSoldier(Vector3(40, 10, 200), 2, false);
    const auto& last = m->singleSoldiers.rbegin()->second;
    EXPECT_EQ(last.soldier_cfgId, 2);
    EXPECT_EQ(last.pos.x, 58.0f);
    EXPECT_EQ(last.pos.z, 190.0f);
    const auto* body = Crowd()->Body(last.soldierId);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->starLevel, 1);
}

TEST_F(ArenaLooseSoldiersTest, FirstWaveRingsEveryTroopInsideTheSquare) {
    arenaRow.add_soldier_num(3);
    arenaRow.set_player_have_num_soldier(2);
    Enter();
    auto m = Module();
    ASSERT_TRUE(m);
    BindModels(*m);
    for (auto& [id, troop] : m->troops) Place(*troop, Vector3(60, 10, 60));  // near the corner
    m->FightStart();
    EXPECT_EQ(m->singleSoldiers.size(), 3 * m->troops.size());
    for (const auto& [id, s] : m->singleSoldiers) {
        EXPECT_GE(s.pos.x, 58.0f);
        EXPECT_GE(s.pos.z, 58.0f);
        const float dx = s.pos.x - 60, dz = s.pos.z - 60;
        EXPECT_LE(dx * dx + dz * dz, 30.0f * 30.0f + 1.0f);
    }
}

TEST_F(ArenaLooseSoldiersTest, ASingleTouchTakesTheSoldierAfterTheTouchTimeAContestedOneWaits) {
    auto m = Fight();
    ASSERT_TRUE(m);
    Spread(*m, Vector3(100, 10, 100));
    m->CreateSoldier(Vector3(101, 10, 100), 1, false);
    ASSERT_EQ(m->singleSoldiers.size(), 1u);
    const auto id = m->singleSoldiers.begin()->first;
    const auto given = m->troopSoldiers[0].size();
    Rounds(1);  // the player's touch begins
    EXPECT_EQ(m->singleSoldiers.at(id).touchStatus.size(), 1u);
    EXPECT_EQ(Crowd()->soldiers().at(id).status, 0);  // shown as touched once
    Rounds(5);  // under a second
    EXPECT_TRUE(m->singleSoldiers.contains(id));
    Rounds(2);
    ASSERT_FALSE(m->singleSoldiers.contains(id));
    ASSERT_EQ(m->troopSoldiers[0].size(), given + 1);
    const auto& got = m->troopSoldiers[0].back();
    EXPECT_EQ(got.SoldierType, ST::Infantry);
    EXPECT_EQ(got.Power, 41);
    EXPECT_EQ(got.maxPower, 41);
    EXPECT_EQ(got.Atk, 2.0f);

    // A robot arrives as well: nobody takes it; the robot's death leaves the player's touch alone.
    m->CreateSoldier(Vector3(101, 10, 100), 1, false);
    const auto second = m->singleSoldiers.begin()->first;
    // Both held there: their own decisions would take them off to the fight.
    for (int i = 0; i < 10; ++i) {
        Place(*m->troops[0], Vector3(100, 10, 100));
        Place(*m->troops[1], Vector3(99, 10, 100));
        Rounds(1);
    }
    EXPECT_EQ(m->singleSoldiers.at(second).touchStatus.size(), 2u);
    EXPECT_EQ(Crowd()->soldiers().at(second).status, 2);  // contested
    m->ArenaTroopDead(1, nullptr);
    EXPECT_EQ(m->singleSoldiers.at(second).touchStatus.size(), 1u);
    EXPECT_EQ(Crowd()->soldiers().at(second).status, 0);
    Place(*m->troops[0], Vector3(100, 10, 100));
    Rounds(1);  // the player's touch began long ago
    EXPECT_FALSE(m->singleSoldiers.contains(second));
}

TEST_F(ArenaLooseSoldiersTest, OldSoldiersExpireTutorialOnesStayAndLoseTheirArrowWhenTaken) {
    auto m = Fight();
    ASSERT_TRUE(m);
    Spread(*m, Vector3(100, 10, 100));
    m->CreateSoldier(Vector3(150, 10, 150), 1, false);
    m->CreateSoldier(Vector3(101, 10, 100), 1, true);
    ASSERT_EQ(m->singleSoldiers.size(), 2u);
    auto& guide = features::GuideInstance::Instance();
    ASSERT_EQ(guide.soldierIds.size(), 1u);
    const auto guided = static_cast<std::int32_t>(guide.soldierIds[0].id);
    for (auto& [id, s] : m->singleSoldiers) s.aliveTime -= 61.0f;
    Place(*m->troops[0], Vector3(170, 10, 100));  // out of reach of both
    Rounds(1);
    ASSERT_EQ(m->singleSoldiers.size(), 1u);
    EXPECT_TRUE(m->singleSoldiers.contains(guided));
    Place(*m->troops[0], Vector3(100, 10, 100));
    Rounds(8);
    EXPECT_TRUE(m->singleSoldiers.empty());
    EXPECT_TRUE(guide.soldierIds.empty());
}

}  // namespace
