#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features::country {

// One application to join the kingdom, with agree and refuse buttons. No screen fills it yet; its buttons have no action.
class ApplicationListNode : public app::UIComponent {
public:
    ApplicationListNode() = default;
    ApplicationListNode(const ApplicationListNode&) = default;

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;
    void OnButtonClick_None() {}

    std::vector<std::shared_ptr<engine::Button>> buttons;

protected:
    void OnDestroy() override { OnHide(); }
};

}  // namespace features::country
