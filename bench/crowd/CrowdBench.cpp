// The crowd's frame on its worst cases: the arena fight (8 troops, 160 loose soldiers) and the
// world map (254 walking troops), each simulated serially and with every pass on the job pool of
// 2, 4 and 8 worker threads, and the arena's draw preparation. Ratios: parallel against the serial
// reference of the same run. These figures choose TroopManager::kParallelMinimum.
// Auto, the mode Update uses, keeps both shipped tables on the main thread (their capacities are
// below the threshold), so at these sizes it is the serial figure and has no ratio of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "crowd/TroopManager.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"

namespace {

using ::crowd::AnimationClipInfo;
using ::crowd::ModuleType;
using ::crowd::TroopManager;
using engine::Vector3;
namespace ST = ::crowd::SoldierType;
namespace BS = ::crowd::BodyStatus;
namespace AN = ::crowd::AnimNameArray;

struct Assets {
    std::shared_ptr<engine::Material> mat = std::make_shared<engine::Material>(nullptr);
    std::vector<std::shared_ptr<engine::Mesh>> meshes{std::make_shared<engine::Mesh>("a"),
                                                      std::make_shared<engine::Mesh>("b")};
    std::vector<std::shared_ptr<engine::Texture>> textures{nullptr, nullptr};
    std::vector<AnimationClipInfo> clips = std::vector<AnimationClipInfo>(6, AnimationClipInfo{0, 30, 1.0f});
};

const char* kAssets[5] = {"Hero_1", "Cavalry_10", "Infantry_3", "Archers_2", "Mage_4"};

// 8 troops of 65 (hero and 4 x 16) fighting in pairs, 2 holding troops with 160 loose soldiers,
// 500 tombstones. Powers are high so the fight stays in its steady state.
std::unique_ptr<TroopManager> ArenaCase(Assets& a) {
    if (!TroopManager::Initialized()) TroopManager::Initialization();
    auto m = std::make_unique<TroopManager>(nullptr, std::make_shared<engine::Material>(nullptr), ModuleType::Arena,
                                            1, 1, 2, 1);
    m->SetClock([] { return 0.0f; });
    m->InitSingleSoldierStatus(std::make_shared<engine::Material>(nullptr));
    m->InitTombstone(std::make_shared<engine::Mesh>("tomb"), std::make_shared<engine::Material>(nullptr));
    for (int type = 0; type < 5; ++type) {
        m->InitRandomSoldier(type, kAssets[type], a.mat, nullptr, nullptr, 2, a.meshes, a.textures, a.clips);
        for (int i = 0; i < 32; ++i) m->CreateASoldier(type, {static_cast<float>(i), 0, 50}, i % 3);
    }
    std::vector<int> slots;
    for (int i = 0; i < 8; ++i) {
        const Vector3 pos{static_cast<float>(i / 2) * 40, 0, static_cast<float>(i % 2) * 12};
        const int s = m->AddTroop(pos, {0, 0, i % 2 ? -1.0f : 1.0f}, 0);
        for (int type = 0; type < 5; ++type) {
            m->ModifySoldier(s, type, kAssets[type], a.mat, nullptr, nullptr, 2, a.meshes, a.textures, a.clips, 0);
            const int c = type == 0 ? 1 : 16;
            m->ModifyTroopSoldierCount(s, type, static_cast<std::int16_t>(c));
            std::vector<std::int32_t> p(static_cast<std::size_t>(c), 100000000);
            std::vector<float> atk(static_cast<std::size_t>(c), 0.0001f);
            m->ModifyTroopAllPower(s, type, p, p, atk);
        }
        m->PlayAnimation(s, AN::Idle, BS::Init);
        slots.push_back(s);
    }
    for (int i = 0; i < 8; i += 2) {
        m->DoAttack(slots[static_cast<std::size_t>(i)], slots[static_cast<std::size_t>(i + 1)]);
        m->DoAttack(slots[static_cast<std::size_t>(i + 1)], slots[static_cast<std::size_t>(i)]);
    }
    // Let them close in and start striking.
    for (int f = 0; f < 120; ++f) {
        m->ScheduleSimulation(1.0f / 30, static_cast<float>(f) / 30);
        m->CompleteSimulation();
    }
    for (int i = 0; i < 500; ++i) {
        // Tombstones come from fallen soldiers; here one dead body per troop visit of the slot's last row.
        auto* b = m->Body(slots[static_cast<std::size_t>(i % 8)] * 80 + 64 + 15);
        const auto keep = *b;
        b->status = BS::Death;
        b->animStartTime = -10;
        m->UpdateTroopDeadBody(slots[static_cast<std::size_t>(i % 8)]);
        *b = keep;
        m->ModifyTroopSoldierCount(slots[static_cast<std::size_t>(i % 8)], ST::Mage, 16);
    }
    m->UpdateStarSoldiers();
    return m;
}

// Allocations per frame (after the warm-up frames of the case), as a counter.
void Simulate(benchmark::State& state, TroopManager& m) {
    float t = 10;
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        m.ScheduleSimulation(1.0f / 30, t);
        m.CompleteSimulation();
        allocs += bench_support::Allocations() - before;
        t += 1.0f / 30;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_ArenaSimulationSerial(benchmark::State& state) {
    engine::JobSystem::UseSerial();
    Assets a;
    auto m = ArenaCase(a);
    Simulate(state, *m);
}

static_assert(TroopManager::kWorldTroops < TroopManager::kParallelMinimum &&
                  TroopManager::kArenaTroops * TroopManager::kArenaTroopSize < TroopManager::kParallelMinimum,
              "a table Auto runs on the pool: measure Auto against serial at that size");

// Arguments: worker threads, pass mode (1 Jobs, every pass on the pool).
void BM_ArenaSimulationParallel(benchmark::State& state) {
    engine::JobSystem::UseParallel(static_cast<int>(state.range(0)));
    Assets a;
    auto m = ArenaCase(a);
    m->SetPassMode(static_cast<::crowd::PassMode>(state.range(1)));
    Simulate(state, *m);
    m.reset();
    engine::JobSystem::UseSerial();
}

std::unique_ptr<TroopManager> WorldCase(Assets& a) {
    if (!TroopManager::Initialized()) TroopManager::Initialization();
    auto m = std::make_unique<TroopManager>(nullptr, std::make_shared<engine::Material>(nullptr),
                                            ModuleType::WorldMap, 1, 1, 1, 1);
    m->SetClock([] { return 0.0f; });
    for (int i = 0; i < 254; ++i) {
        const int s = m->AddTroop({static_cast<float>(i), 0, 0}, {0, 0, 1}, 0);
        m->ModifySoldier(s, ST::Hero, "Cavalry_10", a.mat, nullptr, nullptr, 2, a.meshes, a.textures, a.clips, 0);
        m->ModifyTroopSoldierCount(s, ST::Hero, 1);
        m->PlayAnimation(s, AN::Run, BS::Moving);
        m->MoveTroop(s, {static_cast<float>(i), 0, 1.0e6f}, {0, 0, 1});  // far away: walks all run long
    }
    return m;
}

void BM_WorldSimulationSerial(benchmark::State& state) {
    engine::JobSystem::UseSerial();
    Assets a;
    auto m = WorldCase(a);
    Simulate(state, *m);
}

void BM_WorldSimulationParallel(benchmark::State& state) {
    engine::JobSystem::UseParallel(static_cast<int>(state.range(0)));
    Assets a;
    auto m = WorldCase(a);
    m->SetPassMode(static_cast<::crowd::PassMode>(state.range(1)));
    Simulate(state, *m);
    m.reset();
    engine::JobSystem::UseSerial();
}

// The arena frame's drawing: 5 batches x 2 sub-meshes, bars, tombstones, markers, stars, with the
// engine recording every draw (its records copy matrices and property blocks into pooled records:
// no allocation once the frames before have drawn the same).
void BM_ArenaDraw(benchmark::State& state) {
    engine::JobSystem::UseSerial();
    Assets a;
    auto m = ArenaCase(a);
    for (int i = 0; i < 3; ++i) {
        m->Draw(0);
        engine::RenderLog::Instance().EndFrame();
    }
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench_support::Allocations();
        m->Draw(0);
        allocs += bench_support::Allocations() - before;
        state.PauseTiming();
        engine::RenderLog::Instance().EndFrame();
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.counters["draws"] = static_cast<double>(engine::RenderLog::Instance().lastFrame().draws.size());
}

BENCHMARK(BM_ArenaSimulationSerial);
BENCHMARK(BM_ArenaSimulationParallel)->Args({2, 1})->Args({4, 1})->Args({8, 1})->UseRealTime();
BENCHMARK(BM_WorldSimulationSerial);
BENCHMARK(BM_WorldSimulationParallel)->Args({2, 1})->Args({4, 1})->Args({8, 1})->UseRealTime();
BENCHMARK(BM_ArenaDraw);

bench_support::RatioEntry arenaJobs2{"BM_ArenaSimulationParallel/2/1/real_time", "BM_ArenaSimulationSerial",
                                     "arena, every pass on 2 workers"};
bench_support::RatioEntry arenaJobs4{"BM_ArenaSimulationParallel/4/1/real_time", "BM_ArenaSimulationSerial",
                                     "arena, every pass on 4 workers"};
bench_support::RatioEntry arenaJobs8{"BM_ArenaSimulationParallel/8/1/real_time", "BM_ArenaSimulationSerial",
                                     "arena, every pass on 8 workers"};
bench_support::RatioEntry worldJobs2{"BM_WorldSimulationParallel/2/1/real_time", "BM_WorldSimulationSerial",
                                     "world map, every pass on 2 workers"};
bench_support::RatioEntry worldJobs4{"BM_WorldSimulationParallel/4/1/real_time", "BM_WorldSimulationSerial",
                                     "world map, every pass on 4 workers"};
bench_support::RatioEntry worldJobs8{"BM_WorldSimulationParallel/8/1/real_time", "BM_WorldSimulationSerial",
                                     "world map, every pass on 8 workers"};

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Best});
}
