#pragma once

#include <string>

namespace msg::structs {
class EquipInfo;
}

namespace features::itemsui {

// The property lines of a piece, one "<name> +<amount>\n" per property by ascending id (a received
// map keeps no order): a flat amount truncated toward zero when the Property row's Show_type is 1,
// otherwise the value times 100 in single precision, truncated, with "%". A property without a
// Property row is skipped (logged).
std::string PropertyLines(const msg::structs::EquipInfo& equip);

}  // namespace features::itemsui
