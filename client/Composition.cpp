#include "client/Composition.h"

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIRegistration.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaLobbyRegistration.h"
#include "arena/screens/DuelUiRegistration.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "client/ArenaRun.h"
#include "client/MapRun.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "crowd/TroopManager.h"
#include "features/arena/ArenaInstance.h"
#include "features/chat/ChatManager.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/city/CityInstance.h"
#include "features/cityservices/ui/CityServicesUiRegistration.h"
#include "features/country/CountryUiRegistration.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroesUiRegistration.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "features/legion/LegionUiRegistration.h"
#include "features/login/LoginRegistration.h"
#include "features/mail/MailManager.h"
#include "features/mail/ui/MailUiRegistration.h"
#include "features/profile/ProfileRegistration.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "features/troops/TroopsRegistration.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "world/hud/HudInstall.h"
#include "world/screens/WorldScreensRegistration.h"
#include "world/ui/UICityLife.h"

namespace client {

void Compose(const std::function<void()>& installRuns) {
    // The widget and binding types must be known before the first scene's template is read.
    app::UIRegistration::RegisterAll();
    features::login::LoginRegistration::RegisterAll();
    features::ArenaInstance::InstallHooks();
    features::CityInstance::InstallHooks();
    features::TaskInstance::InstallHooks();
    features::ChapterTaskInstance::InstallHooks();
    features::GuideInstance::InstallHooks();
    features::GotoInstance::InstallHooks();
    features::mail::MailUiRegistration::RegisterAll();
    features::chat::ChatUiRegistration::RegisterAll();
    features::cityservices::CityServicesUiRegistration::RegisterAll();
    features::profile::ProfileRegistration::RegisterAll();
    features::KingdomInstance::InstallHooks();
    // The city name plate reads the player's kingdom and revive city from their stores.
    world::UICityLife::InstallHooks({[] { return features::KingdomInstance::Instance().PlayerKingdomId; },
                                     [] { return features::CityInstance::Instance().ReviveCityID; }});
    features::heroes::TroopInstance::InstallHooks();
    features::ItemInstance::InstallHooks();
    features::RewardInstance::InstallHooks();
    features::MailManager::InstallHooks();
    features::ChatManager::InstallHooks();
    features::shop::ShopInstance::InstallHooks();
    features::itemsui::ItemsUIRegistration::RegisterAll();
    features::tasks::TasksUiRegistration::RegisterAll();
    features::shop::ShopUiRegistration::RegisterAll();
    features::equipment::EquipmentUiRegistration::RegisterAll();
    features::kingdom::KingdomUiRegistration::RegisterAll();
    features::legion::LegionUiRegistration::RegisterAll();
    features::country::CountryUiRegistration::RegisterAll();
    features::heroes::ui::HeroesUiRegistration::RegisterAll();
    features::heroes::ui::HeroesUiRegistration::InstallHooks();
    features::troops::TroopsRegistration::RegisterAll();
    ::crowd::TroopManager::InstallBootHooks();
    client::InstallWorldMap();
    // The scripted runs install here, after the stores' hooks and before the HUD's, in the order the
    // program has always used.
    if (installRuns) installRuns();
    world::hud::InstallHud();
    world::RegisterWorldScreens();
    arena::battle::ArenaModule::Install();
    arena::screens::DuelUiRegistration::RegisterAll();
    arena::screens::DuelUiRegistration::InstallHooks();
    arena::screens::ArenaLobbyRegistration::RegisterAll();
    // The guide presses the open lobby's return and start buttons.
    features::tasks::TasksUiHooks::Current().arenaReturn = [] {
        if (auto lobby = arena::screens::UIArenaMain::inst()) lobby->OnButtonClick_mReturnBtn();
    };
    features::tasks::TasksUiHooks::Current().arenaStart = [] {
        auto lobby = arena::screens::UIArenaMain::inst();
        if (auto page = lobby ? lobby->GetGameArenaPage() : nullptr) page->OnButtonClick_mStartBtn();
    };
}

}  // namespace client
