#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tables/combat/Property.pb.h"

namespace tables {

// How property values (the props of heroes and equipment, the bonuses of star steps and kingdoms)
// are shown and added up.
class PropertyRows {
public:
    using Row = ExcelToProtobuf::Property;
    using Totals = std::array<float, 4>;

    static constexpr std::int32_t kShowPlain = 1;
    static constexpr std::int32_t kSumAll = 5;

    // Show_type 1 as the number itself, any other as the value times 100 followed by "%"; with
    // `wholeNumber` (the bag and shop panels) either form is cut to a whole number.
    static std::string FormatValue(const Row& row, float value, bool wholeNumber);

    // Adds an equipment value to the hero equipment page's totals its Sum_type chooses: 1 to 4 one
    // total, 5 all four, anything else none.
    static void AddToTotals(std::int32_t sumType, float value, Totals& totals);
};

}  // namespace tables
