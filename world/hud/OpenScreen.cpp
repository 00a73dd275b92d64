/*
 * Asks the UI manager for the named screen and finishes in its callback: a dead object is dropped,
 * then the caller's hook runs, and OnShow comes last.
 */
#include "world/hud/OpenScreen.h"

#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "platform/engine/GameObject.h"

namespace world::hud {

void OpenScreen(const std::string& name, std::function<void(const std::shared_ptr<engine::GameObject>&)> beforeShow) {
    app::UIManager::Instance().ShowUIAsync(name, [before = std::move(beforeShow)](const std::shared_ptr<engine::GameObject>& go) {
        if (!engine::Alive(go)) return;
        if (before) before(go);
        if (auto part = go->GetComponent<app::UIComponent>()) part->OnShow(app::UIComponent::NoData());
    });
}

}  // namespace world::hud
