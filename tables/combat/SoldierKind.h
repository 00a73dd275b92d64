#pragma once

#include <cstdint>

namespace tables {

// The soldier kinds of the arena's crowds, in the crowd manager's order.
enum class SoldierKind : std::int32_t { Hero = 0, Cavalry = 1, Infantry = 2, Archers = 3, Mage = 4 };

inline constexpr std::int32_t kSoldierKindCount = 5;

}  // namespace tables
