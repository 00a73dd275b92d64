// One seed, one fixed frame time: an eight-troop duel plays to its end the same way frame for
// frame whether the crowd's passes run on the main thread or on worker threads.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/jobs/JobSystem.h"
#include "tests/arena_battle/DuelFixture.h"
#include "world/objects/MapDistances.h"

namespace {

using arena::battle::ArenaModule;
using world::PlayerTroopData;

// What the duel showed: every troop's place and power at every frame, the deaths in the order the
// screen hears them, and the frame of each.
struct Record {
    std::vector<float> places;
    std::vector<std::int32_t> powers;
    std::vector<std::int64_t> deaths;
    std::vector<std::int32_t> deathFrames;
    std::int32_t frames = 0;
    std::int32_t rank = 0;
    bool operator==(const Record&) const = default;
};

class SeededDuelTest : public arenatest::DuelFixture {
protected:
    // Seven robots of unlike strength; a zone of 120 that shrinks by 15 at every half minute and
    // burns at least 20 a second outside; waves of loose soldiers.
    void SetUp() override {
        DuelFixture::SetUp();
        for (const auto& [id, value] : std::map<std::int32_t, float>{{119, 120}, {120, 15}, {121, 2}, {124, 1}})
            AddConst(id, "c" + std::to_string(id), value);
        ExcelToProtobuf::Const sizes;
        sizes.set_id(122);
        sizes.set_key("c122");
        for (float n : {10.0f, 15.0f, 20.0f, 25.0f}) sizes.add_float_values(n);
        AddRow("Table_Const", tables_test::Entry(122, sizes));
        arenaRow.set_npc_num(7);
        arenaRow.set_npc_have_num_soldier(6);
        arenaRow.set_npc_power(0, 0.8f);
        arenaRow.set_npc_power(1, 1.6f);
        arenaRow.set_fog_dmg_lmt(20);
        arenaRow.add_soldier_num(2);
        arenaRow.add_soldier_id(1);
        arenaRow.set_refresh_round(1);
        arenaRow.add_refresh_soldier(4);
        world::MapDistances::Current().player_collect_distance = 3.0f;
    }
    void TearDown() override {
        engine::JobSystem::UseSerial();
        DuelFixture::TearDown();
    }

    Record Play(bool parallel) {
        Record r;
        if (parallel) engine::JobSystem::UseParallel(4);
        else engine::JobSystem::UseSerial();
        engine::Random::InitState(20261227);
        auto m = Fight();
        if (!m) return r;
        Crowd()->SetPassMode(::crowd::PassMode::Jobs);
        std::int32_t frame = 0;
        const auto heard =
            core::MyEventAction<std::shared_ptr<PlayerTroopData>, std::shared_ptr<PlayerTroopData>>::FromClosure(
                [&r, &frame](std::shared_ptr<PlayerTroopData>, std::shared_ptr<PlayerTroopData> dead) {
                    r.deaths.push_back(dead ? dead->id : -1);
                    r.deathFrames.push_back(frame);
                },
                &r);
        core::EventManager::Instance().Subscribe(core::ArenaTroopDead_UI, heard);
        std::vector<std::int64_t> fallen;  // troops in the order their crowd rows show death
        // The in-battle screen's part: a zone shrink and a wave every half minute of the duel.
        constexpr std::int32_t kFramesPerHalfMinute = 30 * 30;
        constexpr std::int32_t kLastFrame = 12 * kFramesPerHalfMinute;
        const std::size_t troopCount = m->troops.size();
        for (frame = 1; frame <= kLastFrame && r.deaths.size() + 1 < troopCount; ++frame) {
            engine::FrameLoop::Instance().Step(1.0f / 30.0f);
            if (frame % kFramesPerHalfMinute == 0) {
                m->ZoneRange_Change();
                m->CreateSoldierByWave();
            }
            for (const auto& [id, troop] : m->troops) {
                const auto at = troop->gameObject->transform()->position();
                r.places.insert(r.places.end(), {at.x, at.y, at.z});
                const auto& cTroop = troop->ControlCharacterMovement->cTroop;
                r.powers.push_back(Crowd()->GetTroopPower(cTroop->troopIndex).first);
                if ((cTroop->status & ::crowd::BodyStatus::Death) &&
                    std::find(fallen.begin(), fallen.end(), id) == fallen.end())
                    fallen.push_back(id);
            }
        }
        r.frames = frame;
        // The player's rank: one more than the troops still standing when it fell (1 if it stands).
        std::int32_t rank = 1;
        for (std::size_t i = 0; i < r.deaths.size(); ++i)
            if (r.deaths[i] == 0) rank = static_cast<std::int32_t>(troopCount - i);
        r.rank = rank;
        core::EventManager::Instance().Unsubscribe(core::ArenaTroopDead_UI, heard);
        EXPECT_EQ(fallen, r.deaths) << "the screen hears every death in the order the troops fall";
        return r;
    }
};

TEST_F(SeededDuelTest, PlaysToItsEndIdenticallyInSerialAndParallelJobModes) {
    const Record serial = Play(false);
    ASSERT_EQ(serial.deaths.size(), 7u) << "the duel ends with one troop standing within 6 minutes";
    // No troop dies twice.
    std::vector<std::int64_t> sorted = serial.deaths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_GE(serial.rank, 1);
    EXPECT_LE(serial.rank, 8);

    TearDown();
    SetUp();
    const Record parallel = Play(true);
    EXPECT_EQ(parallel.frames, serial.frames);
    EXPECT_EQ(parallel.deaths, serial.deaths);
    EXPECT_EQ(parallel.deathFrames, serial.deathFrames);
    EXPECT_EQ(parallel.rank, serial.rank);
    EXPECT_TRUE(parallel.places == serial.places) << "troop places differ";
    EXPECT_TRUE(parallel.powers == serial.powers) << "troop powers differ";
}

}  // namespace
