#pragma once

#include <string>
#include <vector>

namespace bench_support {

// How a ratio reads: Cost is subject time / anchor time (below 1 is cheaper than the anchor);
// Speed is anchor time / subject time (above 1 is faster than the anchor).
enum class RatioForm { Cost, Speed };

// A benchmark and the anchor it is compared with, by their reported names ("BM_A/5",
// "BM_B/real_time"). The note says what to aim for or how to read the figure; it may be empty.
struct Ratio {
    std::string subject;
    std::string anchor;
    std::string note;
    RatioForm form = RatioForm::Cost;
};

// Every ratio registered so far, in registration order.
std::vector<Ratio>& Ratios();

// Registers a ratio at static initialisation:
//   static bench_support::RatioEntry r{"BM_Ours", "BM_Anchor", "aim: within 1.5"};
struct RatioEntry {
    RatioEntry(std::string subject, std::string anchor, std::string note = {}, RatioForm form = RatioForm::Cost);
};

}  // namespace bench_support
