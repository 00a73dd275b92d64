/*
 * Fights the same eight-troop battle several times under different job and pass modes and requires
 * the raw body and troop tables to match byte for byte after each frame. Fight builds a fresh
 * manager, drives it with a fixed clock and fixed orders, and returns one snapshot per frame, so
 * any difference must come from the way the passes ran. Two more tests end a manager straight
 * after ScheduleSimulation, once through OnDestroy and once by dropping it. The job mode is set
 * through static calls, so each test picks one before making its manager.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/jobs/JobSystem.h"
#include "tests/crowd/CrowdFixture.h"

namespace crowdtest {
namespace {

using engine::Vector3;

class CrowdThreadsTest : public CrowdTest {
protected:
    void TearDown() override {
        // Puts the job mode the test chose back to serial before the base fixture takes down its
        // own state.
        engine::JobSystem::UseSerial();
        CrowdTest::TearDown();
    }

    // Eight troops of 80 on a circle, each attacking the next; the callers' usual upkeep between
    // frames (round numbers, fallen soldiers). Returns the tables after every frame.
    std::vector<std::vector<unsigned char>> Fight(int frames, ::crowd::PassMode mode) {
        // A second Fight in one test must start at time 0 as well, not at the 599/30 (about 19.97)
        // where the previous loop left the clock.
        now = 0;
        auto& m = Make(ModuleType::Arena);
        m.SetPassMode(mode);
        std::vector<int> slots;
        for (int i = 0; i < 8; ++i) {
            // 0.785398 is a quarter of pi, so the eight troops stand evenly spaced on a circle of
            // radius 30, each facing the centre.
            const float a = static_cast<float>(i) * 0.785398f;
            const Vector3 pos{30 * std::cos(a), 0, 30 * std::sin(a)};
            slots.push_back(ArenaTroop(pos, Vector3{0, 0, 0} - pos, {16, 16, 16, 16}, 400 + 20 * i, 0.02f + 0.005f * i));
        }
        std::vector<std::vector<unsigned char>> out;
        const float dt = 1.0f / 30.0f;
        for (int f = 0; f < frames; ++f) {
            now = static_cast<float>(f) * dt;
            // Orders come after 30 frames, one second of fight time; the modulo closes the ring,
            // so troop 7 attacks troop 0.
            if (f == 30) {
                for (int i = 0; i < 8; ++i) {
                    m.DoAttack(slots[static_cast<std::size_t>(i)], slots[static_cast<std::size_t>((i + 1) % 8)]);
                    m.ResetRoundNumber(slots[static_cast<std::size_t>(i)], 1);
                }
            }
            // With 600 frames this runs at 60, 90 and so on up to 570; frame 30 is left out
            // because it has just set the round number to 1.
            if (f > 30 && f % 30 == 0) {
                for (int s : slots) m.ResetRoundNumber(s, 999999);
            }
            // Frames ending in 8 and 9 wrap to troops 0 and 1, which therefore get two calls in
            // every ten frames.
            m.UpdateTroopDeadBody(slots[static_cast<std::size_t>(f % 10) % 8]);
            m.UpdateAt(dt, now);
            // The snapshot is raw memory, bodies first and troops after them, so even a difference
            // in padding or in the last bit of a float counts.
            std::vector<unsigned char> bytes(m.bodies().size_bytes() + m.troops().size_bytes());
            std::memcpy(bytes.data(), m.bodies().data(), m.bodies().size_bytes());
            std::memcpy(bytes.data() + m.bodies().size_bytes(), m.troops().data(), m.troops().size_bytes());
            out.push_back(std::move(bytes));
        }
        return out;
    }
};

TEST_F(CrowdThreadsTest, SerialAndParallelFightsAreIdenticalEveryFrame) {
    using ::crowd::PassMode;
    engine::JobSystem::UseSerial();
    const auto serial = Fight(600, PassMode::Jobs);
    EXPECT_EQ(serial, Fight(600, PassMode::Inline));
    int deaths = 0;
    for (const auto& b : manager->bodies()) deaths += (b.status & BS::Death) != 0 || b.status == BS::NoUsed;
    EXPECT_GT(deaths, 100);  // the fight really kills soldiers
    engine::JobSystem::UseParallel(8);
    const auto parallel = Fight(600, PassMode::Jobs);
    // The loop below indexes both results by the serial length, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(serial.size(), parallel.size());
    for (std::size_t f = 0; f < serial.size(); ++f) {
        if (serial[f] != parallel[f]) {
            std::size_t i = 0;
            while (serial[f][i] == parallel[f][i]) ++i;
            // The message takes 72 bytes as one body record: byte 150 reads as body 2, offset 6.
            // It only fits offsets inside the bodies part, as the troops follow it.
            FAIL() << "frame " << f << " differs at byte " << i << " (body " << i / 72 << " offset " << i % 72 << ")";
        }
    }
}

TEST_F(CrowdThreadsTest, OnDestroyWhileAPassIsScheduledWaitsForIt) {
    engine::JobSystem::UseParallel(4);
    auto& m = Make(ModuleType::Arena);
    m.SetPassMode(::crowd::PassMode::Jobs);
    const int a = ArenaTroop({0, 0, 0}, {0, 0, 1}, {16, 16, 16, 16});
    const int b = ArenaTroop({0, 0, 8}, {0, 0, -1}, {16, 16, 16, 16});
    m.DoAttack(a, b);
    m.ScheduleSimulation(0.033f, 1.0f);
    m.OnDestroy();
    // Copied after OnDestroy has returned, so the comparison below shows only what the later
    // UpdateAt changed.
    const auto before = std::vector<::crowd::CharacterBodyMovement>(m.bodies().begin(), m.bodies().end());
    m.UpdateAt(0.033f, 2.0f);  // a destroyed manager does nothing
    EXPECT_EQ(0, std::memcmp(before.data(), m.bodies().data(), m.bodies().size_bytes()));
    EXPECT_EQ(m.AddTroop({}, {0, 0, 1}, 0), -1);
    manager.reset();
    // Any pass still outstanding would have to finish here, after its manager has been let go.
    engine::JobSystem::CompleteAll();
}

TEST_F(CrowdThreadsTest, DroppingAManagerWithScheduledWorkWaitsForIt) {
    engine::JobSystem::UseParallel(4);
    auto& m = Make(ModuleType::WorldMap);
    m.SetPassMode(::crowd::PassMode::Jobs);
    for (int i = 0; i < 100; ++i) {
        const int s = m.AddTroop({static_cast<float>(i), 0, 0}, {0, 0, 1}, 0);
        Bind(s, ST::Hero);
        m.ModifyTroopSoldierCount(s, ST::Hero, 1);
        m.PlayAnimation(s, AN::Idle, BS::Init);
    }
    m.ScheduleSimulation(0.033f, 1.0f);
    // The handle is taken out before the drop, since the manager can't be asked for it afterwards.
    engine::JobHandle work = m.SimulationHandle();
    bool completed = false;
    work.AddCompletion([&completed] { completed = true; });
    manager.reset();
    EXPECT_TRUE(work.IsCompleted());  // the drop waited for the passes
    EXPECT_TRUE(completed);           // and completed them, on this thread
    TroopManager::OnFinished();
    TroopManager::Initialization();
    EXPECT_TRUE(TroopManager::Initialized());
}

}  // namespace
}  // namespace crowdtest
