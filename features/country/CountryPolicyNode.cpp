/*
 * OnStart rebuilds the button list from its paths, and OnShow and OnHide walk that list to bind
 * and unbind, so a showing needs OnStart before it.
 */
#include "features/country/CountryPolicyNode.h"

#include "features/country/CountryParts.h"

namespace features::country {

void CountryPolicyNode::OnStart() {
    buttons.clear();
    for (const char* path : {"mButton"}) buttons.push_back(parts::ButtonAt(transform(), path));
}

void CountryPolicyNode::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<CountryPolicyNode>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &CountryPolicyNode::OnButtonClick_None);
}

void CountryPolicyNode::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
