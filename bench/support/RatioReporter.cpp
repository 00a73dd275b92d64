/*
 * Collects benchmark times as the library reports them and turns pairs of them into printed ratio
 * lines. ReportRuns files each run's time in seconds under its benchmark name and passes a
 * filtered batch to the console reporter. TimesOf reduces those times to a median and a best,
 * RatioLine divides the subject's figures by the anchor's or the reverse, and PrintRatios writes
 * the lines. The ratios are complete only once both benchmarks of a pair have been reported, so
 * printing belongs after the run.
 */
#include "bench/support/RatioReporter.h"

#include <algorithm>

namespace bench_support {
namespace {

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The time in the benchmark's own unit, with four significant digits but never in exponent form.
std::string Describe(const RatioReporter::Time& time) {
    const double value = time.seconds * benchmark::GetTimeUnitMultiplier(time.unit);
    // %.4g would turn 12345.6 into 1.235e+04, so from 1000 upwards whole units are printed: 12346.
    return Format(value >= 1000 ? "%.0f" : "%.4g", value) + " " + benchmark::GetTimeUnitString(time.unit);
}

RatioReporter::Time TimeOfRun(const benchmark::BenchmarkReporter::Run& run) {
    // The adjusted time is per iteration in the run's own unit. Dividing by units per second gives
    // seconds, 250 us / 1e6 = 0.00025, so benchmarks with different units can be compared.
    return {run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit), run.time_unit};
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const std::string name = run.run_name.str();
        if (run.run_type == Run::RT_Aggregate) {
            // The unit check keeps out aggregates that are percentages. run_name carries no
            // "_median" suffix, so this entry has the same key as the repetitions.
            if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime) {
                reportedMedian_[name] = TimeOfRun(run);
            }
            shown.push_back(run);
            continue;
        }
        // Without iterations there is no per-iteration time to keep.
        if (run.iterations == 0) continue;
        samples_[name].push_back(TimeOfRun(run));
        // A repeated benchmark shows its aggregates, which come in a batch of their own.
        if (run.repetitions <= 1) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
}

std::optional<RatioReporter::Times> RatioReporter::TimesOf(const std::string& name) const {
    auto it = samples_.find(name);
    if (it == samples_.end() || it->second.empty()) {
        // Only the aggregates were reported (--benchmark_report_aggregates_only): the median stands
        // for the best as well.
        auto median = reportedMedian_.find(name);
        if (median == reportedMedian_.end()) return std::nullopt;
        // Zero repetitions makes RatioLine leave out the run count.
        return Times{median->second, median->second, 0};
    }
    std::vector<Time> sorted = it->second;
    std::sort(sorted.begin(), sorted.end(), [](const Time& a, const Time& b) { return a.seconds < b.seconds; });
    const std::size_t n = sorted.size();
    Time median = sorted[n / 2];
    // With an even count the two middle times are averaged: for 1, 2, 4, 9 the element at n / 2 is
    // 4, and the median becomes (2 + 4) / 2 = 3.
    if (n % 2 == 0) median.seconds = (sorted[n / 2 - 1].seconds + sorted[n / 2].seconds) / 2;
    return Times{median, sorted.front(), static_cast<int>(n)};
}

std::optional<std::string> RatioReporter::RatioLine(const Ratio& ratio) const {
    const auto subject = TimesOf(ratio.subject);
    const auto anchor = TimesOf(ratio.anchor);
    if (!subject || !anchor) return std::nullopt;
    // Each of the four times can become a divisor below, depending on the form.
    if (subject->median.seconds <= 0 || anchor->median.seconds <= 0 || subject->best.seconds <= 0 ||
        anchor->best.seconds <= 0) {
        return std::nullopt;
    }
    const bool cost = ratio.form == RatioForm::Cost;
    // Cost: subject time / anchor time; speed: anchor time / subject time.
    auto figure = [&](const Time& s, const Time& a) {
        // A subject of 3 ms against an anchor of 2 ms gives "1.500" as cost and "0.667x" as speed.
        return cost ? Format("%.3f", s.seconds / a.seconds) : Format("%.3fx", a.seconds / s.seconds);
    };
    auto times = [&](const Time& s, const Time& a) {
        return cost ? Describe(s) + " / " + Describe(a) : Describe(a) + " / " + Describe(s);
    };
    const bool medianFirst = lead_ == Statistic::Median;
    const std::string medianFigure = "median " + figure(subject->median, anchor->median);
    const std::string bestFigure = "best " + figure(subject->best, anchor->best);
    const std::string medianTimes = "median " + times(subject->median, anchor->median);
    const std::string bestTimes = "best " + times(subject->best, anchor->best);

    std::string line = "ratio " + ratio.subject + (cost ? " / " : " vs ") + ratio.anchor + ": ";
    line += medianFirst ? medianFigure + ", " + bestFigure : bestFigure + ", " + medianFigure;
    if (!cost) line += " the anchor's speed";
    line += cost ? " (subject time / anchor time: " : " (anchor time / subject time: ";
    line += medianFirst ? medianTimes + "; " + bestTimes : bestTimes + "; " + medianTimes;
    // The smaller count is what both sides reached.
    const int runs = std::min(subject->repetitions, anchor->repetitions);
    if (runs > 0) line += "; " + std::to_string(runs) + (runs == 1 ? " run each" : " runs each");
    line += ")";
    if (!ratio.note.empty()) line += " (" + ratio.note + ")";
    return line;
}

void RatioReporter::PrintRatios(const std::vector<Ratio>& ratios, std::FILE* out) const {
    for (const Ratio& ratio : ratios) {
        if (auto line = RatioLine(ratio)) {
            std::fprintf(out, "%s\n", line->c_str());
        } else {
            // Said, so that a ratio whose benchmark failed, was skipped or was filtered out does not
            // vanish from the list.
            std::fprintf(out, "ratio %s / %s: not measured\n", ratio.subject.c_str(), ratio.anchor.c_str());
        }
    }
}

}  // namespace bench_support
