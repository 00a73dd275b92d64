// Removing many world objects at once, as a RemoveSpriteNtf with thousands of ids does: half of N
// registered records leave through WorldObjects::Erase, oldest first. The registry's cost must grow
// linearly with N (the reported complexity reads O(N)); beside it, its anchor, the same ids erased
// from a tsl::ordered_map, whose erase shifts every later entry.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "bench/support/Ratio.h"
#include "world/objects/WorldObjects.h"

namespace {

std::vector<std::shared_ptr<app::WorldObject>> Records(std::int64_t n) {
    std::vector<std::shared_ptr<app::WorldObject>> out;
    out.reserve(static_cast<std::size_t>(n));
    for (std::int64_t id = 1; id <= n; ++id) {
        auto object = std::make_shared<app::WorldObject>();
        object->id = id;
        out.push_back(std::move(object));
    }
    return out;
}

void BM_RegistryRemoveHalf(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const auto records = Records(n);
    auto& dic = app::GameInstance::Instance().allWorldObjDics;
    for (auto _ : state) {
        state.PauseTiming();
        dic.clear();
        for (const auto& r : records) world::WorldObjects::Add(r);
        state.ResumeTiming();
        for (std::int64_t id = 1; id <= n / 2; ++id) world::WorldObjects::Erase(id);
        benchmark::DoNotOptimize(dic.size());
    }
    dic.clear();
    state.SetComplexityN(n);
}

void BM_OrderedMapRemoveHalf(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const auto records = Records(n);
    tsl::ordered_map<std::int64_t, std::shared_ptr<app::WorldObject>> dic;
    for (auto _ : state) {
        state.PauseTiming();
        dic.clear();
        for (const auto& r : records) dic.emplace(r->id, r);
        state.ResumeTiming();
        for (std::int64_t id = 1; id <= n / 2; ++id) dic.erase(id);
        benchmark::DoNotOptimize(dic.size());
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_RegistryRemoveHalf)->RangeMultiplier(2)->Range(2000, 16000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedMapRemoveHalf)->RangeMultiplier(2)->Range(2000, 16000)->Complexity()->Unit(benchmark::kMicrosecond);

bench_support::RatioEntry r2000{"BM_RegistryRemoveHalf/2000", "BM_OrderedMapRemoveHalf/2000", "below 1: cheaper than shifting"};
bench_support::RatioEntry r16000{"BM_RegistryRemoveHalf/16000", "BM_OrderedMapRemoveHalf/16000", "below 1: cheaper than shifting"};

}  // namespace
