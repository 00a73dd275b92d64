// The frame loop, phase by phase, each beside its anchor, a plain loop over the same number of
// std::function records, with its aim:
//   the component passes (Start checks, Update, LateUpdate) over 1000 components that update:
//     anchor: the same records called twice, once per pass;
//   the frame hooks (1000 AfterUpdate hooks): anchor: the records called once;
//   the frame's fixed work with nothing in it (time, scene loads, routines, end of frame, the
//     release list): anchor: one call.
// The idle frames of the client program are in bench/client.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/StateRegistry.h"

namespace {

int g_sink = 0;

class Ticker : public engine::Component {
protected:
    void Update() override { benchmark::DoNotOptimize(++g_sink); }
};

void BM_FrameLoopStep(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<engine::GameObject>> objs;
    for (int i = 0; i < n; ++i) {
        auto go = engine::GameObject::Create("o");
        go->AddComponent<Ticker>();
        objs.push_back(go);
    }
    auto& loop = engine::FrameLoop::Instance();
    loop.Step();
    for (auto _ : state) loop.Step();
    platform::StateRegistry::ResetAll();
}

void BM_FrameLoopHooks(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    auto& loop = engine::FrameLoop::Instance();
    for (int i = 0; i < state.range(0); ++i) {
        loop.AddHook(engine::FramePhase::AfterUpdate, [] { benchmark::DoNotOptimize(++g_sink); });
    }
    loop.Step();
    for (auto _ : state) loop.Step();
    platform::StateRegistry::ResetAll();
}

void BM_FrameLoopEmptyFrame(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    auto& loop = engine::FrameLoop::Instance();
    loop.Step();
    for (auto _ : state) loop.Step();
}

// `calls` passes over n records.
void FunctionLoop(benchmark::State& state, int calls) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::function<void()>> fns(static_cast<std::size_t>(n), [] { benchmark::DoNotOptimize(++g_sink); });
    for (auto _ : state) {
        for (int pass = 0; pass < calls; ++pass) {
            for (auto& f : fns) f();
        }
    }
}

void BM_FunctionLoop(benchmark::State& state) { FunctionLoop(state, 1); }
void BM_FunctionLoopTwice(benchmark::State& state) { FunctionLoop(state, 2); }

BENCHMARK(BM_FrameLoopStep)->Arg(1000);
BENCHMARK(BM_FunctionLoopTwice)->Arg(1000);
BENCHMARK(BM_FrameLoopHooks)->Arg(1000);
BENCHMARK(BM_FunctionLoop)->Arg(1000);
BENCHMARK(BM_FrameLoopEmptyFrame);
BENCHMARK(BM_FunctionLoop)->Arg(1);

bench_support::RatioEntry r1{"BM_FrameLoopStep/1000", "BM_FunctionLoopTwice/1000",
                             "component passes, 1000 components: aim within 3x (a liveness test and a guarded call each)"};
bench_support::RatioEntry r2{"BM_FrameLoopHooks/1000", "BM_FunctionLoop/1000",
                             "frame hooks, 1000 hooks: aim within 2x (each a liveness test and a guarded call)"};
bench_support::RatioEntry r3{"BM_FrameLoopEmptyFrame", "BM_FunctionLoop/1",
                             "the fixed work of a frame: aim under 0.1 us beside the anchor's call"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
