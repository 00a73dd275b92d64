#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace features::tasks {

// A data value's decimal text read as a 32-bit integer; 0 when it is not one (empty, signs only,
// trailing characters, out of range).
std::int32_t ParseDecimal(std::string_view text);

}  // namespace features::tasks
