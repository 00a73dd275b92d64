#include "bench/support/RunBenchmarks.h"

#include <string>
#include <vector>

namespace bench_support {

int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options) {
    // The defaults come first: flags given on the command line come later and win.
    std::vector<std::string> defaults;
    if (options.repetitions > 0) {
        defaults.push_back("--benchmark_repetitions=" + std::to_string(options.repetitions));
        if (options.interleave) {
            defaults.push_back("--benchmark_report_aggregates_only=true");
            defaults.push_back("--benchmark_enable_random_interleaving=true");
        }
    }
    std::vector<char*> args;
    if (argc > 0) args.push_back(argv[0]);
    for (std::string& flag : defaults) args.push_back(flag.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter(options.statistic);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(Ratios());
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
