/*
 * Keeps the ratio list in a function-local static, built on first use, so registrations during
 * static initialisation can append to it in whatever order the files initialise.
 */
#include "BenchRatios.h"

namespace bench_core {

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

}  // namespace bench_core
