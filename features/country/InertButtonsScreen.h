#pragma once

#include <memory>
#include <span>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// A screen whose buttons, found at fixed paths, are bound but do nothing yet (the return button
// included: such a screen closes by name only). It reads no data.
class InertButtonsScreen : public app::UIComponent {
public:
    explicit InertButtonsScreen(std::span<const char* const> paths) : paths_(paths) {}
    InertButtonsScreen(const InertButtonsScreen&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_None() {}

    // In the order of the paths; a path the template lacks leaves a null.
    std::vector<std::shared_ptr<engine::Button>> buttons;
    std::shared_ptr<app::UIComponent> mTopResource;

protected:
    void OnDestroy() override { OnHide(); }

private:
    std::span<const char* const> paths_;
};

}  // namespace features::country
