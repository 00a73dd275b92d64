// TimeInstance.Update against a plain loop over the same number of std::function records that
// checks each one's due time every frame. Both run N repeating timers of a 0.5 s period stepped at
// 60 frames a second; the program prints the ratio of the two per-frame costs for each N.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/time/TimeInstance.h"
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

// Keeps each run's time per iteration so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const char* arg : {"1000", "10000"}) {
            const auto ours = times_.find(std::string("BM_TimeInstanceUpdate/") + arg);
            const auto anchor = times_.find(std::string("BM_AnchorPlainLoop/") + arg);
            if (ours == times_.end() || anchor == times_.end() || anchor->second <= 0) continue;
            std::printf("ratio TimeInstance.Update / plain std::function loop, %s timers: %.3f (%.2f us per frame)\n",
                        arg, ours->second / anchor->second, ours->second / 1000.0);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
