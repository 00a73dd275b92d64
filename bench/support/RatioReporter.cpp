#include "bench/support/RatioReporter.h"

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
    return Format(value >= 1000 ? "%.0f" : "%.4g", value) + " " + benchmark::GetTimeUnitString(time.unit);
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.error_occurred) continue;
        const std::string name = run.run_name.str();
        const Time time{run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit), run.time_unit};
        if (statistic_ == Statistic::Best) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            auto [it, added] = times_.emplace(name, time);
            if (!added && time.seconds < it->second.seconds) it->second = time;
        } else if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name != "median") continue;
            times_[name] = time;
            fromMedian_[name] = true;
        } else if (!fromMedian_[name]) {
            times_[name] = time;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<RatioReporter::Time> RatioReporter::TimeOf(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> RatioReporter::RatioLine(const Ratio& ratio) const {
    const auto subject = TimeOf(ratio.subject);
    const auto anchor = TimeOf(ratio.anchor);
    if (!subject || !anchor || subject->seconds <= 0 || anchor->seconds <= 0) return std::nullopt;
    std::string line = "ratio " + ratio.subject;
    if (ratio.form == RatioForm::Cost) {
        line += " / " + ratio.anchor + ": " + Format("%.3f", subject->seconds / anchor->seconds) +
                " (subject time / anchor time: " + Describe(*subject) + " / " + Describe(*anchor) + ")";
    } else {
        line += " vs " + ratio.anchor + ": " + Format("%.3f", anchor->seconds / subject->seconds) +
                "x the anchor's speed (anchor time / subject time: " + Describe(*anchor) + " / " +
                Describe(*subject) + ")";
    }
    if (!ratio.note.empty()) line += " (" + ratio.note + ")";
    return line;
}

void RatioReporter::PrintRatios(const std::vector<Ratio>& ratios, std::FILE* out) const {
    for (const Ratio& ratio : ratios) {
        if (auto line = RatioLine(ratio)) std::fprintf(out, "%s\n", line->c_str());
    }
}

}  // namespace bench_support
