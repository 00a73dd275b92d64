// One frame of the context target (the candidate scoring and the staggered scan) with 500, 2,000
// and 10,000 monsters on the map and 50 candidates near the own troop, beside a plain loop doing
// the same distance tests over a flat array. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/StateRegistry.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/MapDistances.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace {

constexpr int kCandidates = 50;
constexpr float kSearch = 20.0f;
// EnterMap passes 3 and kReach - 3 = 1 to Set, which add up to the 4 that the flat loop tests
// against.
constexpr float kReach = 4.0f;
const engine::Vector3 kHere(1000, 10, 1000);

// Where monster i stands: the first 50 around the own troop, the rest spread over the map.
std::vector<engine::Vector3> Places(int count) {
    // The fixed seed gives both benchmarks the same places, and as the draws come in order, a
    // larger count only extends the list of a smaller one.
    std::mt19937 rng(7);
    // At most 12 away on each axis, so no farther than about 17 from the own troop (the root of
    // 288) and inside kSearch.
    std::uniform_real_distribution<float> near(-12.0f, 12.0f);
    std::uniform_real_distribution<float> far(0.0f, 2048.0f);
    std::vector<engine::Vector3> places;
    for (int i = 0; i < count; ++i) {
        if (i < kCandidates) {
            places.emplace_back(kHere.x + near(rng), 10.0f, kHere.z + near(rng));
        } else {
            engine::Vector3 p(far(rng), 10.0f, far(rng));
            // A spread point closer than 40 is moved 200 along x: 990 becomes 1190, now 190 away.
            // So only the first 50 monsters lie within the search radius.
            if (engine::Vector3::Distance(p, kHere) < 2 * kSearch) p.x = std::fmod(p.x + 200.0f, 2048.0f);
            places.push_back(p);
        }
    }
    return places;
}

// The map entered with `count` monsters and the own troop; returns the own troop's movement.
std::shared_ptr<world::CharacterMovement> EnterMap(int count) {
    platform::StateRegistry::ResetAll();
    // Lives until this function returns, so it covers the set-up and not the timed frames.
    engine::LogCapture quiet;
    // Whatever scene is asked for has no roots, so the scene itself brings no objects into the
    // measurement.
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": []})"));
    });
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    world::WorldObjects::OpenSession();
    world::MapDistances::Current().Set(3.0f, kSearch, kReach - 3.0f, 4.0f);
    // The monsters below have monsterType 3, and the value under 3 is the 30 that the flat loop
    // uses as its base score.
    app::GameBoot::targetPriorityDic = std::make_shared<std::unordered_map<std::int32_t, std::int32_t>>(
        std::unordered_map<std::int32_t, std::int32_t>{{1, 10}, {2, 20}, {3, 30}, {4, 40}});

    auto own = std::make_shared<world::PlayerTroopData>();
    own->id = 1;
    own->type = msg::enums::playerTroop;
    own->nowPower = 100;
    own->gameObject = engine::GameObject::Create("own");
    own->gameObject->transform()->SetPosition(kHere);
    auto movement = own->gameObject->AddComponent<world::CharacterMovement>();
    movement->cType = world::CharacterType::MyTroop;
    own->ControlCharacterMovement = movement;
    world::WorldObjects::Add(own);
    world::WorldObjects::SetOwn(own);

    const auto places = Places(count);
    for (int i = 0; i < count; ++i) {
        auto monster = std::make_shared<world::MonsterData>();
        // Consecutive ids give each last digit a tenth of the monsters, and starting at 100 keeps
        // them clear of the own troop's 1. The flat loop numbers its ids in the same way.
        monster->id = 100 + i;
        monster->type = msg::enums::monster;
        monster->monsterType = 3;
        monster->gameObject = engine::GameObject::Create("m");
        monster->gameObject->transform()->SetPosition(places[static_cast<std::size_t>(i)]);
        world::WorldObjects::Add(monster);
    }
    movement->DoCheckCollide(true);  // every near monster becomes a candidate
    return movement;
}

void BM_ContextTargetFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto movement = EnterMap(count);
    for (auto _ : state) {
        // EnterMap has already gathered the candidates with true; the call with false is the
        // ordinary frame being measured.
        movement->DoCheckCollide(false);
        benchmark::DoNotOptimize(movement->collideHitID);
    }
    // Taken before the reset, to be compared with kCandidates: another number would mean that the
    // two loops score different amounts of work.
    state.counters["candidates"] = static_cast<double>(app::GameInstance::Instance().collideCheckList.size());
    platform::StateRegistry::ResetAll();
}

// The same tests over flat arrays: score the candidates, then measure the ids of this tenth.
void BM_FlatDistanceLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto places = Places(count);
    std::vector<std::int64_t> ids(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) ids[static_cast<std::size_t>(i)] = 100 + i;
    std::vector<int> candidates(kCandidates);
    for (int i = 0; i < kCandidates; ++i) candidates[static_cast<std::size_t>(i)] = i;
    std::vector<std::int64_t> found;
    // There is room for every id and clear keeps the capacity, so the timed loop does not
    // allocate.
    found.reserve(static_cast<std::size_t>(count));
    // Fixed, so each iteration measures the same tenth, the ids ending in 0. With 500 monsters
    // that is 50 distances, of which only ids 100, 110, 120, 130 and 140 belong to near monsters
    // and are kept.
    const std::int64_t slot = 0;
    for (auto _ : state) {
        float best = 9999999.0f;
        int bestIndex = -1;
        for (int c : candidates) {
            const float d = engine::Vector3::Distance(kHere, places[static_cast<std::size_t>(c)]);
            // A candidate 2.5 away scores 30 + 250 = 280, so the nearest one wins. One beyond
            // kReach gets the starting value of best, which is not below it, so bestIndex stays -1
            // when none is in reach.
            const float score = d <= kReach ? 30.0f + d * 100.0f : 9999999.0f;
            if (score < best) {
                best = score;
                bestIndex = c;
            }
        }
        found.clear();
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (ids[k] % 10 != slot) continue;
            if (engine::Vector3::Distance(kHere, places[k]) < kSearch) found.push_back(ids[k]);
        }
        benchmark::DoNotOptimize(bestIndex);
        benchmark::DoNotOptimize(found.data());
    }
}

BENCHMARK(BM_ContextTargetFrame)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatDistanceLoop)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Google Benchmark appends the argument to the name, so each entry pairs the two loops at one
// count. A ratio rising from 500 to 10,000 would show a cost that grows faster than the flat scan.
bench_support::RatioEntry r500{"BM_ContextTargetFrame/500", "BM_FlatDistanceLoop/500", "aim: within 1.5"};
bench_support::RatioEntry r2000{"BM_ContextTargetFrame/2000", "BM_FlatDistanceLoop/2000", "aim: within 1.5"};
bench_support::RatioEntry r10000{"BM_ContextTargetFrame/10000", "BM_FlatDistanceLoop/10000", "aim: within 1.5"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
