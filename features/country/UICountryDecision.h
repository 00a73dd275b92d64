#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// The kingdom's state beside a decision panel. It reads no data and none of its buttons acts yet,
// the return button included: the screen closes by name only.
class UICountryDecision : public app::UIComponent {
public:
    static constexpr const char* kName = "UICountryDecision";

    UICountryDecision() = default;
    UICountryDecision(const UICountryDecision&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_None() {}

    // Decision, candidate type, item, impeachment, return.
    std::vector<std::shared_ptr<engine::Button>> buttons;
    std::shared_ptr<app::UIComponent> mTopResource;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country
