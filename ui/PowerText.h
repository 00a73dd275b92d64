#pragma once

#include <cstdint>
#include <string>

namespace ui {

// Numbers in the short K/M form of the HUD: up to 9999 (and every negative value) in plain digits;
// then thousands with "K" and millions with "M", each with one decimal when that digit is not 0
// (12345 -> "12.3K", 12045 -> "12K"); further digits are cut off.
class PowerText {
public:
    static std::string KM(std::int64_t value);
};

}  // namespace ui
