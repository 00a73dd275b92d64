#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// The vote: against and agree sides and a confirm button, none of which acts yet.
class UICountryDecision2 : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryDecision2";

    UICountryDecision2() = default;
    UICountryDecision2(const UICountryDecision2&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_None() {}

    // Against, agree, confirm, return.
    std::vector<std::shared_ptr<engine::Button>> buttons;
    std::shared_ptr<app::UIComponent> mTopResource;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country
