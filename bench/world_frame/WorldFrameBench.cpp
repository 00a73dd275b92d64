// One world-map frame of the main loop on one core, serial: the map entered on the built pack with
// its HUD shown, the own troop and 255 more troops on the map (each stepped and its crowd drawn),
// 250 scenery batch groups of 1,023 instance slots culled for the main camera, and the HUD's
// update. The budget is 2 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIRegistration.h"
#include "crowd/TroopManager.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Shader.h"
#include "protocol/map.pb.h"
#include "world/hud/HudInstall.h"
#include "world/map/MapHandlers.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"
#include "world/objects/WorldObjects.h"
#include "world/render/TheWorldBatchGroup.h"

namespace {

constexpr std::int64_t kOwnTroop = 20001;
constexpr int kTroops = 256;
constexpr int kGroups = 250;
constexpr int kInterval = 3;
constexpr int kPerArea = 113;
constexpr int kSlots = 1023;
constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path& ProgramPath() {
    static std::filesystem::path path;
    return path;
}

std::shared_ptr<msg::map::SpriteNtf> Troop(std::int64_t id, float x, float z) {
    msg::map::PlayerTroopInfo info;
    info.set_pid(id == kOwnTroop ? 10002 : id + 1);
    info.set_clanname("troop");
    info.set_power(1000);
    info.set_movespeed(6.0f);
    auto ntf = std::make_shared<msg::map::SpriteNtf>();
    ntf->set_id(id);
    ntf->set_type(msg::enums::playerTroop);
    ntf->set_posx(x);
    ntf->set_posz(z);
    ntf->set_typeinfo(info.SerializeAsString());
    return ntf;
}

// The scenery's batch groups around the troop, each filled with 3 x 3 areas of instances.
std::vector<std::unique_ptr<world::TheWorldBatchGroup>> MakeScenery() {
    auto mesh = std::make_shared<engine::Mesh>("quad");
    const engine::Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    mesh->SetVertices(v);
    const std::int32_t t[] = {0, 2, 1};
    mesh->SetTriangles(t);
    auto mat = std::make_shared<engine::Material>(engine::Shader::Find("Unlit"));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(0.0f, 2048.0f);
    std::vector<engine::Vector3> pos(kPerArea), scale(kPerArea, engine::Vector3(1, 1, 1));
    std::vector<engine::Quaternion> rot(kPerArea, engine::Quaternion::identity());
    std::vector<std::unique_ptr<world::TheWorldBatchGroup>> groups;
    for (int g = 0; g < kGroups; ++g) {
        auto group =
            world::TheWorldBatchGroup::Create(mesh, mat, false, true, kInterval, kSlots, kPerArea, nullptr);
        if (!group) break;
        group->UpdatePosition({1024, 10, 1024}, 2.0f);
        group->Diameter = 6;
        for (int a = 0; a < kInterval * kInterval; ++a) {
            for (auto& p : pos) p = engine::Vector3(coord(rng), 10.0f, coord(rng));
            group->UpdateBatchInstanceDefs((a % kInterval) * 65536 + a / kInterval, pos, rot, scale, kPerArea);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

// Enters the map on the built pack with the own troop and the other troops on it; the reason
// when it does not get there.
std::string EnterMap() {
    if (!engine::Application::LocateDataNextTo(ProgramPath())) return "no built pack next to the program";
    app::ResourceManager::Instance().Init();
    app::UIRegistration::RegisterAll();
    app::TableManager::LanguageChange(1);
    // The boot object's part: the two interface roots, the music source and the timers' frame work.
    auto boot = engine::GameObject::Create("GameBoot");
    engine::GameObject::DontDestroyOnLoad(boot);
    auto hud = engine::GameObject::Create("HUDRoot");
    hud->transform()->SetParent(boot->transform(), false);
    auto hud3d = engine::GameObject::Create("HUD3DRoot");
    hud3d->transform()->SetParent(boot->transform(), false);
    app::UIManager::Instance().InitManager(hud, hud3d);
    app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
    engine::FrameLoop::Instance().AddHook(engine::FramePhase::Input, [] { app::TimeInstance::Instance().Update(); });
    ::crowd::TroopManager::InstallBootHooks();
    world::InstallWorldMap();
    world::hud::InstallHud();
    app::GameInstance::Instance().hooks().mainTroopId = [] { return kOwnTroop; };
    app::GameInstance::Instance().mPID = 10002;
    engine::JobSystem::UseSerial();

    auto& loop = engine::FrameLoop::Instance();
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    auto module = [] { return world::WorldMapModule::Current(); };
    for (int i = 0; i < 600 && !(module() && module()->loadStep >= 3); ++i) loop.Step(kFrame);
    if (!module()) return "the map module was not entered";
    if (module()->loadStep < 3) return "the map did not reach the wait for the own troop";
    world::MapHandlers::OnSpriteNtf(Troop(kOwnTroop, 1024, 1024));
    for (int i = 0; i < 60 && module()->loadStep < 4; ++i) loop.Step(kFrame);
    if (module()->loadStep < 4) {
        auto own = world::WorldObjects::Find<world::PlayerTroopData>(kOwnTroop);
        if (!own) return "the own troop was not made";
        if (!own->ControlCharacterMovement) return "the own troop has no movement";
        return "the map did not finish loading";
    }
    // The other troops stand around the own troop, within the camera's view.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> near(-40.0f, 40.0f);
    for (int i = 1; i < kTroops; ++i) {
        world::MapHandlers::OnSpriteNtf(Troop(kOwnTroop + 1 + i, 1024 + near(rng), 1024 + near(rng)));
    }
    // They walk (at 6 units a second, for a minute and more of frames), as troops on a busy map do.
    std::uniform_real_distribution<float> far(-400.0f, 400.0f);
    for (int i = 1; i < kTroops; ++i) {
        auto troop = world::WorldObjects::Find<world::PlayerTroopData>(kOwnTroop + 1 + i);
        if (!troop || !troop->ControlCharacterMovement) return "a troop has no movement";
        auto& movement = *troop->ControlCharacterMovement;
        const engine::Vector3 from = movement.transform()->position();
        const engine::Vector3 to(1024 + far(rng), 0.0f, 1024 + far(rng));
        movement.MoveByAI(world::AIPos{to, (to - from).normalized()});
    }
    // The HUD opens asynchronously; a second of frames lets it and the troops' models settle.
    loop.StepFrames(60, kFrame);
    if (!app::UIManager::Instance().FindOpen("UIMain")) return "the HUD did not open";
    return {};
}

// The map, entered once for every run of the benchmark; the reason when it could not be.
struct World {
    std::string failure;
    std::vector<std::unique_ptr<world::TheWorldBatchGroup>> scenery;
    World() {
        engine::LogCapture quiet;
        failure = EnterMap();
        if (!failure.empty()) {
            // What the map logged on its way, to tell why.
            for (const auto& entry : quiet.Entries()) std::fprintf(stderr, "log: %s\n", entry.message.c_str());
            std::fprintf(stderr, "world-map frame: %s\n", failure.c_str());
            return;
        }
        scenery = MakeScenery();
        engine::FrameLoop::Instance().Step(kFrame);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_WorldMapFrame(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    engine::LogCapture quiet;
    auto& loop = engine::FrameLoop::Instance();
    for (auto _ : state) {
        loop.Step(kFrame);
        benchmark::DoNotOptimize(engine::RenderLog::Instance().lastFrame().draws.size());
    }
    const auto& frame = engine::RenderLog::Instance().lastFrame();
    int linked = 0;
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        auto troop = std::dynamic_pointer_cast<world::PlayerTroopData>(object);
        const auto& movement = troop ? troop->ControlCharacterMovement : nullptr;
        if (movement && movement->cTroop && movement->cTroop->Linked()) ++linked;
    }
    state.counters["objects"] = static_cast<double>(app::GameInstance::Instance().allWorldObjDics.size());
    state.counters["crowd_troops"] = linked;
    state.counters["batch_draws"] = static_cast<double>(frame.DrawsOf(engine::DrawSource::Batch).size());
    state.counters["instanced_draws"] = static_cast<double>(frame.DrawsOf(engine::DrawSource::Instanced).size());
    state.counters["draws"] = static_cast<double>(frame.draws.size());
}

BENCHMARK(BM_WorldMapFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    ProgramPath() = std::filesystem::absolute(argv[0]);
    TheWorld();  // entered before any timing, so that a profile of the benchmark holds frames only
    return bench_support::RunBenchmarksWithRatios(argc, argv, {});
}
