#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Ratio.h"

namespace bench_support {

// Which of a benchmark's two figures a ratio line names first.
enum class Statistic {
    // The median of its repetitions: the steady figure.
    Median,
    // Its fastest repetition: on a shared machine the one least disturbed by others.
    Best,
};

// The console output as usual (only the aggregates of a repeated benchmark), and the time of each
// repetition kept, so that the ratios can be printed with both the median and the best once
// every benchmark has run. Runs that failed are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Time {
        double seconds = 0;                                 // per iteration
        benchmark::TimeUnit unit = benchmark::kNanosecond;  // the unit the benchmark reports in
    };
    // A benchmark's figures over its repetitions (both the single run's time when not repeated).
    struct Times {
        Time median;
        Time best;
        int repetitions = 0;
    };

    explicit RatioReporter(Statistic lead = Statistic::Median, OutputOptions output = OO_Defaults)
        : ConsoleReporter(output), lead_(lead) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // The figures kept for a benchmark by its reported name; none if it did not run.
    std::optional<Times> TimesOf(const std::string& name) const;

    // One line per ratio, in the given order; "not measured" where either benchmark did not run.
    void PrintRatios(const std::vector<Ratio>& ratios, std::FILE* out = stdout) const;

    // The line of one ratio; none when either benchmark is missing or took no time.
    std::optional<std::string> RatioLine(const Ratio& ratio) const;

private:
    Statistic lead_;
    std::map<std::string, std::vector<Time>> samples_;  // one per repetition, in run order
    std::map<std::string, Time> reportedMedian_;        // when only aggregates were reported
};

}  // namespace bench_support
