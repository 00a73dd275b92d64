#pragma once

#include <cstdint>

namespace bench_support {

// Calls of the global operator new so far. A program that reads it runs with the counting
// operator new of allocation/AllocationCounter.cpp in place of the standard one: link
// bench_allocation_counter (and only where a count is read, since it slows every allocation).
std::int64_t Allocations();

}  // namespace bench_support
