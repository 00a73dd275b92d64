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
//     --open-screen NAME  on the world map, opens any registered screen by name (an unknown name is
//                    refused with the list of names); once its entrance is over, prints its layout
//                    breaches as the tour does ("tour layout NAME ..."); without --frames the run
//                    ends then
//     --city ID      the visited city a city service screen serves
//     --play-map     walks the troop to the nearest monster, fights it and flies to the capital
//                    from the full-screen map (see MapRun.h)
//     --arena        opens the arena lobby on the world map, plays one duel and comes back
//                    (see ArenaRun.h)
//     --tour         plays through every screen from its opener and ends with a summary (see Tour.h)
//     --snapshot DIR with --tour or --open-screen, writes each screen's layout as DIR/NAME.svg
//     --expected-misses FILE  with --tour, the misses and unopened screens known today
//     --tour-part NAME with --tour, only the short road of one state a player meets
// Each screen the client shows and each step of the sign-in road is printed on stdout.
// SIGINT and SIGTERM end the run after the current frame; a frame that has not ended 3 s after the
// signal is ended by the signal, once the step a scripted run waited for is printed. The last line
// says what ended the run ("client: stopped after ...": a clean quit, the tour, a failed tour and
// why, the TERM or INT signal, a failed start-up, ...). The exit code is 0 after a clean quit,
// 1 when the start-up fails (the failed step and its reason go to stderr) or the asset pack or the
// data folder is unusable, or a tap of --play-map or --arena missed its button ("map: N taps
// missed"), or --play-map lost its game server for good (its reconnect stopped), and 2 for bad
// arguments.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <stdio_ext.h>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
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
#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIComponent.h"
#include "app/ui/UIManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/AssetPackDelivery.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Screen.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/runtime/TextParser.h"
#include "features/login/LoginSettings.h"
#include "client/runs/ArenaRun.h"
#include "client/Composition.h"
#include "client/FramePacer.h"
#include "client/StuckFrameGuard.h"
#include "client/runs/MapRun.h"
#include "client/ScreenReport.h"
#include "client/runs/support/LayoutCheck.h"
#include "client/runs/support/LayoutSnapshot.h"
#include "client/runs/support/ScreenEntrance.h"
#include "client/runs/Tour.h"

namespace {

// The stop signal's number, which a frame that never ends is ended as; lock-free, so that the
// handler may set it and the stuck-frame guard's thread read it.
std::atomic<int> g_stop{0};

extern "C" void OnStopSignal(int signal) { g_stop.store(signal); }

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
    bool tour = false;
    std::filesystem::path snapshotDir;
    std::string expectedMisses;
    std::string tourPart;
};

// The screens --open-screen may name: every registered screen class with a template of its name in
// the pack, among the screens or, named UI..., among the parts (the city card, the map widgets).
std::set<std::string> OpenableScreens() {
    std::set<std::string> names;
    auto pack = engine::AssetPackDelivery::Instance().RequestPack("asset_base");
    if (!pack) return names;
    const auto& registry = app::UIClassRegistry::Instance();
    for (const char* bundle : {"screens", "ui"}) {
        for (const auto* entry : pack->index().EntriesOf(bundle)) {
            const bool screen = std::string(bundle) == "screens" || entry->name.rfind("UI", 0) == 0;
            if (entry->kind == "prefab" && screen && registry.Contains(entry->name)) names.insert(entry->name);
        }
    }
    return names;
}

void Usage() {
    std::fprintf(stderr, "usage: client [--frames N] [--data-dir DIR] [--account-service HOST:PORT] [--ca-file FILE]\n"
                         "              [--game-server ADDRESS] [--auto-login] [--play-map | --arena | --tour [--snapshot DIR]]\n"
                         "              [--open-screen NAME --city ID]\n"
                         "  --frames N      frames to run at 60 per second (default 300; 0: until interrupted)\n"
                         "  --data-dir DIR  user data folder (default: user_data next to the program)\n"
                         "  --account-service HOST:PORT  the realm's account service\n"
                         "  --ca-file FILE  the authority of the account service's certificate\n"
                         "  --game-server ADDRESS        the game server when the entrance gives none\n"
                         "  --auto-login    log in without a start press\n"
                         "  --open-screen NAME  on the world map, open a registered screen (an unknown name lists them);\n"
                         "                  prints its layout breaches once its entrance is over, and ends then\n"
                         "                  unless --frames is given\n"
                         "  --city ID       the visited city of a city service screen\n"
                         "  --play-map      on the world map, push the stick toward the monster for 4 s and print\n"
                         "                  the map's events, then fly to the capital from the full-screen map; ends 1 s\n"
                         "                  after the capital's name plate opens unless --frames is given\n"
                         "  --arena         on the world map, open the arena lobby, play one duel and leave; prints the\n"
                         "                  duel's events and the rank; ends 1 s after the map is back unless --frames is given\n"
                         "  --tour          play through every screen from its opener, print each and a summary; exit 0\n"
                         "                  when every step succeeded, every screen opened and no miss was counted (beyond the expected ones)\n"
                         "  --snapshot DIR  with --tour or --open-screen, write each opened screen's layout as DIR/NAME.svg\n"
                         "  --expected-misses FILE  with --tour, the known misses and unopened screens that are allowed\n"
                         "  --tour-part NAME  with --tour, play only the short road of one state a player meets (see\n"
                         "                  TourStates.cpp): defeat, refused, signin-refused, settings, settings-read, arena-guide\n");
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
        if (arg == "--tour") {
            options.tour = true;
            continue;
        }
        const bool takesValue = arg == "--frames" || arg == "--data-dir" || arg == "--account-service" ||
                                arg == "--ca-file" || arg == "--game-server" || arg == "--open-screen" || arg == "--city" ||
                                arg == "--snapshot" || arg == "--expected-misses" || arg == "--tour-part";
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
        } else if (arg == "--snapshot") {
            options.snapshotDir = argv[++i];
        } else if (arg == "--expected-misses") {
            options.expectedMisses = argv[++i];
        } else if (arg == "--tour-part") {
            options.tourPart = argv[++i];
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
    if (int(options.playMap) + int(options.arena) + int(options.tour) > 1) {
        std::fprintf(stderr, "client: --play-map, --arena and --tour exclude each other\n");
        return false;
    }
    if (!options.tour && !options.tourPart.empty()) {
        std::fprintf(stderr, "client: --tour-part goes with --tour\n");
        return false;
    }
    if (!options.tour && !options.expectedMisses.empty()) {
        std::fprintf(stderr, "client: --expected-misses goes with --tour\n");
        return false;
    }
    if (!options.tour && options.openScreen.empty() && !options.snapshotDir.empty()) {
        std::fprintf(stderr, "client: --snapshot goes with --tour or --open-screen\n");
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

    client::MapRun mapRun(stdout);
    client::ArenaRun arenaRun(stdout);
    client::Tour tour(stdout, {options.expectedMisses, options.tour ? options.snapshotDir : std::filesystem::path(), options.tourPart});
    bool tourInstalled = false;
    std::string tourError;
    client::Compose([&] {
        if (options.playMap) {
            mapRun.Install();
            if (!options.framesGiven) options.frames = 0;
        }
        if (options.arena) {
            arenaRun.Install();
            if (!options.framesGiven) options.frames = 0;
        }
        if (options.tour) {
            tourInstalled = tour.Install(&tourError);
            if (!options.framesGiven) options.frames = 0;
        }
    });
    if (options.tour && !tourInstalled) {
        std::fprintf(stderr, "client: %s\n", tourError.c_str());
        return 1;
    }
    // Checked once every screen class is registered.
    if (!options.openScreen.empty()) {
        const auto names = OpenableScreens();
        if (!names.count(options.openScreen)) {
            std::string list;
            for (const auto& name : names) list += (list.empty() ? "" : " ") + name;
            std::fprintf(stderr, "client: no screen named %s; --open-screen takes one of: %s\n", options.openScreen.c_str(),
                         list.c_str());
            return 2;
        }
        if (!options.framesGiven) options.frames = 0;
    }
    std::unique_ptr<client::SnapshotWriter> openedPicture;
    if (!options.openScreen.empty() && !options.snapshotDir.empty()) {
        openedPicture = std::make_unique<client::SnapshotWriter>(options.snapshotDir);
        std::string why;
        if (!openedPicture->Prepare(&why)) {
            std::fprintf(stderr, "client: the snapshot folder %s: %s\n", options.snapshotDir.string().c_str(), why.c_str());
            return 1;
        }
    }
    // The job pool: the world map's cull pass spreads over it; the soldier crowd's passes stay on
    // the main thread (crowd::PassMode::Auto: the pool does not pay at its sizes). Up to four workers,
    // one core left to the main thread.
    if (const unsigned cores = std::thread::hardware_concurrency(); cores >= 3)
        engine::JobSystem::UseParallel(static_cast<int>(std::min(4u, cores - 1)));
    app::GameStart::Initialize();

    // Screens are reported in the order they open.
    client::ScreenReport screens(stdout);
    screens.Install();

    using Clock = client::FramePacer::Clock;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    client::FramePacer pacer(frameTime, Clock::now());
    // A client stuck in a frame after a stop signal still says what it was waiting for; a road's
    // guard kills it a few seconds after its signal.
    client::StuckFrameGuard stuck(g_stop, {std::chrono::milliseconds(3000), 1, 2, {}});
    std::size_t tourStep = SIZE_MAX;
    int exitCode = 0;
    // What ended a run that did not end cleanly, for its last line.
    const char* ended = nullptr;
    long long openedAt = -1;  // the frame the named screen was asked for
    const std::string openName = options.openScreen;
    std::weak_ptr<engine::GameObject> opened;  // the named screen, until its layout is checked
    long long shownAt = -1;                    // the frame it opened
    bool checked = false;
    int stoppedBy = 0;  // the stop signal that ended the loop, 0 for none
    for (long long frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
        if (const int signal = g_stop.load(); signal != 0) {
            stoppedBy = signal;
            break;
        }
        stuck.FrameStarted(frame);
        engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        // The frame loop catches what its own work throws; what the program's own checks and scripted
        // runs throw ends the run with a line and code 1 rather than aborting it.
        try {
            // Once the world map's HUD is up, so that nothing the sign-in road still opens or closes
            // comes over the screen.
            if (!options.openScreen.empty() && app::MapManager::Exists() &&
                std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule()) &&
                app::UIManager::Instance().FindOpen("UIMain")) {
                if (options.city != 0) app::GameInstance::Instance().SetCurShowCityCfgID(options.city);
                app::UIManager::Instance().ShowUIAsync(options.openScreen, [&opened](const std::shared_ptr<engine::GameObject>& go) {
                    opened = go;
                    if (auto screen = go ? go->GetComponent<app::UIComponent>() : nullptr) screen->OnShow(app::UIComponent::NoData());
                });
                options.openScreen.clear();
                openedAt = frame;
            }
            if (const auto& failure = app::GameBoot::StartUpFailure()) {
                std::fprintf(stderr, "client: start-up failed at %s\n", failure->Describe().c_str());
                exitCode = 1;
                ended = "a failed start-up";
                break;
            }
            screens.AfterFrame();
            if (options.playMap) {
                mapRun.AfterFrame();
                if (!mapRun.failure().empty()) {
                    exitCode = 1;
                    ended = "a lost game server";
                    break;
                }
                if (!options.framesGiven && mapRun.framesSinceDone() >= 60) break;
            }
            if (options.arena) {
                arenaRun.AfterFrame();
                if (!options.framesGiven && arenaRun.framesSinceBack() >= 60) break;
            }
            if (openedAt >= 0 && !checked) {
                auto go = opened.lock();
                if (engine::Alive(go) && shownAt < 0) shownAt = frame;
                if (!engine::Alive(go) && shownAt >= 0) {
                    std::printf("client: %s closed before its entrance was over\n", openName.c_str());
                    checked = true;
                } else if (engine::Alive(go) && client::ScreenEntrance::Over(*go, frame - shownAt)) {
                    for (const auto& breach : client::LayoutCheck::Breaches(*go, openName)) std::printf("tour layout %s\n", breach.c_str());
                    if (openedPicture) {
                        openedPicture->Write(client::LayoutSnapshot::FileName(openName) + ".svg",
                                             client::LayoutSnapshot::Svg(*go, engine::Screen::width(), engine::Screen::height()));
                    }
                    std::printf("client: %s laid out\n", openName.c_str());
                    checked = true;
                }
            }
            if (!options.framesGiven && openedAt >= 0 && (checked || frame - openedAt >= client::ScreenEntrance::kMaxFrames + 60)) break;
            if (options.tour) {
                tour.AfterFrame();
                if (tour.StepIndex() != tourStep) {
                    tourStep = tour.StepIndex();
                    const std::string where = tour.StoppedWhile();
                    stuck.SetWaitingFor(where.empty() ? std::string() : "tour: step failed: " + where);
                }
                if (tour.Done()) break;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "client: the run stopped on an exception: %s\n", e.what());
            exitCode = 1;
            ended = "an exception in a frame";
            break;
        }
        // Only a frame that wrote a line pays for the flush.
        if (__fpending(stdout) > 0) std::fflush(stdout);
        std::this_thread::sleep_until(pacer.Next(Clock::now()));
    }
    stuck.LoopEnded();

    if (options.tour && exitCode == 0) exitCode = tour.Finish();
    // A tap that did not reach its button fails the run that made it, as it fails the tour.
    const auto missed = [&exitCode, &ended](const char* run, std::size_t misses) {
        if (misses == 0) return;
        std::printf("%s: %zu tap%s missed\n", run, misses, misses == 1 ? "" : "s");
        if (exitCode == 0) exitCode = 1;
        if (ended == nullptr) ended = "a run's missed tap";
    };
    if (options.playMap) missed("map", mapRun.tapMisses());
    if (options.arena) missed("arena", arenaRun.tapMisses());
    if (openedPicture && openedPicture->Finish() != 0) {
        std::fprintf(stderr, "client: the picture of %s was not written\n", openName.c_str());
        if (exitCode == 0) exitCode = 1;
        if (ended == nullptr) ended = "a picture not written";
    }
    engine::Application::Quit();
    engine::JobSystem::UseSerial();  // the workers end before the process does
    // Like the engine on a phone, the settings reach the data folder when the app ends.
    engine::PlayerPrefs::Save();
    // What ended the run: a signal before all else, then the run's own failure.
    std::string end;
    if (stoppedBy != 0) {
        end = std::string("the ") + (stoppedBy == SIGINT ? "INT" : stoppedBy == SIGTERM ? "TERM" : std::to_string(stoppedBy)) + " signal";
    } else if (ended != nullptr) {
        end = ended;
    } else if (options.tour && !tour.FailedBy().empty()) {
        std::string why;
        for (const auto& part : tour.FailedBy()) why += (why.empty() ? "" : ", ") + part;
        end = "a failed tour (" + why + ")";
    } else if (options.tour) {
        end = "the tour";
    } else {
        end = exitCode == 0 ? "a clean quit" : "a failure";
    }
    std::printf("client: stopped after %s\n", end.c_str());
    return exitCode;
}
