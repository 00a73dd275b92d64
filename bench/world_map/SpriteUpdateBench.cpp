// Updates of known sprites: the map's SpriteNtf handling of a monster that is already on the map
// (the notice parsed from its bytes, then handled: typeInfo parsed, registry look-up, fields and
// power set), beside its anchor, the two raw ParseFromArray of the same bytes. The monster's
// template is in a small pack of the benchmark's own, so that the monster has its scene object and
// an update is what the map does with one it shows. And one frame of the map after a server named
// 1,000 and 20,000 distinct monsters, with the objects and heap they left held.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <memory>
#include <string>

#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/state/GameInstance.h"
#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/map.pb.h"
#include "tables/map/Monster.pb.h"
#include "tests/engine/TempDir.h"
#include "tests/tables/TableBytes.h"
#include "world/map/MapHandlers.h"
#include "world/map/WorldMapInstall.h"
#include "world/map/WorldMapModule.h"
#include "world/objects/WorldObjects.h"

namespace {

constexpr std::int64_t kMonster = 30001;

std::string NoticeBytes() {
    msg::map::MonsterInfo info;
    info.set_cfgid(1003);
    info.set_power(300);
    info.set_movespeed(1.5f);
    msg::map::SpriteNtf ntf;
    ntf.set_id(kMonster);
    ntf.set_type(msg::enums::monster);
    ntf.set_posx(1049);
    ntf.set_posz(1024);
    ntf.set_typeinfo(info.SerializeAsString());
    return ntf.SerializeAsString();
}

// A world map module entered on an empty scene, with the monster already on the map and shown.
bool EnterMap(const enginetest::TempDir& pack) {
    platform::StateRegistry::ResetAll();
    pack.Write("w/Monster_Camp.asset", R"({"name": "Monster_Camp"})");
    msg::client::AssetBundleDepends manifest;
    (*manifest.mutable_assetinabs())["Monster_Camp"] = "w";
    app::ResourceManager::Instance().InitWith(
        manifest, std::make_shared<engine::AssetPackRequest>(
                      "asset_base", engine::AssetIndex::FromEntries(
                                        pack.path(), {{"w", "Monster_Camp", "prefab", "w/Monster_Camp.asset"}})));
    auto tables = std::make_shared<app::MemoryTableSource>();
    ExcelToProtobuf::Monster monster;
    monster.set_type(1);
    monster.set_asset("Monster_Camp");
    tables->assets["Table_Monster"] = tables_test::Entry(1003, monster);
    for (const char* empty : {"Table_Const", "Table_Audio", "Table_Target_priority"}) tables->assets[empty] = "";
    app::TableManager::Instance().SetAssetSource(tables);
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": [{"name": "MovableObject"}]})"));
    });
    world::InstallWorldMap();
    app::MapManager::Instance().TravelToScene("TheWorld", false);
    for (int i = 0; i < 120 && !world::WorldMapModule::Current(); ++i) engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    engine::FrameLoop::Instance().StepFrames(30);
    if (!world::WorldMapModule::Current()) return false;
    auto first = std::make_shared<msg::map::SpriteNtf>();
    first->ParseFromString(NoticeBytes());
    world::MapHandlers::OnSpriteNtf(first);
    const auto shown = world::WorldObjects::Get(kMonster);
    return shown && engine::Alive(shown->gameObject);
}

void BM_KnownSpriteUpdate(benchmark::State& state) {
    engine::LogCapture quiet;
    const enginetest::TempDir pack;
    if (!EnterMap(pack)) {
        state.SkipWithError("the map did not load or the monster has no scene object");
        return;
    }
    const std::string bytes = NoticeBytes();
    for (auto _ : state) {
        auto ntf = std::make_shared<msg::map::SpriteNtf>();
        ntf->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        world::MapHandlers::OnSpriteNtf(ntf);
        benchmark::DoNotOptimize(ntf.get());
    }
    if (app::GameInstance::Instance().allWorldObjDics.size() != 1) state.SkipWithError("the update made an object");
    platform::StateRegistry::ResetAll();
}

void BM_TwoRawParses(benchmark::State& state) {
    const std::string bytes = NoticeBytes();
    for (auto _ : state) {
        auto ntf = std::make_shared<msg::map::SpriteNtf>();
        ntf->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        msg::map::MonsterInfo info;
        info.ParseFromArray(ntf->typeinfo().data(), static_cast<int>(ntf->typeinfo().size()));
        benchmark::DoNotOptimize(info.power());
    }
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// A server that names N distinct monsters, each nearer the edge of the view than the last: the
// notices are handled (outside the timing), then one frame of the map is timed. The counters give
// the objects held and the heap they take; past the map's bound both stay flat.
void BM_DistinctMonstersFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    const enginetest::TempDir pack;
    if (!EnterMap(pack)) {
        state.SkipWithError("the map did not load or the monster has no scene object");
        return;
    }
    const std::size_t heapBefore = HeapInUse();
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        msg::map::MonsterInfo info;
        info.set_cfgid(1003);
        info.set_power(300);
        auto ntf = std::make_shared<msg::map::SpriteNtf>();
        ntf->set_id(kMonster + 1 + i);
        ntf->set_type(msg::enums::monster);
        ntf->set_posx(1024.0f + 0.05f * static_cast<float>(i % 20000));
        ntf->set_posz(1000.0f);
        ntf->set_typeinfo(info.SerializeAsString());
        world::MapHandlers::OnSpriteNtf(ntf);
    }
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    const std::size_t heapAfter = HeapInUse();
    for (auto _ : state) engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    state.counters["held"] = static_cast<double>(app::GameInstance::Instance().allWorldObjDics.size());
    state.counters["heldMB"] = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / 1e6;
    platform::StateRegistry::ResetAll();
}

BENCHMARK(BM_KnownSpriteUpdate);
BENCHMARK(BM_DistinctMonstersFrame)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoRawParses);
bench_support::RatioEntry r1{"BM_KnownSpriteUpdate", "BM_TwoRawParses", "aim: within 3"};
bench_support::RatioEntry r2{"BM_DistinctMonstersFrame/20000", "BM_DistinctMonstersFrame/1000",
                             "20x the monsters named: aim within 1.2 (the map holds its bound)"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
