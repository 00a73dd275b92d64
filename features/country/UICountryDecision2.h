#pragma once

#include "features/country/InertButtonsScreen.h"

namespace features::country {

// The vote: against, agree, confirm and return buttons, none of which acts yet.
class UICountryDecision2 : public InertButtonsScreen {
public:
    static constexpr const char* kName = "UICountryDecision2";

    UICountryDecision2();
    UICountryDecision2(const UICountryDecision2&) = default;
};

}  // namespace features::country
