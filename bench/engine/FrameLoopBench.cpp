// The frame loop's Update pass over many components, beside its anchor: a plain loop over the same
// number of std::function records. Prints the ratio.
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

void BM_FunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::function<void()>> fns(static_cast<std::size_t>(n), [] { benchmark::DoNotOptimize(++g_sink); });
    for (auto _ : state) {
        for (auto& f : fns) f();
    }
}

BENCHMARK(BM_FrameLoopStep)->Arg(1000);
BENCHMARK(BM_FunctionLoop)->Arg(1000);

bench_support::RatioEntry r1{"BM_FrameLoopStep/1000", "BM_FunctionLoop/1000", "1000 components"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
