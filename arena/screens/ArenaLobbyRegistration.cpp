/*
 * Ties class-name strings to the arena screen types and gives the city store a callback into the
 * lobby. Both are set up in one call, before which neither the names nor the hook are provided
 * from here.
 */
#include "arena/screens/ArenaLobbyRegistration.h"

#include "app/ui/UIClassRegistry.h"
#include "arena/screens/ArenaGiftItem.h"
#include "arena/screens/ArenaGiftScrollView.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/GiftArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "arena/screens/UIDuelSettlement.h"
#include "features/city/CityInstance.h"

namespace arena::screens {

void ArenaLobbyRegistration::RegisterAll() {
    app::RegisterUIClassAndComponent<UIArenaMain>(UIArenaMain::kName);
    app::RegisterUIClassAndComponent<GameArenaPage>("GameArenaPage");
    app::RegisterUIClassAndComponent<GiftArenaPage>("GiftArenaPage");
    app::RegisterUIClassAndComponent<ArenaGiftScrollView>("ArenaGiftScrollView");
    app::RegisterUIClassAndComponent<ArenaGiftItem>("ArenaGiftItem");
    app::RegisterUIClassAndComponent<UIDuelSettlement>(UIDuelSettlement::kName);
    // The lobby object is passed in on each call and not captured, so the hook keeps no screen
    // alive. A null object or one without UIArenaMain does nothing.
    features::CityInstance::Instance().hooks().arenaGiftPage = [](const std::shared_ptr<engine::GameObject>& lobby) {
        if (auto screen = lobby ? lobby->GetComponent<UIArenaMain>() : nullptr) screen->OnClickGiftButton();
    };
}

}  // namespace arena::screens
