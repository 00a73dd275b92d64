/*
 * Shortens a number by integer division alone, so it never rounds up: 1999999 gives "1.9M".
 */
#include "ui/PowerText.h"

namespace ui {

std::string PowerText::KM(std::int64_t value) {
    if (value <= 9999) return std::to_string(value);
    const bool millions = value >= 1000000;
    const std::int64_t unit = millions ? 1000000 : 1000;
    std::string out = std::to_string(value / unit);
    // For 12345 the remainder is 345, and 345 / 100 gives the digit 3.
    const std::int64_t tenth = (value % unit) / (unit / 10);
    if (tenth != 0) out += "." + std::to_string(tenth);
    out += millions ? "M" : "K";
    return out;
}

}  // namespace ui
