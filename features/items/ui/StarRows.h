#pragma once

#include <cstdint>
#include <string>

#include "core/BoxedValue.h"

namespace features::itemsui {

// The text of a star count as a decimal int32, as the star rows read their data: surrounding
// spaces and one sign allowed; anything else throws FormatException, a value beyond int32
// OverflowException.
std::int32_t ParseStarCount(const std::string& text);

}  // namespace features::itemsui
