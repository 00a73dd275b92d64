// The streamer's worst frame, 5 assets x 9 areas x 113 instances rewritten by UpdateLoad, beside
// writing the same TRS matrices into one flat array; and SceneryFile::Parse of a 10 MB generated
// scenery file beside protobuf's own ParseFromArray of the same bytes. Prints the ratios.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "app/resources/ResourceManager.h"
#include "bench/support/Ratio.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/Shader.h"
#include "tables/data/SceneryFile.h"
#include "world/scenery/MapRender.h"

using namespace engine;

namespace {

constexpr int kAssets = 5;
// Instances of one asset in one area. A 3 x 3 block of areas over five assets makes 5 x 9 x 113 =
// 5,085 matrices per pass.
constexpr int kPer = 113;

// Builds a scenery record in two linked parts: a list of placements per asset, and per area the
// indices into those lists. The fixed seed makes equal arguments give equal records, which is how
// BM_FlatTrsWrite gets the same placements the streamer reads.
msg::client::TheWorldObjects SceneryRecord(int columns, int rows, int assets, int per) {
    msg::client::TheWorldObjects w;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 64.0f);
    for (int a = 0; a < assets; ++a) {
        auto* def = w.add_assets();
        // Only kAssets templates exist, so a larger record reuses their names: asset 7 is Bench2.
        def->set_templatename("Bench" + std::to_string(a % kAssets));
        def->set_diameter(4);
        def->set_maxcount(per);
        auto& placed = (*w.mutable_objs())[a];
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                // An area is keyed by column * 65536 + row, so column 2, row 1 is 131073. Within
                // it the indices are grouped by asset.
                auto& ids = (*(*w.mutable_areastaticobjs())[c * 65536 + r].mutable_tran())[a];
                for (int k = 0; k < per; ++k) {
                    auto* t = placed.add_objs();
                    // An area is 64 units on a side, and the random offset stays below 64, so each
                    // placement lies inside the area that lists it.
                    t->set_x(64.0f * c + u(rng));
                    t->set_y(10);
                    t->set_z(64.0f * r + u(rng));
                    // A turn about the y axis; x and z keep their default of 0. The squared length
                    // is 0.09 + 0.9025 = 0.9925, close enough to a unit quaternion for this use.
                    t->set_rotatey(0.3f);
                    t->set_rotatew(0.95f);
                    t->set_scalex(1);
                    t->set_scaley(1);
                    t->set_scalez(1);
                    // The index of the placement just added. With 113 per area, the first one of
                    // column 0, row 1 gets index 113.
                    ids.add_objids(placed.objs_size() - 1);
                }
            }
        }
    }
    return w;
}

// Puts a small asset pack on disk, points the resource manager at it and builds a MapRender over
// it. The order matters: files and manifest first, then InitWith, then the templates, and
// MapRender last.
struct StreamSetup {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_world_stream";
    std::unique_ptr<world::MapRender> mr;
    StreamSetup() {
        std::filesystem::create_directories(dir);
        std::vector<AssetEntry> entries;
        msg::client::AssetBundleDepends manifest;
        const auto add = [&](const std::string& name, const std::string& kind, const std::string& bytes) {
            // The temporary stream closes at the end of the statement, so each file is complete
            // before the index over it is built. A file left by an earlier run is overwritten.
            std::ofstream(dir / (name + ".asset"), std::ios::binary) << bytes;
            entries.push_back({"w", name, kind, name + ".asset"});
            (*manifest.mutable_assetinabs())[name] = "w";
        };
        // The prefabs must carry both components, because the code below uses the results of
        // GetComponent without a check.
        for (int a = 0; a < kAssets; ++a)
            add("Bench" + std::to_string(a), "prefab",
                R"({"name": "B", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]})");
        // Six columns by three rows is just enough for the two 3 x 3 blocks that the benchmark
        // switches between.
        add("BenchObjs", "text", SceneryRecord(6, 3, kAssets, kPer).SerializeAsString());
        LogCapture quiet;
        app::ResourceManager::Instance().InitWith(
            manifest, std::make_shared<AssetPackRequest>("asset_base", AssetIndex::FromEntries(dir, std::move(entries))));
        auto mesh = std::make_shared<Mesh>("m");
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        mesh->SetVertices(v);
        const std::int32_t t[] = {0, 2, 1};
        mesh->SetTriangles(t);
        auto mat = std::make_shared<Material>(Shader::Find("Unlit"));
        for (int a = 0; a < kAssets; ++a) {
            auto tmpl = app::ResourceManager::Instance().LoadAsset<GameObject>("Bench" + std::to_string(a));
            // The mesh and material go onto the loaded templates before MapRender is built, so
            // they are in place for whatever it takes from them.
            tmpl->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
            tmpl->GetComponent<MeshRenderer>()->SetSharedMaterial(mat);
        }
        mr = std::make_unique<world::MapRender>("BenchObjs", nullptr, nullptr);
    }
};

// Two troop positions whose 3 x 3 areas share every slot: each pass rewrites all 45 slots.
void BM_UpdateLoadWorstCase(benchmark::State& state) {
    // Static because the library calls this function several times while it settles the iteration
    // count; the set-up is then done only once.
    static StreamSetup s;
    // With areas of 64 units, x = 70 is column 1 and x = 262 is column 4, both in row 1. Their
    // blocks cover columns 0 to 2 and 3 to 5, so they have no area in common and nothing loaded
    // for one serves the other.
    const Vector3 a{70, 10, 70}, b{262, 10, 70};
    // Starts at a, and the first pass flips to b, so even the first timed UpdateLoad follows a
    // move.
    s.mr->UpdateCurrentPositionBatchGroup(a);
    s.mr->UpdateLoad(a);
    bool flip = false;
    for (auto _ : state) {
        // Choosing the new areas is kept out of the time; only the rewriting in UpdateLoad is
        // measured. Both calls must get the same position.
        state.PauseTiming();
        flip = !flip;
        s.mr->UpdateCurrentPositionBatchGroup(flip ? b : a);
        state.ResumeTiming();
        s.mr->UpdateLoad(flip ? b : a);
    }
}

void BM_FlatTrsWrite(benchmark::State& state) {
    const auto record = SceneryRecord(6, 3, kAssets, kPer);
    std::vector<Matrix4x4> out(static_cast<std::size_t>(kAssets * 9 * kPer));
    for (auto _ : state) {
        std::size_t i = 0;
        for (int a = 0; a < kAssets; ++a) {
            const auto& placed = record.objs().at(a).objs();
            // Placements are stored column by column with three rows each, so the first 9 x 113 =
            // 1,017 of an asset's 2,034 are columns 0 to 2, the same block the streamer loads
            // around a.
            for (int k = 0; k < 9 * kPer; ++k) {
                const auto& t = placed.Get(k);
                out[i++] = Matrix4x4::TRS(Vector3(t.x(), t.y(), t.z()),
                                          Quaternion(t.rotatex(), t.rotatey(), t.rotatez(), t.rotatew()),
                                          Vector3(t.scalex(), t.scaley(), t.scalez()));
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}

const std::string& TenMegabytes() {
    // 10 assets x 16 x 16 areas x 100 instances: about 10 MB.
    static const std::string bytes = SceneryRecord(16, 16, 10, 100).SerializeAsString();
    return bytes;
}

void BM_SceneryFileParse(benchmark::State& state) {
    // Fetched before the loop, so that generating the record is not timed.
    const auto& bytes = TenMegabytes();
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (auto _ : state) {
        tables::ClientDataReport report;
        auto record = tables::SceneryFile::Parse(span, report);
        benchmark::DoNotOptimize(record.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_SceneryRawParse(benchmark::State& state) {
    const auto& bytes = TenMegabytes();
    for (auto _ : state) {
        // A fresh record per pass, so its allocation and destruction are timed here too.
        auto record = std::make_shared<msg::client::TheWorldObjects>();
        record->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(record.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// UseRealTime measures wall-clock time and appends /real_time to the reported name, which is why
// the ratio entries below carry that suffix.
BENCHMARK(BM_FlatTrsWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_UpdateLoadWorstCase)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SceneryRawParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneryFileParse)->Unit(benchmark::kMillisecond)->UseRealTime();

bench_support::RatioEntry r1{"BM_UpdateLoadWorstCase/real_time", "BM_FlatTrsWrite/real_time",
                             "5 assets x 9 areas x 113 instances; aim: within 2"};
bench_support::RatioEntry r2{"BM_SceneryFileParse/real_time", "BM_SceneryRawParse/real_time",
                             "10 MB scenery file; aim: within 1.5"};

}  // namespace
