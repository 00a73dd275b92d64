/*
 * Binds the button found by OnStart for as long as the node is shown; the list form lets further
 * paths be added in OnStart alone.
 */
#include "features/country/CountryPolicyItemNode.h"

#include "features/country/CountryParts.h"

namespace features::country {

void CountryPolicyItemNode::OnStart() {
    buttons.clear();
    for (const char* path : {"mButton"}) buttons.push_back(parts::ButtonAt(transform(), path));
}

void CountryPolicyItemNode::OnShow(const core::BoxedValue&) {
    auto self = std::static_pointer_cast<CountryPolicyItemNode>(shared_from_this());
    for (const auto& b : buttons) parts::Bind(b, self, &CountryPolicyItemNode::OnButtonClick_None);
}

void CountryPolicyItemNode::OnHide() {
    for (const auto& b : buttons) parts::Unbind(b);
}

}  // namespace features::country
