// Updates of known sprites: the map's SpriteNtf handling of a monster that is already on the map
// (the notice parsed from its bytes, then handled: typeInfo parsed, registry look-up, fields and
// power set), beside its anchor, the two raw ParseFromArray of the same bytes. The monster's
// template is in a small pack of the benchmark's own, so that the monster has its scene object and
// an update is what the map does with one it shows.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

BENCHMARK(BM_KnownSpriteUpdate);
BENCHMARK(BM_TwoRawParses);
bench_support::RatioEntry r1{"BM_KnownSpriteUpdate", "BM_TwoRawParses", "aim: within 3"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
