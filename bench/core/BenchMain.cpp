// Runs the benchmarks of the core and prints, for each, its time against its anchor's.
#include "bench/support/RunBenchmarks.h"

int main(int argc, char** argv) {
    // The machines we measure on are shared: by default every benchmark runs five times,
    // interleaved with the others so that a subject and its anchor see the same load, and its
    // median is compared.
    return bench_support::RunBenchmarksWithRatios(
        argc, argv, {.statistic = bench_support::Statistic::Median, .repetitions = 5, .interleave = true});
}
