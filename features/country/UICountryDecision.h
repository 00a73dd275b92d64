#pragma once

#include "features/country/InertButtonsScreen.h"

namespace features::country {

// The kingdom's state beside a decision panel: decision, candidate type, item, impeachment and
// return buttons, none of which acts yet.
class UICountryDecision : public InertButtonsScreen {
public:
    static constexpr const char* kName = "UICountryDecision";

    UICountryDecision();
    UICountryDecision(const UICountryDecision&) = default;
};

}  // namespace features::country
