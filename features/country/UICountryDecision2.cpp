/*
 * Gives the base class the paths of the vote screen's four buttons and adds no handling of its
 * own.
 */
#include "features/country/UICountryDecision2.h"

namespace features::country {
namespace {

constexpr const char* kButtons[] = {"Root/Right/Against/mAgainstBtn", "Root/Right/Agree/mAgreeBtn", "Root/mConfimBtn",
                                    "Root/mReturnBtn"};

}  // namespace

UICountryDecision2::UICountryDecision2() : InertButtonsScreen(kButtons) {}

}  // namespace features::country
