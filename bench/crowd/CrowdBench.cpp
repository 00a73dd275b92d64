// The crowd's frame on its worst cases: the arena fight (8 troops, 160 loose soldiers) and the
// world map (254 walking troops), each simulated serially and with every pass on the job pool of
// 2, 4 and 8 worker threads, and the arena's draw preparation. Ratios: parallel against the serial
// reference of the same run. Auto, the mode Update uses, steps on the main thread: the serial
// figure.
// The same step on larger tables, copies of the steady arena fight (800 bodies each) and of the
// walking world map (256 troops each) from 2,048 to 32,768 bodies, serially and on 2, 4 and 8
// workers, tells whether a table size would gain from the pool: after the ratios the program
// prints, for each size and worker count, whether the pool beats the serial step, and from which
// size it wins on every count (the size from which Auto would be worth sending to the pool).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>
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

// The step on tables larger than the shipped ones: `blocks` copies of a case's tables, each copy's
// troop and body references moved to its own block. A copy of the arena holds its 10 troops (fighting
// in pairs of neighbouring slots, so that no pair straddles a batch of the troop pass); a copy of
// the world map its 256 troop slots.
struct BigTables {
    std::vector<::crowd::CharacterBodyMovement> bodies;
    std::vector<::crowd::Troop> troops;
    std::vector<Vector3> startPos, leaderPos, leaderDir;
    std::vector<::crowd::PendingStrike> strikes;
    std::vector<std::uint8_t> reached;
    ::crowd::StepTables tables;
};

std::unique_ptr<BigTables> Copies(const TroopManager& m, int blocks, bool arena) {
    auto big = std::make_unique<BigTables>();
    const auto bodies = m.bodies();
    const auto troops = m.troops();
    const auto bodyCount = static_cast<std::int32_t>(bodies.size());
    const auto troopCount = static_cast<std::int32_t>(troops.size());
    for (int k = 0; k < blocks; ++k) {
        for (auto b : bodies) {
            if (b.targetBodyIndex >= 0) b.targetBodyIndex += k * bodyCount;
            big->bodies.push_back(b);
        }
        for (auto t : troops) {
            if (t.targetTroopIndex >= 0) t.targetTroopIndex += k * troopCount;
            if (!arena && t.followTroopIndex >= 0) t.followTroopIndex += k * troopCount;
            big->troops.push_back(t);
        }
    }
    const std::size_t n = big->bodies.size(), t = big->troops.size();
    big->startPos.assign(n, Vector3{});
    big->strikes.assign(n, ::crowd::PendingStrike{});
    big->reached.assign(n, 0);
    big->leaderPos.assign(t, Vector3{});
    big->leaderDir.assign(t, Vector3{});
    big->tables = ::crowd::StepTables{big->bodies.data(),   big->troops.data(),    static_cast<std::int32_t>(t),
                                      static_cast<std::int32_t>(t), big->startPos.data(), big->strikes.data(),
                                      big->reached.data(),  big->leaderPos.data(), big->leaderDir.data()};
    return big;
}

// Arguments: blocks, worker threads (0: serial, on the main thread).
void StepBig(benchmark::State& state, bool arena) {
    engine::JobSystem::UseSerial();
    Assets a;
    auto m = arena ? ArenaCase(a) : WorldCase(a);
    auto big = Copies(*m, static_cast<int>(state.range(0)), arena);
    m.reset();
    const int workers = static_cast<int>(state.range(1));
    if (workers > 0) engine::JobSystem::UseParallel(workers);
    float t = 10;
    for (auto _ : state) {
        auto handle = arena ? ::crowd::ScheduleArenaStep(workers > 0, big->tables, 1.0f / 30, t)
                            : ::crowd::ScheduleWorldStep(workers > 0, big->tables, 1.0f / 30);
        handle.Complete();
        t += 1.0f / 30;
    }
    state.counters["bodies"] = static_cast<double>(big->bodies.size());
    engine::JobSystem::UseSerial();
}
void BM_ArenaStep(benchmark::State& state) { StepBig(state, true); }
void BM_WorldStep(benchmark::State& state) { StepBig(state, false); }

constexpr int kArenaBlocks[] = {4, 5, 6, 10, 20, 40};     // 3,200 to 32,000 bodies
constexpr int kWorldBlocks[] = {8, 16, 24, 32, 64, 128};  // 2,048 to 32,768 bodies
constexpr int kWorkers[] = {2, 4, 8};

void StepArgs(benchmark::internal::Benchmark* b, const int* blocks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        b->Args({blocks[i], 0});
        for (int w : kWorkers) b->Args({blocks[i], w});
    }
    b->UseRealTime();
}

BENCHMARK(BM_ArenaSimulationSerial);
BENCHMARK(BM_ArenaSimulationParallel)->Args({2, 1})->Args({4, 1})->Args({8, 1})->UseRealTime();
BENCHMARK(BM_WorldSimulationSerial);
BENCHMARK(BM_WorldSimulationParallel)->Args({2, 1})->Args({4, 1})->Args({8, 1})->UseRealTime();
BENCHMARK(BM_ArenaDraw);
BENCHMARK(BM_ArenaStep)->Apply([](benchmark::internal::Benchmark* b) {
    StepArgs(b, kArenaBlocks, std::size(kArenaBlocks));
});
BENCHMARK(BM_WorldStep)->Apply([](benchmark::internal::Benchmark* b) {
    StepArgs(b, kWorldBlocks, std::size(kWorldBlocks));
});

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

// For each size, which way it reads on each worker count (best times: on a shared machine the
// least disturbed), and the smallest size from which the pool wins on every count.
void PrintVerdicts(const bench_support::RatioReporter& reporter) {
    std::printf("PassMode::Auto steps on the main thread at every size\n");
    auto verdicts = [&](const char* name, const char* what, const int* blocks, std::size_t count, int perBlock) {
        int from = 0;  // the smallest size from which every larger one wins on every count
        for (std::size_t i = 0; i < count; ++i) {
            const int bodies = blocks[i] * perBlock;
            const std::string base = std::string(name) + "/" + std::to_string(blocks[i]) + "/";
            const auto serial = reporter.TimesOf(base + "0/real_time");
            bool all = serial.has_value();
            for (int w : kWorkers) {
                const auto pool = reporter.TimesOf(base + std::to_string(w) + "/real_time");
                if (!serial || !pool) {
                    std::printf("%s step of %d bodies on %d workers: not measured\n", what, bodies, w);
                    all = false;
                    continue;
                }
                const double p = pool->best.seconds * 1e6, q = serial->best.seconds * 1e6;
                const bool wins = p < q;
                all = all && wins;
                std::printf("%s step of %d bodies on %d workers: %.1f us against %.1f us serial (best), %.2fx: %s\n",
                            what, bodies, w, p, q, p / q, wins ? "parallel beats serial" : "serial beats parallel");
            }
            if (!all) {
                from = 0;
            } else if (from == 0) {
                from = bodies;
            }
        }
        if (from > 0) {
            std::printf("%s: the pool wins on 2, 4 and 8 workers from %d bodies on\n", what, from);
        } else {
            std::printf("%s: the pool does not win on every worker count at the largest size: serial it stays\n", what);
        }
    };
    verdicts("BM_ArenaStep", "arena", kArenaBlocks, std::size(kArenaBlocks), TroopManager::kArenaTroops * TroopManager::kArenaTroopSize);
    verdicts("BM_WorldStep", "world map", kWorldBlocks, std::size(kWorldBlocks), TroopManager::kWorldTroops);
}

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Best}, PrintVerdicts);
}
