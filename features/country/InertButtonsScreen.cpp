/*
 * OnStart looks up one button for each path given to the constructor, and OnShow and OnHide bind
 * and unbind that list.
 */
#include "features/country/InertButtonsScreen.h"

#include "features/country/CountryParts.h"

namespace features::country {

void InertButtonsScreen::OnStart() {
    buttons.clear();
    // The span owns nothing, so the path array has to outlive the screen. Bind and Unbind skip the
    // nulls.
    for (const char* path : paths_) buttons.push_back(parts::ButtonAt(transform(), path));
}

void InertButtonsScreen::OnShow(const core::BoxedValue&) {
    mTopResource = ui::UIFind::Get<app::UIComponent>(transform(), "Root/mTopResource");
    auto self = std::static_pointer_cast<InertButtonsScreen>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &InertButtonsScreen::OnButtonClick_None);
}

void InertButtonsScreen::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
