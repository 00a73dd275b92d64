// The client program: boots headless and runs the frame loop at 60 frames a second of wall time,
// printing the screens it opens (the engine log goes to stderr).
//
//   client [--frames N] [--data-dir DIR] [--account-service HOST:PORT] [--ca-file FILE]
//          [--game-server ADDRESS] [--auto-login] [--open-screen NAME [--city ID]]
//     --frames N     run N frames, then quit (default 300, five seconds); 0 runs until interrupted
//     --data-dir DIR the user data folder with the stored settings (default: user_data next to
//                    the program)
//     --account-service HOST:PORT  the account service's name service (a realm of its own)
//     --ca-file FILE the authority the account service's certificate is signed by
//     --game-server ADDRESS        the game server's IPv4 address when the entrance gives none
//     --auto-login   the sign-in road runs to the world map without a start press
//     --open-screen NAME  on the world map, opens a city service screen by name (UIRecruitSoldier,
//                    UIBlacksmithShop or UIPlantTaskOrder_New), their openers not being built yet
//     --city ID      the visited city those screens serve
//     --play-map     walks the troop to the nearest monster and fights it (see MapRun.h)
//     --arena        opens the arena lobby on the world map, plays one duel and comes back
//                    (see ArenaRun.h)
// Each screen the client shows and each step of the sign-in road is printed on stdout.
// SIGINT and SIGTERM end the run after the current frame. The exit code is 0 after a clean quit,
// 1 when the start-up fails (the failed step and its reason go to stderr) or the asset pack or the
// data folder is unusable, and 2 for bad arguments.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "app/accountsdk/AccountSdkRoad.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/GameInstance.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIRegistration.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/country/CountryUiRegistration.h"
#include "features/kingdom/ui/KingdomUiRegistration.h"
#include "features/legion/LegionUiRegistration.h"
#include "features/arena/ArenaInstance.h"
#include "features/chat/ChatManager.h"
#include "features/city/CityInstance.h"
#include "features/chat/ui/ChatUiRegistration.h"
#include "features/cityservices/ui/CityServicesUiRegistration.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroesUiRegistration.h"
#include "features/troops/TroopsRegistration.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/mail/MailManager.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/mail/ui/MailUiRegistration.h"
#include "features/profile/ProfileRegistration.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/runtime/TextParser.h"
#include "features/login/LoginRegistration.h"
#include "features/login/LoginSettings.h"
#include "arena/battle/ArenaModule.h"
#include "arena/screens/DuelUiRegistration.h"
#include "crowd/TroopManager.h"
#include "arena/screens/ArenaLobbyRegistration.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/TasksUiHooks.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "client/ArenaRun.h"
#include "client/MapRun.h"
#include "world/ui/UICityLife.h"
#include "world/hud/HudInstall.h"
#include "world/screens/WorldScreensRegistration.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) { g_stop = 1; }

struct Options {
    long long frames = 300;
    std::filesystem::path dataDir;
    std::string accountService;
    std::string caFile;
    std::string gameServer;
    bool autoLogin = false;
    std::string openScreen;
    std::int32_t city = 0;
    bool framesGiven = false;
    bool playMap = false;
    bool arena = false;
};

// The screens --open-screen may name: the city services, whose openers are not built yet.
bool OpenableByName(const std::string& name) {
    return name == "UIRecruitSoldier" || name == "UIBlacksmithShop" || name == "UIPlantTaskOrder_New";
}

void Usage() {
    std::fprintf(stderr, "usage: client [--frames N] [--data-dir DIR] [--account-service HOST:PORT] [--ca-file FILE]\n"
                         "              [--game-server ADDRESS] [--auto-login] [--play-map | --arena]\n"
                         "              [--open-screen NAME --city ID]\n"
                         "  --frames N      frames to run at 60 per second (default 300; 0: until interrupted)\n"
                         "  --data-dir DIR  user data folder (default: user_data next to the program)\n"
                         "  --account-service HOST:PORT  the realm's account service\n"
                         "  --ca-file FILE  the authority of the account service's certificate\n"
                         "  --game-server ADDRESS        the game server when the entrance gives none\n"
                         "  --auto-login    log in without a start press\n"
                         "  --open-screen NAME  on the world map, open UIRecruitSoldier, UIBlacksmithShop or UIPlantTaskOrder_New\n"
                         "  --city ID       the visited city of that screen\n"
                         "  --play-map      on the world map, push the stick toward the monster for 4 s and print\n"
                         "                  the map's events; ends 1 s after the battle result unless --frames is given\n"
                         "  --arena         on the world map, open the arena lobby, play one duel and leave; prints the\n"
                         "                  duel's events and the rank; ends 1 s after the map is back unless --frames is given\n");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage();
            std::exit(0);
        }
        if (arg == "--auto-login") {
            options.autoLogin = true;
            continue;
        }
        if (arg == "--play-map") {
            options.playMap = true;
            continue;
        }
        if (arg == "--arena") {
            options.arena = true;
            continue;
        }
        const bool takesValue = arg == "--frames" || arg == "--data-dir" || arg == "--account-service" ||
                                arg == "--ca-file" || arg == "--game-server" || arg == "--open-screen" || arg == "--city";
        if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "client: %s needs a value\n", arg.c_str());
            return false;
        }
        if (arg == "--frames") {
            std::int64_t n = 0;
            if (!platform::TextParser::TryParseInt64(argv[++i], n) || n < 0) {
                std::fprintf(stderr, "client: --frames takes a whole number of 0 or more\n");
                return false;
            }
            options.frames = n;
            options.framesGiven = true;
        } else if (arg == "--data-dir") {
            options.dataDir = argv[++i];
        } else if (arg == "--account-service") {
            options.accountService = argv[++i];
            const auto colon = options.accountService.rfind(':');
            std::int64_t port = 0;
            if (colon == std::string::npos || colon == 0 ||
                !platform::TextParser::TryParseInt64(options.accountService.substr(colon + 1), port) || port <= 0 ||
                port > 65535) {
                std::fprintf(stderr, "client: --account-service takes HOST:PORT\n");
                return false;
            }
        } else if (arg == "--ca-file") {
            options.caFile = argv[++i];
        } else if (arg == "--game-server") {
            options.gameServer = argv[++i];
        } else if (arg == "--open-screen") {
            options.openScreen = argv[++i];
            if (!OpenableByName(options.openScreen)) {
                std::fprintf(stderr, "client: --open-screen takes UIRecruitSoldier, UIBlacksmithShop or UIPlantTaskOrder_New\n");
                return false;
            }
        } else if (arg == "--city") {
            std::int64_t id = 0;
            if (!platform::TextParser::TryParseInt64(argv[++i], id) || id <= 0 || id > INT32_MAX) {
                std::fprintf(stderr, "client: --city takes a city id above 0\n");
                return false;
            }
            options.city = static_cast<std::int32_t>(id);
        } else {
            std::fprintf(stderr, "client: unknown argument %s\n", arg.c_str());
            return false;
        }
    }
    // Both would script the same troop and the same message hook.
    if (options.playMap && options.arena) {
        std::fprintf(stderr, "client: --play-map and --arena exclude each other\n");
        return false;
    }
    return true;
}

std::filesystem::path ProgramPath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    return std::filesystem::absolute(argv0, ec);
}

// The names of the open screens of both layers.
std::set<std::string> OpenScreens() {
    std::set<std::string> names;
    const auto& ui = app::UIManager::Instance();
    for (const auto& [name, rec] : ui.uiMap()) names.insert(name);
    for (const auto& [name, rec] : ui.uiTipMap()) names.insert(name);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }

    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const auto program = ProgramPath(argv[0]);
    if (!engine::Application::LocateDataNextTo(program)) {
        std::fprintf(stderr, "client: no asset pack next to %s\n", program.string().c_str());
        return 1;
    }
    if (options.dataDir.empty()) options.dataDir = program.parent_path() / "user_data";
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "client: cannot create the data folder %s: %s\n", options.dataDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    engine::Application::SetPersistentDataPath(options.dataDir);
    engine::PlayerPrefs::UseStore(std::make_shared<engine::FileSettingsStore>(options.dataDir / "prefs.json"));
    auto& account = app::AccountServiceSettings::Instance();
    account.LoadFromEnvironment();
    if (!options.accountService.empty()) {
        const auto colon = options.accountService.rfind(':');
        account.nameServiceHost = options.accountService.substr(0, colon);
        account.nameServicePort = std::stoi(options.accountService.substr(colon + 1));
    }
    if (!options.caFile.empty()) account.caFile = options.caFile;
    auto& login = features::login::LoginSettings::Instance();
    if (!options.gameServer.empty()) login.fallbackGameServerAddress = options.gameServer;
    login.forceAutoLogin = options.autoLogin;
    login.onStep = [](const std::string& step) { std::printf("road: %s\n", step.c_str()); };
    // The boot object's account-SDK steps run on the account SDK.
    app::GameBoot::SetSdk(std::make_shared<app::AccountSdkRoad>());
    app::AccountSdkBoot::Bootstrap();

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
    client::MapRun mapRun(stdout);
    if (options.playMap) {
        mapRun.Install();
        if (!options.framesGiven) options.frames = 0;
    }
    client::ArenaRun arenaRun(stdout);
    if (options.arena) {
        arenaRun.Install();
        if (!options.framesGiven) options.frames = 0;
    }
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
    // The job pool: the world map's cull pass spreads over it; the soldier crowd's passes stay on
    // the main thread at the shipped sizes (TroopManager::kParallelMinimum). Up to four workers,
    // one core left to the main thread.
    if (const unsigned cores = std::thread::hardware_concurrency(); cores >= 3)
        engine::JobSystem::UseParallel(static_cast<int>(std::min(4u, cores - 1)));
    app::GameStart::Initialize();

    // Screens are reported in the order they open: the screen manager publishes CheckRedPoint with
    // the name once an opened screen is handed to its opener (and after every close); screens
    // opened without that event are caught by the look at the open screens after each frame.
    std::set<std::string> shown;
    auto report = [&shown](const std::string& name) {
        if (!app::UIManager::Instance().FindOpen(name)) {
            shown.erase(name);
        } else if (shown.insert(name).second) {
            std::printf("screen opened: %s\n", name.c_str());
        }
    };
    core::EventManager::Instance().Subscribe(
        core::CheckRedPoint, core::MyEventAction<std::string>::FromClosure(report, &shown));

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto next = Clock::now();
    int exitCode = 0;
    for (long long frame = 0; !g_stop && (options.frames == 0 || frame < options.frames); ++frame) {
        engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        if (!options.openScreen.empty() && app::MapManager::Exists() &&
            std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule())) {
            if (options.city != 0) app::GameInstance::Instance().SetCurShowCityCfgID(options.city);
            app::UIManager::Instance().ShowUIAsync(options.openScreen, [](const std::shared_ptr<engine::GameObject>& go) {
                if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(app::UIComponent::NoData());
            });
            options.openScreen.clear();
        }
        if (const auto& failure = app::GameBoot::StartUpFailure()) {
            std::fprintf(stderr, "client: start-up failed at %s\n", failure->Describe().c_str());
            exitCode = 1;
            break;
        }
        const auto open = OpenScreens();
        for (const auto& name : open) {
            if (shown.insert(name).second) std::printf("screen opened: %s\n", name.c_str());
        }
        std::erase_if(shown, [&open](const std::string& name) { return !open.count(name); });
        if (options.playMap) {
            mapRun.AfterFrame();
            if (!options.framesGiven && mapRun.framesSinceResult() >= 60) break;
        }
        if (options.arena) {
            arenaRun.AfterFrame();
            if (!options.framesGiven && arenaRun.framesSinceBack() >= 60) break;
        }
        std::fflush(stdout);
        next += frameTime;
        std::this_thread::sleep_until(next);
    }

    engine::Application::Quit();
    engine::JobSystem::UseSerial();  // the workers end before the process does
    // Like the engine on a phone, the settings reach the data folder when the app ends.
    engine::PlayerPrefs::Save();
    std::printf(exitCode == 0 ? "client: stopped after a clean quit\n" : "client: stopped after a failed start-up\n");
    return exitCode;
}
