#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// One kingdom policy in a list of policies. No screen fills it yet; its buttons have no action.
class CountryPolicyNode : public app::UIComponent {
public:
    CountryPolicyNode() = default;
    CountryPolicyNode(const CountryPolicyNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_None() {}

    std::vector<std::shared_ptr<engine::Button>> buttons;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country
