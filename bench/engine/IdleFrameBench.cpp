// An idle frame of the client on the built pack: the login scene waiting at its first step (the
// tip layer and the login screen open, their intros over), and the world map with the tip layer
// and the main HUD open. Beside each, its anchor: a plain loop calling as many std::function records as the frame
// has live components, twice (the frame's two passes over them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/boot/GameStart.h"
#include "app/scene/LoginModule.h"
#include "app/scene/MapManager.h"
#include "app/scene/WorldMapModule.h"
#include "app/state/ScreenCallbacks.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIRegistration.h"
#include "bench/support/Ratio.h"
#include "features/login/LoginRegistration.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/runtime/StateRegistry.h"
#include "ui/UIKitRegistration.h"

namespace {

bool Booted() {
    platform::StateRegistry::ResetAll();
    if (!engine::Application::LocateDataNextTo(std::filesystem::path(CLIENT_BINARY_DIR) / "client")) return false;
    engine::PlayerPrefs::UseStore(std::make_shared<engine::MemorySettingsStore>());
    app::UIRegistration::RegisterAll();
    ui::UIKitRegistration::RegisterAll();
    features::login::LoginRegistration::RegisterAll();
    app::GameStart::Initialize();
    auto& loop = engine::FrameLoop::Instance();
    for (int i = 0; i < 600; ++i) {
        loop.Step();
        if (app::MapManager::Exists() &&
            std::dynamic_pointer_cast<app::LoginModule>(app::MapManager::Instance().CurrMapModule())) {
            break;
        }
    }
    loop.StepSeconds(5.0f);  // the intros and the first step's timer are over
    return std::dynamic_pointer_cast<app::LoginModule>(app::MapManager::Instance().CurrMapModule()) != nullptr;
}

bool OnWorldMap() {
    if (!Booted()) return false;
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    engine::FrameLoop::Instance().StepSeconds(1.0f);
    // The main HUD the world map shows, with its toast list.
    app::UIManager::Instance().ShowUIAsync("UIMain", app::ScreenCallbacks::ShowWithNoData());
    engine::FrameLoop::Instance().StepSeconds(3.0f);
    if (!app::UIManager::Instance().FindOpen("UIMain")) return false;
    return std::dynamic_pointer_cast<app::WorldMapModule>(app::MapManager::Instance().CurrMapModule()) != nullptr;
}

std::size_t g_components = 0;

void IdleFrames(benchmark::State& state, bool (*scene)()) {
    if (!scene()) {
        state.SkipWithError("the scene did not load (is the pack built?)");
        return;
    }
    auto& loop = engine::FrameLoop::Instance();
    g_components = loop.RegisteredCount();
    for (auto _ : state) loop.Step();
    state.counters["components"] = static_cast<double>(g_components);
    platform::StateRegistry::ResetAll();
}

void BM_IdleFrameAtTheLoginScene(benchmark::State& state) { IdleFrames(state, Booted); }
void BM_IdleFrameOnTheWorldMap(benchmark::State& state) { IdleFrames(state, OnWorldMap); }

int g_sink = 0;

// Each component of the scene called twice through a std::function.
void ComponentCalls(benchmark::State& state, bool (*scene)()) {
    if (!scene()) {
        state.SkipWithError("the scene did not load (is the pack built?)");
        return;
    }
    const std::size_t n = engine::FrameLoop::Instance().RegisteredCount();
    platform::StateRegistry::ResetAll();
    std::vector<std::function<void()>> fns(n, [] { benchmark::DoNotOptimize(++g_sink); });
    for (auto _ : state) {
        for (auto& f : fns) f();
        for (auto& f : fns) f();
    }
    state.counters["components"] = static_cast<double>(n);
}

void BM_Anchor_LoginSceneComponentsCalledTwice(benchmark::State& state) { ComponentCalls(state, Booted); }
void BM_Anchor_WorldMapComponentsCalledTwice(benchmark::State& state) { ComponentCalls(state, OnWorldMap); }

BENCHMARK(BM_IdleFrameAtTheLoginScene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_LoginSceneComponentsCalledTwice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameOnTheWorldMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Anchor_WorldMapComponentsCalledTwice)->Unit(benchmark::kMicrosecond);

bench_support::RatioEntry r1{"BM_IdleFrameAtTheLoginScene", "BM_Anchor_LoginSceneComponentsCalledTwice",
                             "an idle frame: every component called twice and nothing laid out again"};
bench_support::RatioEntry r2{"BM_IdleFrameOnTheWorldMap", "BM_Anchor_WorldMapComponentsCalledTwice",
                             "an idle frame: every component called twice and nothing laid out again"};

}  // namespace
