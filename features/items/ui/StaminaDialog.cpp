/*
 * Asks the UI manager to open the dialog and, in the callback, shows its component only if the
 * object is still alive by then.
 */
#include "features/items/ui/StaminaDialog.h"

#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"

namespace features::itemsui {

void OpenStaminaDialog() {
    app::UIManager::Instance().ShowUIAsync("UIAddPhysical", [](const std::shared_ptr<engine::GameObject>& go) {
        auto screen = engine::Alive(go) ? go->GetComponent<app::UIComponent>() : nullptr;
        if (screen) screen->OnShow(app::UIComponent::NoData());
    });
}

}  // namespace features::itemsui
