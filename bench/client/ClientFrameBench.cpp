// The client program's idle frames as it runs them: its own composition on the built pack, signed
// in through the real screens against the fake realm (the account service and the game server,
// each its own process on loopback), each frame the frame loop's step and the program's look at
// its open screens after it.
//   the login scene waiting for the start press (the tip layer and the login screen open, their
//     intros over): aim under 10 us;
//   the world map after the sign-in road, with its HUD, the troop standing: aim under 50 us.
// Beside each, its anchor: a plain loop calling as many std::function records as the frame has
// live components, twice (the frame's two passes over them). Each is timed back to back and at
// the program's pace, a frame every 1/60 s (where the caches and the job pool's workers have gone
// cold in the sleep before it, as in the program); a third run keeps the pace with the thread
// awake, which parts the frame's own cost from what the sleep adds; a fourth keeps it awake too
// but empties every cache before each frame (by writing a buffer larger than the last-level
// cache): the cost of a frame whose code and data all come from memory, on a processor at speed.
// What the sleep adds beyond that is the processor's own: after a sleep it runs slower for some
// milliseconds, as much as the host lets it. The slowest frame of each run is a counter, and so is
// its median frame (the time is the run's mean, which frames the host delays can move). The
// scenes take seconds to reach, so each is reached once and its repetitions run in a block (not
// interleaved): the aims are absolute and the anchor only scales them. Last, the world map's idle
// frame once more after the troop walked a minute by the HUD's stick, as a player walks it (half a
// minute out along the map's x axis and half a minute back, so that it stands near where it stood
// and the view holds the same scenery): what that frame costs more than the first is what the
// walk left behind. And the world map's idle frame with 200 monsters in view, a map reached anew,
// with the new player's guide shown (its stick hint, whose hand fades while another screen covers
// the stick, asked every frame) and then the same frame with the guide closed: aim within 1.2x.
#include <benchmark/benchmark.h>
#include <stdio_ext.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/accountsdk/AccountSdkBoot.h"
#include "app/accountsdk/AccountSdkRoad.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "app/scene/LoginModule.h"
#include "app/state/GameInstance.h"
#include "app/scene/MapManager.h"
#include "app/ui/UIManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "client/Composition.h"
#include "client/ScreenReport.h"
#include "client/runs/MapRun.h"
#include "features/login/LoginSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/runtime/StateRegistry.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tools/fake_game_server/control/FakeGameServerProcess.h"
#include "world/hud/OuterCity.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/MonsterData.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"

namespace {

namespace fs = std::filesystem;

enum class Scene { None, Login, WorldMap, CrowdedMap };

// The crowd of the crowded map: monsters standing in a block beside the own troop, all in view.
constexpr int kCrowd = 200;
constexpr std::int64_t kFirstMonster = 31001;

int MonstersOnTheMap() {
    int n = 0;
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        if (std::dynamic_pointer_cast<world::MonsterData>(object) && object->gameObject) ++n;
    }
    return n;
}

// The realm, the data folder and the client's state of the scene last reached.
class Client {
public:
    ~Client() { Leave(); }

    // The client at `scene`, reached anew unless it is there already; false when it did not get
    // there (why is in `error`).
    bool At(Scene scene) {
        if (scene == scene_) return true;
        Leave();
        if (!Reach(scene)) {
            Leave();
            return false;
        }
        scene_ = scene;
        components_ = engine::FrameLoop::Instance().RegisteredCount();
        return true;
    }

    // One frame as client/main.cpp runs it when nothing is scripted: the step, the start-up
    // check and the look at the open screens (the output flushed when the frame wrote to it).
    void Frame() {
        engine::FrameLoop::Instance().Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(app::GameBoot::StartUpFailure().has_value());
        report_->AfterFrame();
        if (__fpending(out_) > 0) std::fflush(out_);
    }

    std::size_t components() const { return components_; }
    const std::string& error() const { return error_; }

    // Back to no scene: the client's state reset, the realm stopped, the data folder gone.
    void Leave() {
        if (scene_ == Scene::None && !game_ && !account_ && data_.empty()) return;
        report_.reset();
        platform::StateRegistry::ResetAll();
        engine::JobSystem::UseSerial();
        if (out_) std::fclose(out_);
        out_ = nullptr;
        if (account_) account_->Stop();
        if (game_) game_->Stop();
        account_.reset();
        game_.reset();
        std::error_code ec;
        if (!data_.empty()) fs::remove_all(data_, ec);
        data_.clear();
        scene_ = Scene::None;
    }

private:
    bool Reach(Scene scene) {
        const fs::path build = CLIENT_BINARY_DIR;
        std::string folder = (fs::temp_directory_path() / "client-frame-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return Fail("no data folder");
        data_ = folder;
        game_ = std::make_unique<fakeserver::FakeGameServerProcess>(
            std::vector<std::string>{"--scenario", "road"}, (build / "tools/fake_game_server/fake_game_server").string());
        if (!game_->Started()) return Fail("the fake game server did not start");
        account_ = std::make_unique<fakeaccount::FakeAccountServiceProcess>(
            std::vector<std::string>{"--gate-addr", "127.0.0.1:" + std::to_string(game_->Port())},
            (build / "tools/fake_account_service/fake_account_service").string());
        if (!account_->Started()) return Fail("the fake account service did not start");

        // What client/main.cpp does before its first frame, with the settings in memory.
        platform::StateRegistry::ResetAll();
        if (!engine::Application::LocateDataNextTo(build / "client")) return Fail("no pack (is the pack built?)");
        engine::Application::SetPersistentDataPath(data_);
        engine::PlayerPrefs::UseStore(std::make_shared<engine::MemorySettingsStore>());
        auto& account = app::AccountServiceSettings::Instance();
        account.nameServiceHost = "127.0.0.1";
        account.nameServicePort = account_->Port();
        account.caFile = account_->CaFile();
        auto& login = features::login::LoginSettings::Instance();
        login.fallbackGameServerAddress = "127.0.0.1";
        login.forceAutoLogin = scene != Scene::Login;
        app::GameBoot::SetSdk(std::make_shared<app::AccountSdkRoad>());
        app::AccountSdkBoot::Bootstrap();
        client::Compose();
        // The program's job pool: up to four workers, one core left to the main thread.
        if (const unsigned cores = std::thread::hardware_concurrency(); cores >= 3)
            engine::JobSystem::UseParallel(static_cast<int>(std::min(4u, cores - 1)));
        app::GameStart::Initialize();
        out_ = std::fopen((data_ / "screens.txt").c_str(), "w");
        if (!out_) return Fail("no screen report file");
        report_ = std::make_unique<client::ScreenReport>(out_);
        report_->Install();

        if (scene == Scene::Login) {
            if (!Until([] { return OnLoginScreen(); }, 60.0)) return Fail("the login screen never opened");
            // The intros are over and the road waits for the start press.
            return Frames(300);
        }
        if (!Until([] { return MapWithHud(); }, 120.0)) return Fail("the world map and its HUD never came");
        if (!Frames(300)) return false;  // the troop has arrived and the widgets have opened
        if (scene != Scene::CrowdedMap) return true;
        // The new player's guide shows its stick hint before the player first steers.
        if (!Until([] { return app::UIManager::Instance().FindOpen("UIGuide") != nullptr; }, 30.0)) {
            return Fail("the new player's guide never showed");
        }
        auto own = world::WorldObjects::Own();
        if (!own || !engine::Alive(own->gameObject)) return Fail("no own troop on the map");
        const engine::Vector3 at = own->gameObject->transform()->position();
        // 20 x 10 monsters, 4 units apart, from 10 units beside the troop.
        for (int i = 0; i < kCrowd; ++i) {
            const float x = at.x + 10.0f + static_cast<float>(i % 20) * 4.0f - 40.0f;
            const float z = at.z + 10.0f + static_cast<float>(i / 20) * 4.0f;
            game_->Command("sprite " + std::to_string(kFirstMonster + i) + " monster " + std::to_string(x) + " " + std::to_string(z) +
                           " cfgId: 1001 power: 300 moveSpeed: 1");
        }
        if (!Until([] { return MonstersOnTheMap() >= kCrowd; }, 60.0)) return Fail("the crowd never came on the map");
        return Frames(300);  // their models and widgets settle
    }

    static bool OnLoginScreen() {
        return app::MapManager::Exists() &&
               std::dynamic_pointer_cast<app::LoginModule>(app::MapManager::Instance().CurrMapModule()) &&
               app::UIManager::Instance().FindOpen("UILogin");
    }
    static bool MapWithHud() {
        auto module = world::WorldMapModule::Current();
        return module && app::MapManager::Instance().CurrMapModule() == module && (module->mapStatus & 2) != 0 &&
               world::hud::OuterCity::Instance() && app::UIManager::Instance().FindOpen("UIMain");
    }

    // Frames at the program's pace (a frame, then a short sleep) until `done`, for at most
    // `seconds` of wall time.
    bool Until(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            if (app::GameBoot::StartUpFailure()) return Fail("the start-up failed");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !app::GameBoot::StartUpFailure() || Fail("the start-up failed");
    }

    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    Scene scene_ = Scene::None;
    fs::path data_;
    std::FILE* out_ = nullptr;
    std::unique_ptr<client::ScreenReport> report_;
    std::unique_ptr<fakeserver::FakeGameServerProcess> game_;
    std::unique_ptr<fakeaccount::FakeAccountServiceProcess> account_;
    std::size_t components_ = 0;
    std::string error_;
};

Client& TheClient() {
    static Client client;
    return client;
}

// Writes a buffer larger than any last-level cache, a line at a time: what a frame reads after it
// comes from memory, its code included (the caches below the last hold no more than it).
__attribute__((noinline)) void EmptyCaches() {
    static std::vector<char> buffer(std::size_t{64} << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

// The own troop's place on the map, when it stands on it.
std::optional<engine::Vector3> OwnPosition() {
    auto own = world::WorldObjects::Own();
    if (!own || !engine::Alive(own->gameObject)) return std::nullopt;
    return own->gameObject->transform()->position();
}

// The own troop walks a minute by the HUD's stick (once in the process): half a minute out along
// x, half a minute back, then stands; the reason when it could not.
std::string WalkAMinute(Client& client) {
    static std::string failure = "not walked";
    static bool walked = false;
    if (walked) return failure;
    walked = true;
    // A new player's stick hint shows first; the stick steers once it has.
    for (int i = 0; i < 600 && !client::MapRun::JoystickHintMet(); ++i) client.Frame();
    for (const float dx : {1000.0f, -1000.0f}) {
        const auto at = OwnPosition();
        if (!at) return failure = "no own troop on the map";
        if (!client::MapRun::PushStickToward(*at + engine::Vector3(dx, 0, 0))) return failure = "the stick was not pushed";
        for (int i = 0; i < 30 * 60; ++i) client.Frame();
        client::MapRun::ReleaseStick();
        for (int i = 0; i < 30; ++i) client.Frame();
    }
    // The troop halts, its stop is reported and what it passed settles.
    for (int i = 0; i < 300; ++i) client.Frame();
    if (app::GameBoot::StartUpFailure()) return failure = "the start-up failed";
    return failure = {};
}

// Frames at the program's pace: each after a sleep to the next 1/60 s, as client/main.cpp sleeps
// between frames (the sleep is not timed; the caches and the pool's workers cool in it, as they do
// in the program). After `walked`, the troop has walked its minute first.
void IdleFrames(benchmark::State& state, Scene scene, bool walked = false) {
    engine::LogCapture quiet;
    auto& client = TheClient();
    if (!client.At(scene)) {
        state.SkipWithError(client.error().c_str());
        return;
    }
    if (walked) {
        if (const auto why = WalkAMinute(client); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    if (const auto at = OwnPosition(); at && scene == Scene::WorldMap) {
        state.counters["own_x"] = at->x;
        state.counters["own_z"] = at->z;
    }
    // 0: back to back; 1: paced, asleep between frames as the program is; 2: paced, the thread
    // kept awake between frames, which tells the frame's own work from the machine's wake from
    // sleep (the caches the sleep cost are refilled either way when other work ran meanwhile);
    // 3: paced awake, every cache emptied before each frame.
    const bool paced = state.range(0) != 0;
    const bool awake = state.range(0) == 2;
    const bool emptied = state.range(0) == 3;
    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto next = Clock::now();
    double slowest = 0;
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        if (paced) {
            next += frameTime;
            if (awake || emptied) {
                while (Clock::now() < next) {
                }
                // Emptied awake: a processor that slept runs slower for some milliseconds after.
                if (emptied) EmptyCaches();
            } else {
                std::this_thread::sleep_until(next);
            }
        }
        const auto start = Clock::now();
        client.Frame();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        if (took.count() > slowest) slowest = took.count();
        frames.push_back(took.count());
    }
    state.counters["components"] = static_cast<double>(client.components());
    state.counters["slowest_us"] = slowest * 1e6;
    // The typical frame of the run, which a few frames the host delays do not move.
    if (!frames.empty()) {
        auto mid = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
        std::nth_element(frames.begin(), mid, frames.end());
        state.counters["median_frame_us"] = *mid * 1e6;
    }
}

// The crowded map's idle frames back to back: with the new player's guide shown (guide:1), then
// with it closed (guide:0), on the same map.
void BM_ClientIdleFrameOnACrowdedMap(benchmark::State& state) {
    engine::LogCapture quiet;
    auto& client = TheClient();
    if (!client.At(Scene::CrowdedMap)) {
        state.SkipWithError(client.error().c_str());
        return;
    }
    auto& screens = app::UIManager::Instance();
    const bool guide = state.range(0) != 0;
    if (guide && !screens.FindOpen("UIGuide")) {
        state.SkipWithError("the guide has been closed (guide:1 runs before guide:0)");
        return;
    }
    if (!guide && screens.FindOpen("UIGuide")) {
        screens.CloseUI("UIGuide");
        for (int i = 0; i < 60; ++i) client.Frame();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = Clock::now();
        client.Frame();
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count());
    }
    state.counters["monsters"] = MonstersOnTheMap();
    state.counters["guide_open"] = screens.FindOpen("UIGuide") ? 1 : 0;
    if (!frames.empty()) {
        auto mid = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
        std::nth_element(frames.begin(), mid, frames.end());
        state.counters["median_frame_us"] = *mid * 1e6;
    }
}

void BM_ClientIdleFrameAtTheLoginScene(benchmark::State& state) { IdleFrames(state, Scene::Login); }
void BM_ClientIdleFrameOnTheWorldMap(benchmark::State& state) { IdleFrames(state, Scene::WorldMap); }
void BM_ClientIdleFrameOnTheWorldMapAfterAWalk(benchmark::State& state) { IdleFrames(state, Scene::WorldMap, true); }

int g_sink = 0;

// Each live component of the scene called twice through a std::function.
void ComponentCalls(benchmark::State& state, Scene scene) {
    engine::LogCapture quiet;
    auto& client = TheClient();
    if (!client.At(scene)) {
        state.SkipWithError(client.error().c_str());
        return;
    }
    std::vector<std::function<void()>> fns(client.components(), [] { benchmark::DoNotOptimize(++g_sink); });
    for (auto _ : state) {
        for (auto& f : fns) f();
        for (auto& f : fns) f();
    }
    state.counters["components"] = static_cast<double>(fns.size());
}

void BM_Anchor_LoginSceneComponentsCalledTwice(benchmark::State& state) { ComponentCalls(state, Scene::Login); }
void BM_Anchor_WorldMapComponentsCalledTwice(benchmark::State& state) { ComponentCalls(state, Scene::WorldMap); }

// Back to back (what the frame's code costs with the caches warm) and at the program's pace (120
// frames, two seconds, a run).
BENCHMARK(BM_ClientIdleFrameAtTheLoginScene)->ArgName("paced")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameAtTheLoginScene)->ArgName("paced")->Arg(1)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameAtTheLoginScene)->ArgName("paced")->Arg(2)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameAtTheLoginScene)->ArgName("paced")->Arg(3)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_LoginSceneComponentsCalledTwice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMap)->ArgName("paced")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMap)->ArgName("paced")->Arg(1)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMap)->ArgName("paced")->Arg(2)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMap)->ArgName("paced")->Arg(3)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_WorldMapComponentsCalledTwice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMapAfterAWalk)->ArgName("paced")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnTheWorldMapAfterAWalk)->ArgName("paced")->Arg(1)->Iterations(120)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClientIdleFrameOnACrowdedMap)->ArgName("guide")->Arg(1)->Arg(0)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

bench_support::RatioEntry r1{"BM_ClientIdleFrameAtTheLoginScene/paced:0/manual_time",
                             "BM_Anchor_LoginSceneComponentsCalledTwice",
                             "the client's idle login frame back to back; aim: under 10 us"};
bench_support::RatioEntry r2{"BM_ClientIdleFrameAtTheLoginScene/paced:1/iterations:120/manual_time",
                             "BM_Anchor_LoginSceneComponentsCalledTwice",
                             "the same at the program's 60 frames a second; aim: under 10 us"};
bench_support::RatioEntry r2a{"BM_ClientIdleFrameAtTheLoginScene/paced:2/iterations:120/manual_time",
                              "BM_Anchor_LoginSceneComponentsCalledTwice",
                              "the same paced with the thread awake between frames (no aim: the part the sleep adds)"};
bench_support::RatioEntry r2b{"BM_ClientIdleFrameAtTheLoginScene/paced:3/iterations:120/manual_time",
                              "BM_Anchor_LoginSceneComponentsCalledTwice",
                              "the same paced with every cache emptied before the frame; aim: under 10 us"};
bench_support::RatioEntry r3{"BM_ClientIdleFrameOnTheWorldMap/paced:0/manual_time",
                             "BM_Anchor_WorldMapComponentsCalledTwice",
                             "the client's idle world-map frame with its HUD back to back; aim: under 50 us"};
bench_support::RatioEntry r4{"BM_ClientIdleFrameOnTheWorldMap/paced:1/iterations:120/manual_time",
                             "BM_Anchor_WorldMapComponentsCalledTwice",
                             "the same at the program's 60 frames a second; aim: under 50 us"};
bench_support::RatioEntry r4a{"BM_ClientIdleFrameOnTheWorldMap/paced:2/iterations:120/manual_time",
                              "BM_Anchor_WorldMapComponentsCalledTwice",
                              "the same paced with the thread awake between frames (no aim: the part the sleep adds)"};
bench_support::RatioEntry r5{"BM_ClientIdleFrameOnTheWorldMapAfterAWalk/paced:0/manual_time",
                             "BM_Anchor_WorldMapComponentsCalledTwice",
                             "the idle world-map frame back to back after a minute's walk; aim: as before the walk"};
bench_support::RatioEntry r5a{"BM_ClientIdleFrameOnTheWorldMapAfterAWalk/paced:1/iterations:120/manual_time",
                              "BM_Anchor_WorldMapComponentsCalledTwice",
                              "the same at the program's 60 frames a second; aim: as before the walk"};
bench_support::RatioEntry r6{"BM_ClientIdleFrameOnACrowdedMap/guide:1/iterations:600/manual_time",
                             "BM_ClientIdleFrameOnACrowdedMap/guide:0/iterations:600/manual_time",
                             "the idle frame with 200 monsters in view, the new player's guide shown against closed; aim: within 1.2"};
bench_support::RatioEntry r4b{"BM_ClientIdleFrameOnTheWorldMap/paced:3/iterations:120/manual_time",
                              "BM_Anchor_WorldMapComponentsCalledTwice",
                              "the same paced with every cache emptied before the frame; aim: under 50 us"};

}  // namespace

int main(int argc, char** argv) {
    const int rc = bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Median, 0, false});
    TheClient().Leave();  // the realm's programs stop before the process ends
    return rc;
}
