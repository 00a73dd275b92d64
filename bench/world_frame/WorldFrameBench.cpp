// One world-map frame of the main loop on one core, serial: the map entered on the built pack with
// its HUD shown, the own troop walking a fixed loop across areas by the joystick, as a player
// walks it (its move reports keep its map position, so the terrain streams with it; the camera
// follows, so the scenery streams and every group culls anew, and the HUD follows) while the other troops walk
// loops of their own (each stepped and its crowd drawn), 250 scenery batch groups of 1,023
// instance slots culled around the own troop, and the HUD's update. The budget is 2 ms a frame.
// A run is one lap (the same frames every run); its median and slowest frame, by the clock and by
// the main thread's processor time, are counters beside the mean. With 26 troops and with 256,
// and the idle frame (everyone standing) before and after a long walk, which tells what the walk
// leaves behind; the terrain tiles kept, the objects in the scenes and the components updated are
// counters too. And the idle frame after a walk away across the map and back to the start (a
// minute out in one direction, streaming scenery, terrain and fog it had never met, and a minute
// back), where the troop stands where it stood before the walks: what that frame costs more is
// what the walk left behind.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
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
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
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
#include "world/terrain/WorldTerrain.h"
#include "world/scenery/MapRender.h"


namespace {

constexpr std::int64_t kOwnTroop = 20001;
constexpr int kMaxTroops = 256;
constexpr int kGroups = 250;
constexpr int kInterval = 3;
constexpr int kPerArea = 113;
constexpr int kSlots = 1023;
constexpr float kFrame = 1.0f / 60.0f;
// The own troop's loop: a square of 160 units from its start, crossing area and plant-cell borders
// and a terrain sub-square on each lap; 640 units at 6 a second, 6,400 frames.
constexpr float kSide = 160.0f;
constexpr int kLapFrames = 6400;
// The scenery groups sit in the streamer under ids above every asset of the pack and its plants.
constexpr std::int32_t kFirstSceneryId = 1000;
// What "a long walk" is before the idle frame is measured again.
constexpr int kLongWalkFrames = 10 * kLapFrames;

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
    // The HUD opens asynchronously; a second of frames lets it and the own troop's model settle.
    loop.StepFrames(60, kFrame);
    if (!app::UIManager::Instance().FindOpen("UIMain")) return "the HUD did not open";
    return {};
}

// A troop and the closed route it walks, again whenever it has stopped.
struct Walker {
    std::shared_ptr<world::CharacterMovement> movement;
    std::vector<engine::Vector3> route;
};

// The own troop's joystick: held from the first walking frame, pushed along the sides of the
// square in turn (one side in a quarter of a lap), let go when the troops halt. It pushes in the
// frame's input phase, as the HUD's joystick does.
struct Joystick {
    std::shared_ptr<world::CharacterMovement> movement;
    bool held = false;
    long frame = 0;
    int hook = 0;
    // Pushed instead of the square's sides while set.
    const engine::Vector2* fixed = nullptr;

    void Hold() {
        if (held || !engine::Alive(movement)) return;
        held = true;
        movement->DoMove(true, true);
        if (hook == 0) {
            hook = engine::FrameLoop::Instance().AddHook(engine::FramePhase::Input, [this] { Push(); });
        }
    }
    void Release() {
        if (!held) return;
        held = false;
        if (engine::Alive(movement)) movement->DoMove(false, true);
    }
    void Push() {
        if (!held || !engine::Alive(movement)) return;
        static const engine::Vector2 sides[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        if (fixed) {
            movement->MoveByJoystick(*fixed);
            return;
        }
        movement->MoveByJoystick(sides[(frame++ / (kLapFrames / 4)) % 4]);
    }
};

// The map, entered once for every run of the benchmarks; the reason when it could not be.
struct World {
    std::string failure;
    std::vector<Walker> walkers;  // the own troop first, which walks by the joystick
    Joystick joystick;
    std::mt19937 rng{11};
    long walked = 0;  // frames walked so far

    World() {
        engine::LogCapture quiet;
        failure = EnterMap();
        if (failure.empty()) failure = AddScenery();
        if (failure.empty()) failure = AddWalker(kOwnTroop);
        if (!failure.empty()) {
            // What the map logged on its way, to tell why.
            for (const auto& entry : quiet.Entries()) std::fprintf(stderr, "log: %s\n", entry.message.c_str());
            std::fprintf(stderr, "world-map frame: %s\n", failure.c_str());
            return;
        }
        joystick.movement = walkers[0].movement;
        engine::FrameLoop::Instance().Step(kFrame);
    }

    // The scenery's batch groups, handed to the map's streamer, which centres them on the own troop
    // every frame as it does its own.
    std::string AddScenery() {
        auto module = world::WorldMapModule::Current();
        if (!module || !module->mapRender) return "the map has no scenery streamer";
        auto groups = MakeScenery();
        if (groups.size() != kGroups) return "a scenery group was not made";
        std::int32_t id = kFirstSceneryId;
        for (auto& group : groups) module->mapRender->BatchRenderGroups[id++] = std::move(group);
        return {};
    }

    std::string AddWalker(std::int64_t id) {
        auto troop = world::WorldObjects::Find<world::PlayerTroopData>(id);
        if (!troop || !troop->ControlCharacterMovement) return "a troop has no movement";
        walkers.push_back(Walker{troop->ControlCharacterMovement, {}});
        return {};
    }

    // Up to `count` troops on the map, the own troop among them: the others stand around the own
    // troop, within the camera's view, and each walks 320 units out and back (a lap, as the own
    // troop's).
    std::string Troops(int count) {
        if (static_cast<int>(walkers.size()) >= count) return {};
        engine::LogCapture quiet;
        std::uniform_real_distribution<float> near(-40.0f, 40.0f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        const engine::Vector3 centre(1024, 0, 1024);
        for (int i = static_cast<int>(walkers.size()); i < count; ++i) {
            const std::int64_t id = kOwnTroop + 1 + i;
            world::MapHandlers::OnSpriteNtf(Troop(id, centre.x + near(rng), centre.z + near(rng)));
            if (auto why = AddWalker(id); !why.empty()) return why;
            const engine::Vector3 home = walkers.back().movement->Position();
            const float a = angle(rng);
            walkers.back().route = {home + engine::Vector3(std::cos(a), 0, std::sin(a)) * (kSide * 2), home};
        }
        // The new troops' models and widgets settle before any timing.
        engine::FrameLoop::Instance().StepFrames(60, kFrame);
        return {};
    }

    // Every troop that has stopped sets out on its route again.
    void KeepWalking() {
        joystick.Hold();
        for (auto& w : walkers) {
            if (w.route.empty()) continue;
            if (!w.movement->doMoveByAI && engine::Alive(w.movement)) w.movement->SetMovePath(w.route);
        }
    }
    bool Walking() const {
        return std::any_of(walkers.begin(), walkers.end(), [](const Walker& w) { return w.movement->doMoveByAI; });
    }
    // Walks the troops on for `frames` frames.
    void WalkUntimed(long frames) {
        for (long i = 0; i < frames; ++i) {
            KeepWalking();
            engine::FrameLoop::Instance().Step(kFrame);
        }
        walked += frames;
    }
    // The own troop alone walks `frames` frames straight out along x and as many back, the other
    // troops standing.
    void WalkAwayAndBack(long frames) {
        static const engine::Vector2 out(1, 0), back(-1, 0);
        joystick.Release();
        for (int i = 0; i < 2 * kLapFrames && Walking(); ++i) engine::FrameLoop::Instance().Step(kFrame);
        for (const engine::Vector2* way : {&out, &back}) {
            joystick.fixed = way;
            joystick.Hold();
            for (long i = 0; i < frames; ++i) engine::FrameLoop::Instance().Step(kFrame);
            joystick.Release();
        }
        joystick.fixed = nullptr;
    }
    // Lets go of the joystick and lets every other troop finish its lap, home again.
    void Halt() {
        joystick.Release();
        for (int i = 0; i < 2 * kLapFrames && Walking(); ++i) engine::FrameLoop::Instance().Step(kFrame);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// Frames timed one by one: the run's mean is the time, its median and slowest frames counters,
// by the clock and by the main thread's processor time. A frame far slower by the clock than by
// the processor waited for a core (a loaded machine), not for the game's work.
class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) : state_(state) {
        frames_.reserve(static_cast<std::size_t>(state.max_iterations));
        cpu_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    void Step() {
        using Clock = std::chrono::steady_clock;
        const double cpuStart = ThreadCpuSeconds();
        const auto start = Clock::now();
        engine::FrameLoop::Instance().Step(kFrame);
        const std::chrono::duration<double> took = Clock::now() - start;
        cpu_.push_back(ThreadCpuSeconds() - cpuStart);
        state_.SetIterationTime(took.count());
        frames_.push_back(took.count());
    }
    void Report() {
        if (frames_.empty()) return;
        std::sort(frames_.begin(), frames_.end());
        std::sort(cpu_.begin(), cpu_.end());
        state_.counters["median_frame_us"] = frames_[frames_.size() / 2] * 1e6;
        state_.counters["p99_frame_us"] = frames_[frames_.size() * 99 / 100] * 1e6;
        state_.counters["slowest_us"] = frames_.back() * 1e6;
        state_.counters["median_cpu_us"] = cpu_[cpu_.size() / 2] * 1e6;
        state_.counters["slowest_cpu_us"] = cpu_.back() * 1e6;
    }

private:
    static double ThreadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    benchmark::State& state_;
    std::vector<double> frames_;
    std::vector<double> cpu_;
};

// The objects of a tree, its top included.
std::size_t TreeSize(const engine::Transform& top) {
    std::size_t n = 1;
    for (int i = 0; i < top.childCount(); ++i) n += TreeSize(*top.GetChild(i));
    return n;
}

void Counters(benchmark::State& state) {
    const auto& frame = engine::RenderLog::Instance().lastFrame();
    int linked = 0;
    for (const auto& [id, object] : app::GameInstance::Instance().allWorldObjDics) {
        auto troop = std::dynamic_pointer_cast<world::PlayerTroopData>(object);
        const auto& movement = troop ? troop->ControlCharacterMovement : nullptr;
        if (movement && movement->cTroop && movement->cTroop->Linked()) ++linked;
    }
    state.counters["objects"] = static_cast<double>(app::GameInstance::Instance().allWorldObjDics.size());
    state.counters["crowd_troops"] = linked;
    const auto batchDraws = frame.DrawsOf(engine::DrawSource::Batch);
    std::size_t sceneryInstances = 0;
    for (const auto* d : batchDraws) sceneryInstances += d->matrices.size();
    state.counters["batch_draws"] = static_cast<double>(batchDraws.size());
    // The scenery in view: what the idle frame hands on from its kept cull, draw by draw.
    state.counters["scenery_instances"] = static_cast<double>(sceneryInstances);
    state.counters["instanced_draws"] = static_cast<double>(frame.DrawsOf(engine::DrawSource::Instanced).size());
    state.counters["draws"] = static_cast<double>(frame.draws.size());
    // What a long walk could leave behind: the terrain tiles kept, the objects in the scenes and
    // the components the frame loop updates.
    state.counters["terrain_tiles"] = static_cast<double>(world::WorldTerrain::WorldTerrains().size());
    std::size_t objects = 0;
    for (const auto& scene : engine::SceneManager::Instance().GetLoadedScenes()) {
        for (const auto& root : scene->GetRootGameObjects()) {
            objects += TreeSize(*root->transform());
        }
    }
    state.counters["scene_objects"] = static_cast<double>(objects);
    state.counters["updated_components"] = static_cast<double>(engine::FrameLoop::Instance().RegisteredCount());
    state.counters["timers"] = static_cast<double>(app::TimeInstance::Instance().LiveCount());
    // The memory held: the heap in use, and the room of the frame's draw records' matrices.
    state.counters["heap_mib"] = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
    std::size_t room = 0;
    for (const auto& d : frame.draws) room += d.matrices.capacity();
    state.counters["draw_room_kib"] = static_cast<double>(room * sizeof(engine::Matrix4x4)) / 1024.0;
    state.counters["widgets"] = static_cast<double>(app::UIManager::Instance().ui3DDics().size());
    if (auto module = world::WorldMapModule::Current(); module && module->mapRender) {
        state.counters["scenery_groups"] = static_cast<double>(module->mapRender->BatchRenderGroups.size());
        // The scenery in view of the pack's own groups (the map's plants and props, streamed by
        // area around the troop), apart from the benchmark's groups, which hold the same all along.
        std::set<std::int64_t> own;
        for (const auto& [id, group] : module->mapRender->BatchRenderGroups) {
            if (id < kFirstSceneryId && group && group->renderer()) own.insert(group->renderer()->id());
        }
        std::set<std::int64_t> plants;
        for (const std::int32_t id : {world::MapRender::kGrassBatchId, world::MapRender::kTreeBatchId}) {
            const auto it = module->mapRender->BatchRenderGroups.find(id);
            if (it != module->mapRender->BatchRenderGroups.end() && it->second && it->second->renderer())
                plants.insert(it->second->renderer()->id());
        }
        std::size_t packInstances = 0, plantInstances = 0;
        for (const auto* d : batchDraws) {
            if (own.count(d->ownerId)) packInstances += d->matrices.size();
            if (plants.count(d->ownerId)) plantInstances += d->matrices.size();
        }
        state.counters["pack_scenery_instances"] = static_cast<double>(packInstances);
        // Of them the plants, which each cell grows anew when the troop comes by again, fewer in
        // the map's first second: back where it stood, the troop sees more of them than at first.
        state.counters["plant_instances"] = static_cast<double>(plantInstances);
        // The centre of the 3 x 3 areas the pack's groups hold (the area the troop stood in at its
        // last area change), beside the area the troop stands in.
        const auto& areas = module->mapRender->sceneryAreaIds;
        if (areas.size() == 9) {
            state.counters["scenery_area_x"] = static_cast<double>(areas[4] >> 16);
            state.counters["scenery_area_z"] = static_cast<double>(areas[4] & 0xFFFF);
        }
    }
    // Where the own troop stands: the idle frames compared are those of one place.
    if (auto own = world::WorldObjects::Own(); own && engine::Alive(own->gameObject)) {
        const engine::Vector3 at = own->gameObject->transform()->position();
        state.counters["own_x"] = at.x;
        state.counters["own_z"] = at.z;
        state.counters["own_area_x"] = std::floor(at.x / 64.0f);
        state.counters["own_area_z"] = std::floor(at.z / 64.0f);
    }
}

World* Ready(benchmark::State& state) {
    World& world = TheWorld();
    if (world.failure.empty()) {
        if (auto why = world.Troops(static_cast<int>(state.range(0))); !why.empty()) world.failure = why;
    }
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return nullptr;
    }
    return &world;
}

// A lap of frames with every troop walking its route.
void BM_WorldMapFrame(benchmark::State& state) {
    World* world = Ready(state);
    if (!world) return;
    engine::LogCapture quiet;
    FrameTimes times(state);
    for (auto _ : state) {
        world->KeepWalking();
        times.Step();
    }
    world->walked += static_cast<long>(state.iterations());
    times.Report();
    Counters(state);
}

// Writes a buffer larger than any last-level cache, a line at a time: what the next frame reads
// comes from memory, whatever other programs on the machine left in the shared cache.
__attribute__((noinline)) void EmptyCaches() {
    static std::vector<char> buffer(std::size_t{64} << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The median processor time of idle frames each run from memory (every cache emptied first): the
// memory the frame reads, which a warm frame on a loaded machine (its shared cache taken by other
// programs) shows only in part and from run to run differently.
double MedianColdFrameCpuUs(int frames) {
    std::vector<double> cpu;
    for (int i = 0; i < frames; ++i) {
        EmptyCaches();
        const double start = ThreadCpuSeconds();
        engine::FrameLoop::Instance().Step(kFrame);
        cpu.push_back(ThreadCpuSeconds() - start);
    }
    std::sort(cpu.begin(), cpu.end());
    return cpu.empty() ? 0.0 : cpu[cpu.size() / 2] * 1e6;
}

// The scenery groups' views so far that read their records (culled anew).
std::uint64_t SceneryRecordReads() {
    auto module = world::WorldMapModule::Current();
    if (!module || !module->mapRender) return 0;
    std::uint64_t n = 0;
    for (const auto& [id, group] : module->mapRender->BatchRenderGroups) {
        if (group) n += group->recordReads();
    }
    return n;
}

// Frames timed with everyone standing, and the counters of what the map holds.
void TimeIdleFrames(benchmark::State& state) {
    engine::LogCapture quiet;
    FrameTimes times(state);
    const std::uint64_t reads = SceneryRecordReads();
    for (auto _ : state) times.Step();
    times.Report();
    Counters(state);
    // An idle frame hands on each group's last answer: a group culled anew every frame is work
    // the standing map should not do.
    state.counters["scenery_culls_per_frame"] =
        static_cast<double>(SceneryRecordReads() - reads) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["median_cold_cpu_us"] = MedianColdFrameCpuUs(60);
}

// Everyone standing (the scenery culled once and kept): before the troops have walked, and after
// a long walk (walked first when the walks before did not make one).
void IdleFrames(benchmark::State& state, bool afterWalk) {
    World* world = Ready(state);
    if (!world) return;
    if (!afterWalk && world->walked > 0) {
        state.SkipWithError("the troops have walked already");
        return;
    }
    if (afterWalk) {
        engine::LogCapture quiet;
        if (world->walked < kLongWalkFrames) world->WalkUntimed(kLongWalkFrames - world->walked);
        world->Halt();
    }
    TimeIdleFrames(state);
}

void BM_WorldMapIdleFrameBeforeWalk(benchmark::State& state) { IdleFrames(state, false); }

// A minute away across the map and a minute back, then the idle frame where the troop stood.
void BM_WorldMapIdleFrameAfterWalkAway(benchmark::State& state) {
    World* world = Ready(state);
    if (!world) return;
    {
        engine::LogCapture quiet;
        world->WalkAwayAndBack(3600);
        world->Halt();
    }
    TimeIdleFrames(state);
}
void BM_WorldMapIdleFrameAfterLongWalk(benchmark::State& state) { IdleFrames(state, true); }

// In this order: the idle frame, the walks and the idle frame again with 26 troops, then the walk
// with 256.
BENCHMARK(BM_WorldMapIdleFrameBeforeWalk)->ArgName("troops")->Arg(26)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapFrame)->ArgName("troops")->Arg(26)->Iterations(kLapFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapIdleFrameAfterLongWalk)->ArgName("troops")->Arg(26)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapIdleFrameAfterWalkAway)->ArgName("troops")->Arg(26)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldMapFrame)->ArgName("troops")->Arg(kMaxTroops)->Iterations(kLapFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    ProgramPath() = std::filesystem::absolute(argv[0]);
    TheWorld();  // entered before any timing, so that a profile of the benchmark holds frames only
    // Not interleaved: the idle frames before and after the walks need the walks between them.
    return bench_support::RunBenchmarksWithRatios(argc, argv, {bench_support::Statistic::Median, 3, false});
}
