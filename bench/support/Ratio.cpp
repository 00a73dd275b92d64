/*
 * Holds the ratio list in a function-local static, so entries in other files can register during
 * static initialisation in any order.
 */
#include "bench/support/Ratio.h"

#include <utility>

namespace bench_support {

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

RatioEntry::RatioEntry(std::string subject, std::string anchor, std::string note, RatioForm form) {
    Ratios().push_back({std::move(subject), std::move(anchor), std::move(note), form});
}

}  // namespace bench_support
