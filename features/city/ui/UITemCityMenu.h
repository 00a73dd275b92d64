#pragma once

#include <memory>

#include "app/ui/UIComponent.h"

namespace engine {
class Button;
}

namespace features {

// A city menu of two buttons: "Root/mBtnTask" opens the task-order screen, "Root/mBtnPlant" does
// nothing yet. Listeners are bound on every show and removed on hide. Main thread only.
class UITemCityMenu : public app::UIComponent {
public:
    // The task-order screen ships under this name (its class, template, Table_Ui row and return button).
    static constexpr const char* kTaskOrderScreen = "UIPlantTaskOrder_New";

    void OnStart() override;
    void OnShow(const core::BoxedValue& data) override;
    void OnHide() override;

    std::shared_ptr<engine::Button> mBtnTask;
    std::shared_ptr<engine::Button> mBtnPlant;

protected:
    void OnDestroy() override {}
};

}  // namespace features
