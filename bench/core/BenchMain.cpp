// Runs the benchmarks of the core and prints, for each, its time against its anchor's.
#include "bench/support/RunBenchmarks.h"

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
