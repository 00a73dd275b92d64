#include "features/country/UICountryDecision.h"

#include "features/country/CountryParts.h"

namespace features::country {
namespace {

constexpr const char* kButtons[] = {"Root/Right/mDecisionBtn", "Root/Right/List/Viewport/Content/CandidateNode/mCandidateTypeBtn",
                                    "Root/Left/Village/Items/mItemBtn", "Root/Left/mImpeachBtn", "Root/mReturnBtn"};

}  // namespace

void UICountryDecision::OnStart() {
    buttons.clear();
    for (const char* path : kButtons) buttons.push_back(parts::ButtonAt(transform(), path));
}

void UICountryDecision::OnShow(const core::BoxedValue&) {
    mTopResource = ui::UIFind::Get<app::UIComponent>(transform(), "Root/mTopResource");
    auto self = std::static_pointer_cast<UICountryDecision>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &UICountryDecision::OnButtonClick_None);
}

void UICountryDecision::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
