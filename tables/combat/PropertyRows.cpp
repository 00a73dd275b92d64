/*
 * Turns a property value into display text and adds values into running totals that the caller
 * owns.
 */
#include "tables/combat/PropertyRows.h"

#include "platform/runtime/Numeric.h"
#include "platform/runtime/TextForm.h"

namespace tables {

std::string PropertyRows::FormatValue(const Row& row, float value, bool wholeNumber) {
    const bool plain = row.show_type() == kShowPlain;
    // Scaling comes before the cut to a whole number, so 0.125 shows as 12% and not 0%.
    const float shown = plain ? value : value * 100.0f;
    std::string text = wholeNumber ? platform::TextForm::Format(platform::Numeric::TruncateToInt32(shown))
                                   : platform::TextForm::Format(shown);
    if (!plain) text += "%";
    return text;
}

void PropertyRows::AddToTotals(std::int32_t sumType, float value, Totals& totals) {
    if (sumType == kSumAll) {
        for (float& total : totals) total += value;
    } else if (sumType >= 1 && sumType <= static_cast<std::int32_t>(totals.size())) {
        // Sum types count from 1 and the array from 0: type 3 adds to totals[2].
        totals[static_cast<std::size_t>(sumType - 1)] += value;
    }
}

}  // namespace tables
