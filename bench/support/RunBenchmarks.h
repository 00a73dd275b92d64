#pragma once

#include <functional>

#include "bench/support/RatioReporter.h"

namespace bench_support {

struct RunOptions {
    // The figure a ratio line names first; both the median and the best are always printed.
    Statistic statistic = Statistic::Median;
    // Repetitions given by default; 0 takes kDefaultRepetitions. A --benchmark_repetitions on the
    // command line wins.
    int repetitions = 0;
    // Runs the repetitions of all benchmarks in a shuffled order, so that a subject and its anchor
    // see the same load. A --benchmark_enable_random_interleaving on the command line wins.
    bool interleave = true;
};

// Many short repetitions rather than a few long ones: interleaved, a subject and its anchor then
// sample the same spells of load on a shared machine, and the median of ten moves little.
inline constexpr int kDefaultRepetitions = 10;
// Seconds per repetition, unless the benchmark sets its own or the command line gives another.
inline constexpr const char* kDefaultMinTime = "0.2";

// The whole main of a benchmark program: parses the flags (after the defaults of `options`), runs
// the benchmarks with the console output and then prints every registered ratio. Returns the exit
// code: 1 for an unknown argument, else 0.
int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options);
// The same, then `after` with every benchmark's figures (a program's own verdicts).
int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options,
                            const std::function<void(const RatioReporter&)>& after);

}  // namespace bench_support
