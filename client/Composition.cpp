#include "client/Composition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/LoginModule.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/ui/ScreensWithoutRow.h"
#include "app/ui/UIRegistration.h"
#include "app/util/StringInstance.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/ArenaLobbyRegistration.h"
#include "arena/screens/DuelUiRegistration.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/UIArenaMain.h"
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
#include "features/kingdom/ui/UICountryJoin.h"
#include "features/legion/LegionUiRegistration.h"
#include "features/login/LoginRegistration.h"
#include "features/login/UILogin.h"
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
#include "platform/engine/PlayerPrefs.h"
#include "world/hud/HudInstall.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapHooks.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/screens/UIHudMap.h"
#include "world/screens/UIMapWidgets.h"
#include "world/screens/WorldScreensRegistration.h"
#include "world/ui/UICityLife.h"

namespace client {
namespace {

// The NPC dialogue's arguments: the own troop's name, the delegation tasks and the item names.
void InstallDialogueSources() {
    app::DialogueSources sources;
    sources.ownTroopName = []() -> std::optional<std::string> {
        const auto& troop = app::GameInstance::Instance().OwnPlayerTroopData();
        if (!troop) return std::nullopt;
        return troop->name;
    };
    sources.runningTasks = [] {
        std::vector<app::DialogueSources::RunningTask> running;
        if (const auto& list = features::TaskInstance::Instance().PlayerDelegationTaskListInfo()) {
            for (const auto& task : list->runningtasks()) running.push_back({task.npctaskid(), task.targetname()});
        }
        return running;
    };
    sources.trackedTaskPosition = []() -> std::optional<std::pair<float, float>> {
        const auto& tracked = features::TaskInstance::Instance().NowTrackTaskInfo;
        if (!tracked) return std::nullopt;
        return std::make_pair(tracked->targetposx(), tracked->targetposz());
    };
    sources.npcTaskRunningByType = [](std::int32_t type) -> const google::protobuf::Message* {
        return features::TaskInstance::Instance().GetNpcTaskRunningByType(type);
    };
    sources.cityByNpcTaskNeedItem = [](const google::protobuf::Message* row) -> const google::protobuf::Message* {
        return features::TaskInstance::GetCityByNpcTaskNeedItem(dynamic_cast<const ExcelToProtobuf::Npc_task*>(row));
    };
    sources.itemName = [](std::int32_t item) { return features::ItemInstance::Instance().GetItemName(item); };
    app::StringInstance::Instance().SetDialogueSources(std::move(sources));
}

}  // namespace

void InstallWorldMap() {
    world::InstallWorldMap();
    world::WorldMapHooks hooks;
    hooks.playerKingdomId = [] { return features::KingdomInstance::Instance().PlayerKingdomId; };
    hooks.regionsInKingdom = [](std::int64_t kingdom) {
        return features::CityInstance::Instance().GetAllRegionIDInKingdom(kingdom);
    };
    // The map HUD's mini map, and the goto locator's walk along the server's path.
    hooks.scaleMap = [](float zoom) {
        if (auto hud = world::hud::OuterCity::Instance()) hud->ScaleMap(zoom);
    };
    hooks.setAutoGoing = [](bool on) { features::GotoInstance::Instance().AutoGoing = on; };
    world::InstallWorldMapHooks(std::move(hooks));
    // A new owner of a city paints the fog over the player's kingdom again.
    features::CityInstance::Instance().hooks().changeRegion = [] {
        if (auto module = world::WorldMapModule::Current()) module->ChangeRegion();
    };
    // The kingdom-join screen's closing teleport runs the HUD's bar.
    features::kingdom::UICountryJoin::flyingHook() = [](bool fly, std::int32_t city) {
        auto hud = world::hud::OuterCity::Instance();
        if (!hud) return false;
        hud->Flying(fly, city);
        return fly && hud->FlyingPending();
    };
    // The full-screen map reads the city, kingdom and item stores and teleports through the HUD.
    world::UIHudMapHooks fullMap;
    fullMap.cityOwner = [](std::int32_t city) { return features::CityInstance::Instance().GetCityOwner(city); };
    fullMap.canTransmit = [](std::int32_t city) { return features::CityInstance::Instance().IsCanTransmit(city); };
    fullMap.airdropCities = [] { return features::CityInstance::Instance().AirdropCityList; };
    fullMap.reviveCityId = [] { return features::CityInstance::Instance().ReviveCityID; };
    fullMap.playerKingdomId = [] { return features::KingdomInstance::Instance().PlayerKingdomId; };
    fullMap.flying = [](bool fly, std::int32_t city) {
        if (auto hud = world::hud::OuterCity::Instance()) hud->Flying(fly, city);
    };
    fullMap.itemBG = [](std::int32_t quality, std::int32_t style) {
        return features::ItemInstance::GetItemBG(quality, style);
    };
    fullMap.itemName = [](std::int32_t item) { return features::ItemInstance::Instance().GetItemName(item); };
    world::UIHudMap::InstallHooks(std::move(fullMap));
    // The troop widgets colour names by the player's kingdom and mark the NPCs the task store
    // holds a task of; the arena fills the widget's other hooks.
    auto& widgets = world::UIMapWidgets::hooks();
    widgets.playerKingdomId = [] { return features::KingdomInstance::Instance().PlayerKingdomId; };
    widgets.npcHasTask = [](std::int64_t id) { return features::TaskInstance::Instance().DicNpcTask.count(id) != 0; };
}

void Compose(const std::function<void()>& installRuns) {
    // The widget and binding types must be known before the first scene's template is read.
    app::UIRegistration::RegisterAll();
    // Screens that open as overlays without a Table_Ui row: the second server chooser, the
    // first-run download, the opening movie and the map pick-up's pop-up.
    for (const char* name : {"ServerInfoListPanel", "UIDownload", "UIOpenAnim_Video", "UIMapRandomRewardPop"}) {
        app::AllowWithoutRow(name);
    }
    features::login::LoginRegistration::RegisterAll();
    // A save of the stored settings that the disk refused is told to the player once a run: at once
    // while the tip layer is up, else by the login screen as its road starts.
    engine::PlayerPrefs::SetRefusedSaveHandler([] {
        if (!app::UIManager::Instance().FindOpen(app::LoginModule::kTipRoot)) return;
        if (engine::PlayerPrefs::TakeRefusedSaveNotice()) {
            app::GameInstance::Instance().ShowTipByLocal(features::login::UILogin::kSettingsNotSavedKey);
        }
    });
    // What the game cannot run without, checked before the login scene is travelled to: what the
    // login scene and the world map open and read on every entry, the screen table and the texts
    // of every shipped language. A damaged one fails the start-up instead of stopping the run later
    // unseen.
    auto& required = app::GameBoot::Hooks().requiredAssets;
    required = {};
    required.Add({{app::LoginModule::kSceneName}, {app::LoginModule::kTipRoot, app::LoginModule::kLoginScreen}, {}, {}});
    required.Add(world::WorldMapModule::Needs());
    required.Add({{}, {}, {}, {app::UIManager::kScreenTable}});
    required.Add({{}, {}, {}, app::TableManager::LanguageTables()});
    features::ArenaInstance::InstallHooks();
    features::CityInstance::InstallHooks();
    features::TaskInstance::InstallHooks();
    InstallDialogueSources();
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
    InstallWorldMap();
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
