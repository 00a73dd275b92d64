/*
 * OnStart collects three buttons, which OnShow binds to one shared handler and OnHide unbinds, so
 * OnStart has to run first.
 */
#include "features/country/ApplicationListNode.h"

#include "features/country/CountryParts.h"

namespace features::country {

void ApplicationListNode::OnStart() {
    // Emptied first, so that a repeated OnStart does not list the buttons twice.
    buttons.clear();
    for (const char* path : {"mButton", "mAgreeBtn", "mRefuseBtn"}) buttons.push_back(parts::ButtonAt(transform(), path));
}

void ApplicationListNode::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<ApplicationListNode>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &ApplicationListNode::OnButtonClick_None);
}

void ApplicationListNode::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
