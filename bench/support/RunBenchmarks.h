#pragma once

#include "bench/support/RatioReporter.h"

namespace bench_support {

struct RunOptions {
    Statistic statistic = Statistic::Median;
    // Repetitions given by default; 0 runs each benchmark once. A --benchmark_repetitions on the
    // command line wins.
    int repetitions = 0;
    // Runs the repetitions of all benchmarks in a shuffled order, so that a subject and its anchor
    // see the same load, and reports only their aggregates. Needs repetitions.
    bool interleave = false;
};

// The whole main of a benchmark program: parses the flags (after the defaults of `options`), runs
// the benchmarks with the console output and then prints every registered ratio. Returns the exit
// code: 1 for an unknown argument, else 0.
int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options);

}  // namespace bench_support
