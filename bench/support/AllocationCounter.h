#pragma once

#include <cstdint>

namespace bench_support {

// Calls of the global operator new so far. A program that reads it runs with the counting
// operator new of AllocationCounter.cpp in place of the standard one.
std::int64_t Allocations();

}  // namespace bench_support
