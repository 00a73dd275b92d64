// TimeInstance.Update against a plain loop over the same number of std::function records that
// checks each one's due time every frame. Both run N repeating timers of a 0.5 s period stepped at
// 60 frames a second; the program prints the ratio of the two per-frame costs for each N.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "app/time/TimeInstance.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/Time.h"
#include "platform/runtime/StateRegistry.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPeriod = 0.5f;

void BM_TimeInstanceUpdate(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    engine::Time::Reset();
    const int n = static_cast<int>(state.range(0));
    auto& timers = app::TimeInstance::Instance();
    long calls = 0;
    for (int i = 0; i < n; ++i) timers.AddTimerCallback(kPeriod, [&calls] { ++calls; }, true);
    for (auto _ : state) {
        engine::Time::Advance(kFrame);
        timers.Update();
    }
    benchmark::DoNotOptimize(calls);
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(calls) / static_cast<double>(state.iterations()));
    platform::StateRegistry::ResetAll();
    engine::Time::Reset();
}

struct PlainTimer {
    float due;
    float period;
    std::function<void()> fn;
};

void BM_AnchorPlainLoop(benchmark::State& state) {
    engine::Time::Reset();
    const int n = static_cast<int>(state.range(0));
    long calls = 0;
    std::vector<PlainTimer> list;
    list.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) list.push_back({kPeriod, kPeriod, [&calls] { ++calls; }});
    for (auto _ : state) {
        engine::Time::Advance(kFrame);
        const float now = engine::Time::time();
        for (auto& t : list) {
            if (now >= t.due) {
                t.fn();
                t.due = now + t.period;
            }
        }
    }
    benchmark::DoNotOptimize(calls);
    state.counters["calls/frame"] = benchmark::Counter(static_cast<double>(calls) / static_cast<double>(state.iterations()));
    engine::Time::Reset();
}

BENCHMARK(BM_TimeInstanceUpdate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_AnchorPlainLoop)->Arg(1000)->Arg(10000);

bench_support::RatioEntry r1{"BM_TimeInstanceUpdate/1000", "BM_AnchorPlainLoop/1000",
                             "1000 timers; one iteration is one frame"};
bench_support::RatioEntry r2{"BM_TimeInstanceUpdate/10000", "BM_AnchorPlainLoop/10000",
                             "10000 timers; one iteration is one frame"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
