#pragma once

#include <cstddef>

namespace engine {

// Copies `count` floats from `from` to `to` (the two must not overlap) and tells whether any of
// them is an infinity or a NaN. One pass over the numbers with no branch per number.
bool CopyFloatsTestingFinite(const float* from, float* to, std::size_t count);

}  // namespace engine
