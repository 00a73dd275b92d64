#include "arena/battle/ArenaSkill.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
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

namespace {

// The lightning and the heal, with effect templates that carry particle systems, and the scene's
// light.
class ArenaLightningTest : public arenatest::DuelFixture {
protected:
    void SetUp() override {
        DuelFixture::SetUp();
        const std::string particles = R"({"name": "a", "components": [{"type": "ParticleSystem"}]},
                                         {"name": "b", "components": [{"type": "ParticleSystem"}]})";
        AddTemplate("hero_shandian_01", R"({"name": "hero_shandian_01", "children": [)" + particles + "]}");
        AddTemplate("hero_huixue", R"({"name": "hero_huixue"})");
        UsePack();
    }
    // A duel at (level, stage) with the scene's light at colour grey, intensity 1.
    std::shared_ptr<ArenaModule> FightAt(std::int32_t level, std::int32_t stage) {
        arenaRow.set_level(level);
        arenaRow.set_stage(stage);
        features::ArenaInstance::Instance().SetArenaLevel(level);
        features::ArenaInstance::Instance().SetArenaStage(stage);
        auto m = Fight();
        if (!m) return nullptr;
        light = engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
        light->SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
        light->SetIntensity(1);
        m->Skill_Init();
        return m;
    }
    std::int32_t PowerOf(ArenaModule& m, std::int64_t id) {
        return Crowd()->GetTroopPower(m.troops[id]->ControlCharacterMovement->cTroop->troopIndex).first;
    }
    static std::size_t Effects() {
        std::size_t n = 0;
        for (const auto& root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects())
            n += root->IsAlive() && root->GetName().rfind("hero_shandian_01", 0) == 0;
        return n;
    }
    std::shared_ptr<engine::Light> light;
};

// Robots fight with three soldiers of power 61, the player with two of 41, every attack 2: the
// player's strike sums 164 and a robot's 366, except that in level 1 stage 1 the player's is
// 2000 (every robot soldier falls) and robots cast none.
TEST_F(ArenaLightningTest, LightningDamageByArenaAndCaster) {
    struct Case {
        std::int32_t level, stage;
        bool robot;
        std::int32_t drop;
        std::size_t effects;
    };
    const Case cases[] = {{1, 1, false, 183, 1}, {2, 1, false, 165, 1}, {1, 1, true, 0, 0}, {2, 1, true, 82, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "-" << c.stage << (c.robot ? " robot" : " player"));
        auto m = FightAt(c.level, c.stage);
        ASSERT_TRUE(m);
        auto& caster = *m->troops[c.robot ? 1 : 0];
        auto& target = *m->troops[c.robot ? 0 : 1];
        const auto before = PowerOf(*m, target.id);
        if (c.robot) {
            m->AI_UseSkill(caster, target);
        } else {
            m->TargetTroop = m->troops[1];
            m->UseSkill();
        }
        Step();
        EXPECT_EQ(before - PowerOf(*m, target.id), c.drop);
        EXPECT_EQ(target.DamageSourceTroop.lock().get(), c.drop ? &caster : nullptr);
        EXPECT_EQ(Effects(), c.effects);
        if (c.robot && c.effects) {
            // A robot's strike is red, plays its first system and is gone after 2 s.
            auto effect = engine::GameObject::Find("hero_shandian_01(Clone)");
            ASSERT_TRUE(effect);
            const auto systems = effect->GetComponentsInChildren<engine::ParticleSystem>(true);
            ASSERT_EQ(systems.size(), 2u);
            for (const auto& s : systems) EXPECT_EQ(s->startColor(), engine::Color(1, 0, 0, 1));
            EXPECT_TRUE(systems[0]->isPlaying());
            EXPECT_EQ(effect->transform()->localScale(), engine::Vector3(3.5f, 3.5f, 3.5f));
            engine::FrameLoop::Instance().StepSeconds(2.3f);  // timers run in ten-frame turns
            EXPECT_EQ(Effects(), 0u);
        }
        app::MapManager::Instance().TravelToScene("TheWorld", false);
        Step(3);
    }
}

// The player's effect is made once and reused; its particles go off 2 s after a strike, and the
// light flashes to the strike's colour at intensity 5 within 0.1 s, then eases back in 0.75 s.
TEST_F(ArenaLightningTest, PlayersStrikeCoolsDownReusesItsEffectAndFlashesTheLight) {
    auto m = FightAt(2, 1);
    ASSERT_TRUE(m);
    m->TargetTroop = nullptr;
    m->UseSkill();  // no target: the effect shows at the player, nothing is hit
    EXPECT_FLOAT_EQ(m->GetSkillProgress(), 1.0f);
    ASSERT_TRUE(m->skillEffectTran && m->skillParticle);
    const auto effect = m->skillEffectTran;
    EXPECT_EQ(effect->localScale(), engine::Vector3(3, 3, 3));
    EXPECT_EQ(effect->position(), m->troops[0]->gameObject->transform()->position());
    EXPECT_FALSE(m->troops[1]->DamageSourceTroop.lock());
    EXPECT_FLOAT_EQ(light->intensity(), 1.0f) << "no flash without a target";

    engine::FrameLoop::Instance().StepSeconds(5.0f);
    EXPECT_NEAR(m->GetSkillProgress(), 0.5f, 0.01f);
    engine::FrameLoop::Instance().StepSeconds(5.1f);
    EXPECT_LE(m->GetSkillProgress(), 0.0f);

    m->TargetTroop = m->troops[1];
    m->UseSkill();
    EXPECT_EQ(m->skillEffectTran, effect);
    EXPECT_EQ(effect->localScale(), engine::Vector3(3.5f, 3.5f, 3.5f));
    EXPECT_TRUE(m->skillParticle->isPlaying());
    EXPECT_TRUE(m->skillParticle->gameObject()->activeSelf());
    Step(6);  // 0.1 s
    EXPECT_FLOAT_EQ(light->intensity(), 5.0f);
    EXPECT_EQ(light->color(), engine::Color(0.3f, 0.3f, 1, 1));
    Step(3);
    EXPECT_LT(light->intensity(), 5.0f) << "easing back";
    Step(42);  // 0.75 s
    EXPECT_FLOAT_EQ(light->intensity(), 1.0f);
    EXPECT_FLOAT_EQ(light->intensity(), 1.0f);
    EXPECT_EQ(light->color(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    engine::FrameLoop::Instance().StepSeconds(0.3f);
    EXPECT_TRUE(m->skillParticle->gameObject()->activeSelf());
    engine::FrameLoop::Instance().StepSeconds(1.2f);
    EXPECT_FALSE(m->skillParticle->gameObject()->activeSelf());
}

// Leaving the arena with the strikes' 2 s timers and the light's tween pending.
TEST_F(ArenaLightningTest, ExitWithStrikeTimersPending) {
    auto m = FightAt(2, 1);
    ASSERT_TRUE(m);
    m->TargetTroop = m->troops[1];
    m->UseSkill();
    m->AI_UseSkill(*m->troops[1], *m->troops[0]);
    m->UseSkillHpUp(*m->troops[0]);
    m.reset();
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    engine::FrameLoop::Instance().StepSeconds(4.0f);
    EXPECT_FALSE(app::MapManager::Instance().ArenaModule());
}

TEST_F(ArenaLightningTest, HealNeedsPowerAndAnEndedCoolDown) {
    auto m = FightAt(2, 1);
    ASSERT_TRUE(m);
    auto& player = *m->troops[0];
    const auto before = PowerOf(*m, 0);
    player.nowPower = 0;
    m->UseSkillHpUp(player);
    Step();
    EXPECT_EQ(PowerOf(*m, 0), before);
    player.nowPower = 10;
    m->UseSkillHpUp(player);
    EXPECT_FLOAT_EQ(player.SkillCDTime_HpUp1, 2.0f);
    Step();
    // Two soldiers of 41 gain 12 each; the hero has none to gain.
    EXPECT_EQ(PowerOf(*m, 0), before + 24);
    m->UseSkillHpUp(player);
    Step();
    EXPECT_EQ(PowerOf(*m, 0), before + 24) << "still cooling down";
    auto effect = player.gameObject->transform()->Find("hero_huixue(Clone)");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
    // Timers run in ten-frame turns: give each its turn.
    engine::FrameLoop::Instance().StepSeconds(2.8f);
    EXPECT_TRUE(effect->IsAlive());
    engine::FrameLoop::Instance().StepSeconds(0.4f);
    EXPECT_FALSE(player.gameObject->transform()->Find("hero_huixue(Clone)"));
}

}  // namespace
