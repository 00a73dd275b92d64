#pragma once

#include <vector>

namespace bench_core {

// A benchmark and the anchor it is compared with (subject time / anchor time).
struct Ratio {
    const char* subject;
    const char* anchor;
};

std::vector<Ratio>& Ratios();

// Registers a ratio at static initialisation: static bench_core::RatioEntry x{"BM_A", "BM_B"};
struct RatioEntry {
    RatioEntry(const char* subject, const char* anchor) { Ratios().push_back({subject, anchor}); }
};

}  // namespace bench_core
