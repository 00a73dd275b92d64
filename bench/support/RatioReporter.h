#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Ratio.h"

namespace bench_support {

// Which time stands for a benchmark when its ratios are computed.
enum class Statistic {
    // The median of its repetitions when repeated, else its single run.
    Median,
    // Its fastest repetition: on a shared machine the one least disturbed by others.
    Best,
};

// The console output as usual, and each benchmark's time kept so that the ratios can be printed
// once every benchmark has run. Runs that failed are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Time {
        double seconds = 0;               // per iteration
        benchmark::TimeUnit unit = benchmark::kNanosecond;  // the unit the benchmark reports in
    };

    explicit RatioReporter(Statistic statistic) : statistic_(statistic) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // The time kept for a benchmark by its reported name; none if it did not run.
    std::optional<Time> TimeOf(const std::string& name) const;

    // One line per ratio whose two benchmarks both ran, in the given order.
    void PrintRatios(const std::vector<Ratio>& ratios, std::FILE* out = stdout) const;

    // The line of one ratio; none when either benchmark is missing or took no time.
    std::optional<std::string> RatioLine(const Ratio& ratio) const;

private:
    Statistic statistic_;
    std::map<std::string, Time> times_;
    std::map<std::string, bool> fromMedian_;
};

}  // namespace bench_support
