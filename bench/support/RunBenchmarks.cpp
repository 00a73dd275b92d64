#include "bench/support/RunBenchmarks.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bench_support {
namespace {

// The library colours only its own reporter by --benchmark_color; ours follows the same rule:
// "true"/"false" as given, else ("auto") colour on a terminal only, so that piped output and the
// ratio lines read as plain text.
benchmark::ConsoleReporter::OutputOptions ConsoleOptions(const std::vector<char*>& args) {
    std::string_view color = "auto";
    for (const char* arg : args) {
        if (arg == nullptr) continue;
        const std::string_view a(arg);
        constexpr std::string_view flag = "--benchmark_color=";
        if (a.substr(0, flag.size()) == flag) color = a.substr(flag.size());
    }
    const bool colored = color == "true" || color == "yes" || color == "1" ||
                         ((color == "auto" || color.empty()) && isatty(fileno(stdout)) != 0);
    return colored ? benchmark::ConsoleReporter::OO_Defaults : benchmark::ConsoleReporter::OO_Tabular;
}

}  // namespace

int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options) {
    return RunBenchmarksWithRatios(argc, argv, options, {});
}

int RunBenchmarksWithRatios(int argc, char** argv, const RunOptions& options,
                            const std::function<void(const RatioReporter&)>& after) {
    // The defaults come first: flags given on the command line come later and win.
    std::vector<std::string> defaults;
    const int repetitions = options.repetitions > 0 ? options.repetitions : kDefaultRepetitions;
    defaults.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
    defaults.push_back(std::string("--benchmark_min_time=") + kDefaultMinTime);
    if (options.interleave) defaults.push_back("--benchmark_enable_random_interleaving=true");
    std::vector<char*> args;
    if (argc > 0) args.push_back(argv[0]);
    for (std::string& flag : defaults) args.push_back(flag.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    const auto output = ConsoleOptions(args);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter(options.statistic, output);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(Ratios());
    if (after) after(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
