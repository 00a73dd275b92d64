// World placement reads, on a transform eight levels down (a widget in a screen is that deep),
// each beside its anchor, with its aim:
//   the world position when nothing above it has changed (what an idle frame reads, many times
//     over): anchor: a copy of its local position; aim within 5x (an out-of-line call and a
//     flag test);
//   the top moved and the world position read again (the eight levels marked, then worked out
//     again each once): anchor: a walk of eight plain records reading one number each; aim within
//     100x (each level takes its parent, combines a rotation, a scale and a point in double
//     precision, and is marked on the way down).
// And the children of one parent destroyed one by one, first to last, at 1,000 and 10,000
// children: anchors: the same children destroyed last to first (no removal ever had anything to
// move), and a plain list of them cleared; 10x the children cost about 10x. The same with the
// parent's first child read after each destroy (a list walked between removals), and top-level
// objects of a scene destroyed first to last and last to first: 10x for 10x there too.
#include <benchmark/benchmark.h>

#include <algorithm>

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

// `n` children of one parent, made outside the timing.
std::vector<std::shared_ptr<engine::GameObject>> Children(int n, std::shared_ptr<engine::GameObject>& parent) {
    platform::StateRegistry::ResetAll();
    parent = engine::GameObject::Create("parent");
    std::vector<std::shared_ptr<engine::GameObject>> kids;
    kids.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        kids.push_back(engine::GameObject::Create("child"));
        kids.back()->transform()->SetParent(parent->transform(), false);
    }
    return kids;
}

// Destroys n children of one parent, first to last or last to first (where no removal has
// anything after it to move).
void DestroyChildren(benchmark::State& state, bool lastFirst) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<engine::GameObject> parent;
        auto kids = Children(n, parent);
        if (lastFirst) std::reverse(kids.begin(), kids.end());
        state.ResumeTiming();
        for (const auto& k : kids) engine::EngineObject::Destroy(k);
        benchmark::DoNotOptimize(parent->transform()->childCount());
        state.PauseTiming();
        kids.clear();
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

void BM_DestroyChildrenFirstToLast(benchmark::State& state) { DestroyChildren(state, false); }

// First to last, reading the parent's first child after each destroy.
void BM_DestroyChildrenReadingTheFirst(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<engine::GameObject> parent;
        auto kids = Children(n, parent);
        state.ResumeTiming();
        for (const auto& k : kids) {
            engine::EngineObject::Destroy(k);
            if (parent->transform()->childCount() > 0) benchmark::DoNotOptimize(parent->transform()->GetChild(0).get());
            benchmark::DoNotOptimize(parent->transform()->GetSiblingIndex());
        }
        state.PauseTiming();
        kids.clear();
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

// n top-level objects of the active scene destroyed in order or in reverse.
void DestroyRoots(benchmark::State& state, bool lastFirst) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::shared_ptr<engine::GameObject>> roots;
        roots.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) roots.push_back(engine::GameObject::Create("root"));
        if (lastFirst) std::reverse(roots.begin(), roots.end());
        state.ResumeTiming();
        for (const auto& r : roots) engine::EngineObject::Destroy(r);
        state.PauseTiming();
        roots.clear();
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

void BM_DestroyRootsFirstToLast(benchmark::State& state) { DestroyRoots(state, false); }

void BM_DestroyRootsLastToFirst(benchmark::State& state) { DestroyRoots(state, true); }

void BM_DestroyChildrenLastToFirst(benchmark::State& state) { DestroyChildren(state, true); }

// The same children dropped at once by the parent's list: what any removal must at least do.
void BM_Anchor_ClearChildList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<engine::GameObject> parent;
        auto kids = Children(n, parent);
        std::vector<std::shared_ptr<engine::GameObject>> list = kids;
        state.ResumeTiming();
        list.clear();
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        kids.clear();
        platform::StateRegistry::ResetAll();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_TransformWorldPositionKept);
BENCHMARK(BM_Anchor_LocalPosition);
BENCHMARK(BM_TransformWorldPositionAfterTheTopMoved);
BENCHMARK(BM_Anchor_WalkOfEightLevels);
// Fixed runs: each one's setup (making the children) costs far more than what it times.
BENCHMARK(BM_DestroyChildrenFirstToLast)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenLastToFirst)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_ClearChildList)->Arg(1000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenReadingTheFirst)->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyRootsFirstToLast)->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyRootsLastToFirst)->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(5)->Unit(benchmark::kMicrosecond);

bench_support::RatioEntry r1{"BM_TransformWorldPositionKept", "BM_Anchor_LocalPosition",
                             "world position eight levels down, nothing above changed: aim within 5x"};
bench_support::RatioEntry r2{"BM_TransformWorldPositionAfterTheTopMoved", "BM_Anchor_WalkOfEightLevels",
                             "the top moved, then the world position eight levels down: aim within 100x"};
bench_support::RatioEntry r3{"BM_DestroyChildrenFirstToLast/10000/iterations:20", "BM_DestroyChildrenFirstToLast/1000/iterations:20",
                             "10x the children destroyed first to last: aim about 10 (linear)"};
bench_support::RatioEntry r4{"BM_DestroyChildrenFirstToLast/10000/iterations:20", "BM_DestroyChildrenLastToFirst/10000/iterations:20",
                             "first to last beside last to first, where nothing ever moved: aim about 1"};
bench_support::RatioEntry r5{"BM_DestroyChildrenFirstToLast/10000/iterations:20", "BM_Anchor_ClearChildList/10000/iterations:20",
                             "destroying each (its callbacks and hooks run) beside letting go of a plain list"};
bench_support::RatioEntry r6{"BM_DestroyChildrenReadingTheFirst/10000/iterations:5", "BM_DestroyChildrenReadingTheFirst/1000/iterations:5",
                             "10x the children destroyed first to last, the first read after each: aim about 10"};
bench_support::RatioEntry r7{"BM_DestroyChildrenReadingTheFirst/40000/iterations:5", "BM_DestroyChildrenReadingTheFirst/10000/iterations:5",
                             "4x the children again: aim about 4"};
bench_support::RatioEntry r8{"BM_DestroyRootsFirstToLast/10000/iterations:5", "BM_DestroyRootsFirstToLast/1000/iterations:5",
                             "10x the top-level objects destroyed first to last: aim about 10"};
bench_support::RatioEntry r9{"BM_DestroyRootsLastToFirst/10000/iterations:5", "BM_DestroyRootsLastToFirst/1000/iterations:5",
                             "10x the top-level objects destroyed last to first: aim about 10"};

}  // namespace
