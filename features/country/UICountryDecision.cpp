/*
 * Gives the base class the paths of the decision screen's five buttons; the array is constant, so
 * it outlives every screen built from it.
 */
#include "features/country/UICountryDecision.h"

namespace features::country {
namespace {

constexpr const char* kButtons[] = {"Root/Right/mDecisionBtn", "Root/Right/List/Viewport/Content/CandidateNode/mCandidateTypeBtn",
                                    "Root/Left/Village/Items/mItemBtn", "Root/Left/mImpeachBtn", "Root/mReturnBtn"};

}  // namespace

UICountryDecision::UICountryDecision() : InertButtonsScreen(kButtons) {}

}  // namespace features::country
