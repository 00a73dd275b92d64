// World placement reads, on a transform eight levels down (a widget in a screen is that deep),
// each beside its anchor, with its aim:
//   the world position when nothing above it has changed (what an idle frame reads, many times
//     over): anchor: a copy of its local position; aim within 5x (an out-of-line call and a
//     flag test);
//   the top moved and the world position read again (the eight levels marked, then worked out
//     again each once): anchor: a walk of eight plain records reading one number each; aim within
//     100x (each level takes its parent, combines a rotation, a scale and a point in double
//     precision, and is marked on the way down).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/StateRegistry.h"

namespace {

constexpr int kDepth = 8;

struct Chain {
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    std::shared_ptr<engine::Transform> top, bottom;
};

Chain MakeChain() {
    platform::StateRegistry::ResetAll();
    Chain c;
    for (int i = 0; i < kDepth; ++i) {
        auto go = engine::GameObject::Create("L" + std::to_string(i));
        auto t = go->transform();
        t->SetLocalPosition(engine::Vector3(1.0f + i, 0.5f, -0.25f * i));
        t->SetLocalEulerAngles(engine::Vector3(5.0f * i, 20.0f, 0));
        t->SetLocalScale(engine::Vector3(1.01f, 1.0f, 0.99f));
        if (!c.objects.empty()) t->SetParent(c.objects.back()->transform(), false);
        c.objects.push_back(go);
    }
    c.top = c.objects.front()->transform();
    c.bottom = c.objects.back()->transform();
    return c;
}

void BM_TransformWorldPositionKept(benchmark::State& state) {
    Chain c = MakeChain();
    for (auto _ : state) benchmark::DoNotOptimize(c.bottom->position());
    platform::StateRegistry::ResetAll();
}

void BM_TransformWorldPositionAfterTheTopMoved(benchmark::State& state) {
    Chain c = MakeChain();
    const engine::Vector3 a(1, 2, 3), b(1, 2, 4);
    bool flip = false;
    for (auto _ : state) {
        c.top->SetLocalPosition(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(c.bottom->position());
    }
    platform::StateRegistry::ResetAll();
}

void BM_Anchor_LocalPosition(benchmark::State& state) {
    Chain c = MakeChain();
    for (auto _ : state) benchmark::DoNotOptimize(c.bottom->localPosition());
    platform::StateRegistry::ResetAll();
}

// Eight plain records, each pointing at the one above, read to the top.
void BM_Anchor_WalkOfEightLevels(benchmark::State& state) {
    struct Level {
        const Level* up;
        float x;
    };
    std::vector<Level> levels(kDepth);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i] = {i ? &levels[i - 1] : nullptr, static_cast<float>(i)};
    }
    const Level* bottom = &levels.back();
    benchmark::DoNotOptimize(bottom);
    for (auto _ : state) {
        float sum = 0;
        for (const Level* at = bottom; at; at = at->up) sum += at->x;
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_TransformWorldPositionKept);
BENCHMARK(BM_Anchor_LocalPosition);
BENCHMARK(BM_TransformWorldPositionAfterTheTopMoved);
BENCHMARK(BM_Anchor_WalkOfEightLevels);

bench_support::RatioEntry r1{"BM_TransformWorldPositionKept", "BM_Anchor_LocalPosition",
                             "world position eight levels down, nothing above changed: aim within 5x"};
bench_support::RatioEntry r2{"BM_TransformWorldPositionAfterTheTopMoved", "BM_Anchor_WalkOfEightLevels",
                             "the top moved, then the world position eight levels down: aim within 100x"};

}  // namespace
