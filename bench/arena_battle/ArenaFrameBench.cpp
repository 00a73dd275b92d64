// One arena frame at its worst, serial on one core: eight troops with full crowd rows (hero and
// 4 x 16) fighting in pairs, the loose soldiers at the crowd's cap (two holding rows of 16 for each
// of the four kinds a duel drops: 128), 14 fireballs in flight and the zone shrinking, averaged
// over whole ten-frame rounds (so the zone frame is in it) and its slowest frame, beside its anchor,
// the crowd's own step (simulation and drawing) over the same fighting duel. Budget: every frame
// under 1 ms.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "arena/battle/ArenaAI.h"
#include "arena/battle/ArenaCrowd.h"
#include "arena/battle/ArenaModule.h"
#include "arena/battle/ArenaSkill.h"
#include "crowd/TroopManager.h"
#include "features/arena/ArenaInstance.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/jobs/JobSystem.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"
#include "platform/runtime/StateRegistry.h"
#include "tables/combat/Arena.pb.h"
#include "tables/combat/Arena_born.pb.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/system/Const.pb.h"
#include "tables/task/Npc.pb.h"
#include "tests/tables/TableBytes.h"
#include "world/objects/CharacterMovement.h"
#include "world/objects/PlayerTroopData.h"

namespace {

using arena::battle::ArenaModule;
using engine::Vector3;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kPerKind = 16;
constexpr int kLoose = 160;  // more than the crowd holds: it keeps what fits
constexpr int kFireballs = 14;
constexpr int kStriking = 256;  // soldiers striking when the timed frames begin

std::shared_ptr<app::MemoryTableSource> Tables() {
    auto t = std::make_shared<app::MemoryTableSource>();
    ExcelToProtobuf::Arena arena;
    arena.set_id(1);
    arena.set_level(2);
    arena.set_stage(1);
    arena.set_npc_num(7);
    arena.set_npc_atk(1);
    arena.set_npc_spd_ratio(1);
    arena.set_soldier_level(1);
    arena.set_npc_have_num_soldier(kPerKind * 4);
    arena.add_npc_power(1);
    arena.add_npc_power(1);
    arena.set_player_have_num_soldier(kPerKind * 4);
    t->assets["Table_Arena"] = tables_test::Entry(1, arena);
    for (int k = 1; k <= 8; ++k) {
        ExcelToProtobuf::Arena_born born;
        born.set_id(k);
        born.set_x(100 + 8 * ((k - 1) / 2));
        born.set_z(120 + 6 * ((k - 1) % 2));
        t->assets["Table_Arena_born"] += tables_test::Entry(k, born);
        ExcelToProtobuf::Npc npc;
        npc.set_id(k);
        npc.set_name("npc_" + std::to_string(k));
        t->assets["Table_Npc"] += tables_test::Entry(k, npc);
    }
    std::int32_t id = 1;
    for (int type = 1; type <= 4; ++type) {
        for (int level : {1, 10}) {
            ExcelToProtobuf::Arena_soldier row;
            row.set_id(id);
            row.set_type(type);
            row.set_level(level);
            row.set_power(100);
            row.set_atk(1);
            row.set_model("m" + std::to_string(type));
            t->assets["Table_Arena_soldier"] += tables_test::Entry(id++, row);
        }
    }
    const std::map<std::int32_t, float> consts{{119, 1000}, {120, 15}, {121, 0.001f}, {124, 1000}, {128, 20},
                                               {129, 30},   {130, 0.5f}, {131, 0.2f}, {132, 0.01f}, {134, 0},
                                               {136, 1},    {137, 1}};
    for (const auto& [key, value] : consts) {
        ExcelToProtobuf::Const row;
        row.set_id(key);
        row.set_key("c" + std::to_string(key));
        row.set_float_value(value);
        t->assets["Table_Const"] += tables_test::Entry(key, row);
    }
    for (const char* empty : {"Table_Audio", "Table_Localen", "Table_Ui"}) t->assets[empty] += "";
    return t;
}

// Soldiers of the crowd striking now (at their enemy, in reach).
double Striking() {
    auto* crowd = arena::battle::Crowd();
    if (!crowd) return 0;
    int n = 0;
    for (std::int32_t i = 0; i < ::crowd::TroopManager::kArenaTroops * ::crowd::TroopManager::kArenaTroopSize; ++i) {
        if (const auto* b = crowd->Body(i)) n += b->status == ::crowd::BodyStatus::Fighting;
    }
    return n;
}

using arena::battle::Crowd;

// The duel entered and its fight started; every crowd row bound to a stand-in model and filled to
// its width with soldiers strong enough to fight the whole run; loose soldiers and fireballs out.
std::shared_ptr<ArenaModule> EnterDuel() {
    platform::StateRegistry::ResetAll();
    engine::JobSystem::UseSerial();
    app::TableManager::Instance().SetAssetSource(Tables());
    app::TableManager::LanguageChange(1);
    features::ArenaInstance::Instance().SetArenaLevel(2);
    features::ArenaInstance::Instance().SetArenaStage(1);
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": [
          {"name": "MovableObject"},
          {"name": "CameraManager", "children": [{"name": "Main Camera", "position": [0, 30, -20],
                                                  "components": [{"type": "Camera"}]}]},
          {"name": "Environment", "children": [{"name": "Terrain"}]}]})"));
    });
    auto hud = engine::GameObject::Create("HUDRoot");
    auto hud3d = engine::GameObject::Create("HUD3DRoot");
    engine::GameObject::DontDestroyOnLoad(hud);
    engine::GameObject::DontDestroyOnLoad(hud3d);
    app::UIManager::Instance().InitManager(hud, hud3d);
    auto boot = engine::GameObject::Create("GameBoot");
    engine::GameObject::DontDestroyOnLoad(boot);
    app::AudioManager::Instance().SetBGAudioSource(boot->AddComponent<engine::AudioSource>());
    ::crowd::TroopManager::Initialization();
    ArenaModule::Install();
    // The robots leave the loose soldiers on the ground, so that all of them stay for the run.
    arena::battle::AIHooks().looseSoldiers = [] { return std::vector<Vector3>{}; };
    engine::NavMeshBuildInput floor;
    floor.AddFloor(0, 0, 256, 256, 10);
    auto mesh = engine::NavMeshBuilder::Build(floor, engine::NavMeshBuildSettings{});
    if (!mesh) return nullptr;
    auto data = engine::NavMeshData::FromBytes("ArenaNavMesh", engine::NavMeshData::Serialize(*mesh));
    if (!data) return nullptr;
    engine::NavMesh::AddNavMeshData(data);

    app::MapManager::Instance().TravelToScene("Arena", false);
    engine::FrameLoop::Instance().StepSeconds(0.5f, kFrame);
    auto m = std::dynamic_pointer_cast<ArenaModule>(app::MapManager::Instance().ArenaModule());
    auto* crowd = Crowd();
    if (!m || m->mapStatus != 1 || m->troops.size() != 8 || !crowd) return nullptr;

    auto material = std::make_shared<engine::Material>(nullptr);
    std::vector<std::shared_ptr<engine::Mesh>> meshes{std::make_shared<engine::Mesh>("sub0")};
    std::vector<std::shared_ptr<engine::Texture>> textures(1);
    std::vector<::crowd::AnimationClipInfo> clips(6, ::crowd::AnimationClipInfo{0, 8, 0.5f});
    for (int type = 0; type < 5; ++type)
        crowd->InitRandomSoldier(type, "model" + std::to_string(type), material, nullptr, nullptr, 1, meshes, textures,
                                 clips);
    for (const auto& [id, troop] : m->troops) {
        const auto index = troop->ControlCharacterMovement->cTroop->troopIndex;
        for (int type = 0; type < 5; ++type) {
            const int n = type == 0 ? 1 : kPerKind;
            crowd->ModifySoldier(index, type, "model" + std::to_string(type), material, nullptr, nullptr, 1, meshes,
                                 textures, clips, 0);
            crowd->ModifyTroopSoldierCount(index, type, static_cast<std::int16_t>(n));
            std::vector<std::int32_t> powers(static_cast<std::size_t>(n), 100000000);
            std::vector<float> atks(static_cast<std::size_t>(n), 0.0001f);
            crowd->ModifyTroopAllPower(index, type, powers, powers, atks);
        }
        troop->ControlCharacterMovement->PlayTroopAnimation(::crowd::AnimNameArray::Idle, 1);
    }
    m->FightStart();
    for (int i = 0; i < kLoose; ++i)
        m->CreateSoldier(Vector3(20.0f + static_cast<float>(i % 40) * 5.0f, 10, 30.0f + static_cast<float>(i / 40) * 5.0f),
                         1 + 2 * (i % 4), true);
    // The troops close in pairwise; let them meet and start striking.
    for (int k = 0; k < 8; k += 2) {
        const auto a = m->troops[k], b = m->troops[k + 1];
        crowd->DoAttack(a->ControlCharacterMovement->cTroop->troopIndex, b->ControlCharacterMovement->cTroop->troopIndex);
        crowd->DoAttack(b->ControlCharacterMovement->cTroop->troopIndex, a->ControlCharacterMovement->cTroop->troopIndex);
    }
    engine::FrameLoop::Instance().StepFrames(90, kFrame);
    // Fireballs that fly on the spot far from every troop: each frame they scan the troops.
    for (int i = 0; i < kFireballs; ++i) {
        auto& thrower = *m->troops[i % 8];
        thrower.nowPower = 100;
        thrower.SkillCDTime_Fire1 = 0;
        m->UseSkillFire1(thrower);
    }
    for (const auto& root : engine::SceneManager::Instance().GetActiveScene()->GetRootGameObjects()) {
        if (root->GetName() != "SkillFire1") continue;
        if (auto skill = root->GetComponent<arena::battle::ArenaSkill>()) {
            skill->move_speed = 0;
            skill->live_time = 1.0e9f;
            root->transform()->SetPosition(Vector3(240, 11.5f, 240));
        }
    }
    m->ZoneRange_MoveToSize = 0;  // the zone keeps shrinking, slowly, all run long
    // The duel's own frames bring the rows into reach; both benchmarks start once they strike.
    for (int f = 0; f < 3000 && Striking() < kStriking; ++f) {
        engine::FrameLoop::Instance().Step(kFrame);
        engine::RenderLog::Instance().EndFrame();
    }
    if (Striking() < kStriking) return nullptr;
    return m;
}

void Teardown() {
    app::GameBoot::troopManager.reset();
    ::crowd::TroopManager::OnFinished();
    platform::StateRegistry::ResetAll();
}

// The slowest frame of the run and the soldiers striking at its end, as counters: the
// budget names the worst frame, and an anchor that stopped fighting would measure a quieter duel.
struct FrameWatch {
    double slowest = 0;
    template <class Frame>
    void Time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (took.count() > slowest) slowest = took.count();
    }
    void Report(benchmark::State& state, const ArenaModule& m) const {
        state.counters["slowest_us"] = slowest;
        state.counters["striking"] = Striking();
        state.counters["loose"] = static_cast<double>(m.singleSoldiers.size());
    }
};

void BM_ArenaFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    auto m = EnterDuel();
    if (!m) {
        state.SkipWithError("the duel did not set up");
        Teardown();
        return;
    }
    FrameWatch watch;
    for (auto _ : state) {
        watch.Time([] { engine::FrameLoop::Instance().Step(kFrame); });
        state.PauseTiming();
        engine::RenderLog::Instance().EndFrame();
        state.ResumeTiming();
    }
    state.counters["troops"] = static_cast<double>(m->troops.size());
    watch.Report(state, *m);
    m.reset();
    Teardown();
}

// The crowd's own step over the same duel, from the same fighting state, its clock advanced by a
// frame each time as the frame loop advances it; the counters tell how many soldiers strike at the
// start and at the end.
void BM_CrowdStepAlone(benchmark::State& state) {
    engine::LogCapture quiet;
    auto m = EnterDuel();
    auto* crowd = Crowd();
    if (!m || !crowd) {
        state.SkipWithError("the duel did not set up");
        Teardown();
        return;
    }
    FrameWatch watch;
    state.counters["striking_at_start"] = Striking();
    for (auto _ : state) {
        watch.Time([crowd] {
            engine::Time::Advance(kFrame);
            crowd->Update();
        });
        state.PauseTiming();
        engine::RenderLog::Instance().EndFrame();
        state.ResumeTiming();
    }
    watch.Report(state, *m);
    m.reset();
    Teardown();
}

// Ten frames per run of the round robin, so the mean holds one zone frame in ten.
BENCHMARK(BM_ArenaFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStepAlone)->Iterations(2000)->Unit(benchmark::kMicrosecond);
bench_support::RatioEntry r1{"BM_ArenaFrame/iterations:2000", "BM_CrowdStepAlone/iterations:2000",
                             "budget: every frame under 1 ms (counter slowest_us); the ratio is what the duel adds to its fighting crowd"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
