#include "arena/battle/ArenaSkill.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "tests/arena_battle/DuelFixture.h"

namespace {

using arena::battle::ArenaModule;
using arena::battle::ArenaSkill;
using engine::Vector3;

class ArenaSkillTest : public arenatest::DuelFixture {
protected:
    // The tests hold at most one fireball object at a time.
    // Throws troop 0's fireball and returns it held still at `at`, facing +x.
    std::shared_ptr<engine::GameObject> Throw(ArenaModule& m, const Vector3& at, float speed = 0.0f) {
        auto& player = *m.troops[0];
        player.nowPower = 100;
        player.SkillCDTime_Fire1 = 0.0f;
        m.UseSkillFire1(player);
        const auto live = Live();
        if (live.size() != 1) return nullptr;
        auto ball = live[0]->gameObject();
        auto skill = ball->GetComponent<ArenaSkill>();
        skill->move_speed = speed;
        ball->transform()->SetPosition(at);
        ball->transform()->SetRotation(engine::Quaternion::LookRotation(Vector3(1, 0, 0)));
        return ball;
    }
    static std::vector<std::shared_ptr<ArenaSkill>> Live() {
        std::vector<std::shared_ptr<ArenaSkill>> out;
        if (auto go = engine::GameObject::Find("SkillFire1"))
            if (auto s = go->GetComponent<ArenaSkill>(); s && s->IsAlive()) out.push_back(s);
        return out;
    }
    std::int32_t PowerOf(ArenaModule& m, std::int64_t id) {
        return Crowd()->GetTroopPower(m.troops[id]->ControlCharacterMovement->cTroop->troopIndex).first;
    }
};

TEST_F(ArenaSkillTest, ThrowNeedsPowerAndAnEndedCoolDown) {
    auto m = Fight();
    ASSERT_TRUE(m);
    auto& player = *m->troops[0];
    player.nowPower = 0;
    m->UseSkillFire1(player);
    EXPECT_TRUE(Live().empty());
    player.nowPower = 1;
    player.SkillCDTime_Fire1 = 0.05f;
    m->UseSkillFire1(player);
    EXPECT_TRUE(Live().empty());
    player.SkillCDTime_Fire1 = 0.0f;
    m->UseSkillFire1(player);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_FLOAT_EQ(player.SkillCDTime_Fire1, 0.1f);
    EXPECT_EQ(Live()[0]->live_time, 2.0f);
}

TEST_F(ArenaSkillTest, HitsOnlyTheFirstTroopInReachInMapOrderAndReturnsToThePool) {
    arenaRow.set_npc_num(3);
    auto m = Fight();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->troops.size(), 4u);
    Place(*m->troops[0], Vector3(60, 10, 60));
    Place(*m->troops[1], Vector3(100, 10, 100));
    Place(*m->troops[2], Vector3(101, 10, 100));
    m->troops[1]->nowPower = 0;  // no power left: never hit
    const auto p2 = PowerOf(*m, 2), p3 = PowerOf(*m, 3);
    auto ball = Throw(*m, Vector3(100.5f, 40.0f, 100.0f));  // height is ignored
    ASSERT_TRUE(ball);
    m->troops[1]->nowPower = 0;
    m->troops[2]->nowPower = 10;
    m->troops[3]->nowPower = 10;
    Place(*m->troops[3], Vector3(100.5f, 10, 101));  // also in reach, later in the map
    Step();
    EXPECT_LT(PowerOf(*m, 2), p2);
    EXPECT_EQ(PowerOf(*m, 3), p3);
    EXPECT_EQ(m->troops[2]->DamageSourceTroop.lock(), m->troops[0]);
    EXPECT_FALSE(m->troops[1]->DamageSourceTroop.lock());
    EXPECT_FALSE(m->troops[3]->DamageSourceTroop.lock());
    // The behaviour removed itself in its own update; the object waits far away in the pool.
    EXPECT_TRUE(Live().empty());
    ASSERT_EQ(m->ListGaFire1.size(), 1u);
    EXPECT_EQ(m->ListGaFire1[0], ball);
    EXPECT_EQ(ball->transform()->position().x, 1000.0f);
    Step(5);
}

TEST_F(ArenaSkillTest, AMissFliesTwoSecondsThenIsReused) {
    auto m = Fight();
    ASSERT_TRUE(m);
    for (auto& [id, troop] : m->troops) Place(*troop, Vector3(60, 10, 60 + 10.0f * static_cast<float>(id)));
    auto ball = Throw(*m, Vector3(70, 11.5f, 150), ArenaSkill::kMoveSpeed);
    ASSERT_TRUE(ball);
    Step(60);  // one second at 60 frames
    EXPECT_NEAR(ball->transform()->position().x, 90.0f, 0.5f);
    EXPECT_EQ(Live().size(), 1u);
    Step(61);
    EXPECT_TRUE(Live().empty());
    ASSERT_EQ(m->ListGaFire1.size(), 1u);
    auto again = Throw(*m, Vector3(70, 11.5f, 150));
    EXPECT_EQ(again, ball);
    EXPECT_TRUE(m->ListGaFire1.empty());
}

TEST_F(ArenaSkillTest, FinishedDuelAndExitDestroyFlyingFireballs) {
    auto m = Fight();
    ASSERT_TRUE(m);
    auto ball = Throw(*m, Vector3(70, 11.5f, 150));
    ASSERT_TRUE(ball);
    m->gameState = arena::battle::GameState::Finish;
    Step();
    EXPECT_FALSE(ball->IsAlive());
    EXPECT_TRUE(m->ListGaFire1.empty());

    // Leaving the arena with one flying: the module goes first, the fireball follows on its own.
    m->gameState = arena::battle::GameState::Fight;
    auto flying = Throw(*m, Vector3(70, 11.5f, 150), ArenaSkill::kMoveSpeed);
    ASSERT_TRUE(flying);
    flying->DontDestroyOnLoad(flying);
    m.reset();
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    Step(3);
    EXPECT_FALSE(app::MapManager::Instance().ArenaModule());
    EXPECT_FALSE(flying->IsAlive());
}

}  // namespace
