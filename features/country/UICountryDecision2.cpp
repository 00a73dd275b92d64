#include "features/country/UICountryDecision2.h"

#include "features/country/CountryParts.h"

namespace features::country {
namespace {

constexpr const char* kButtons[] = {"Root/Right/Against/mAgainstBtn", "Root/Right/Agree/mAgreeBtn", "Root/mConfimBtn",
                                    "Root/mReturnBtn"};

}  // namespace

void UICountryDecision2::OnStart() {
    buttons.clear();
    for (const char* path : kButtons) buttons.push_back(parts::ButtonAt(transform(), path));
}

void UICountryDecision2::OnShow(const core::BoxedValue&) {
    mTopResource = ui::UIFind::Get<app::UIComponent>(transform(), "Root/mTopResource");
    auto self = std::static_pointer_cast<UICountryDecision2>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &UICountryDecision2::OnButtonClick_None);
}

void UICountryDecision2::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
