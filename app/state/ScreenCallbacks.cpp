#include "app/state/ScreenCallbacks.h"

#include "app/ui/UIComponent.h"
#include "platform/engine/GameObject.h"

namespace app {

UIManager::Callback ScreenCallbacks::ShowWithNoData() {
    return [](const std::shared_ptr<engine::GameObject>& go) {
        // A copy whose class could not be attached carries no screen component: nothing to show.
        if (!go) return;
        if (auto screen = go->GetComponent<UIComponent>()) screen->OnShow(UIComponent::NoData());
    };
}

}  // namespace app
