// A path query across the arena's navigation mesh (corner to corner, round the pillars that stand
// on the diagonal) through the engine, beside its anchor: the same query made on Detour directly
// (nearest polygons, polygon path, straight path) over the same mesh. Aim: under 100 us a query.
// Also one frame of 8 troop agents walking across the arena. Both count their allocations per call
// (per agent and frame for the walk); the aim is 0 in steady state. And paths across random floors
// with turned obstacles, plain and cluttered: their length over the shortest way over the same mesh
// (a visibility graph of our own; aim: 1), and the cost of a query beside Detour's plain query of
// the same trips (aim: at most twice its time).
#include <benchmark/benchmark.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/nav/DetourSetUp.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/engine_nav/RandomFloors.h"

namespace {

std::shared_ptr<engine::NavMeshData> ArenaMesh() {
    static std::shared_ptr<engine::NavMeshData> mesh = [] {
        std::ifstream in(std::string(CLIENT_ASSET_DIR) + "/world/ArenaNavMesh.bytes", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto m = engine::NavMeshData::FromBytes("ArenaNavMesh", bytes);
        if (!m) std::fprintf(stderr, "the arena navigation mesh is missing from %s\n", CLIENT_ASSET_DIR);
        return m;
    }();
    return mesh;
}

const engine::Vector3 kFrom(20, 10, 20);
const engine::Vector3 kTo(236, 10, 236);

void BM_NavMeshCalculatePath(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    auto mesh = ArenaMesh();
    if (!mesh) {
        state.SkipWithError("no arena mesh");
        return;
    }
    engine::NavMesh::AddNavMeshData(mesh);
    engine::NavMeshPath path;
    engine::NavMesh::CalculatePath(kFrom, kTo, path);  // the kept lists grow once
    const std::int64_t before = bench_support::Allocations();
    for (auto _ : state) {
        engine::NavMesh::CalculatePath(kFrom, kTo, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["corners"] = static_cast<double>(path.corners.size());
    platform::StateRegistry::ResetAll();
}

// The same mesh made straight into Detour's own navigation mesh and query.
struct DetourMesh {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    // Made by the engine's own set-up of Detour, which checks each step.
    explicit DetourMesh(const engine::NavMeshData::Mesh& m) {
        if (!engine::MakeDetourMesh(m, 4096, nav, query)) throw std::runtime_error("the anchor's Detour mesh could not be made");
    }
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;
    ~DetourMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }
    // Detour's plain query: nearest polygons, polygon path, straight path; the corners found.
    int Path(const engine::Vector3& from, const engine::Vector3& to) const {
        const float a[3] = {from.x, from.y, from.z};
        const float b[3] = {to.x, to.y, to.z};
        const float near[3] = {2, 4, 2};
        const float far[3] = {10, 20, 10};
        dtPolyRef polys[256];
        float corners[257 * 3];
        dtPolyRef start = 0, end = 0;
        float pa[3], pb[3];
        query->findNearestPoly(a, near, &filter, &start, pa);
        query->findNearestPoly(b, far, &filter, &end, pb);
        int n = 0, count = 0;
        query->findPath(start, end, pa, pb, &filter, polys, &n, 256);
        query->findStraightPath(pa, pb, polys, n, corners, nullptr, nullptr, &count, 257);
        benchmark::DoNotOptimize(corners);
        return count;
    }
    dtQueryFilter filter;
};

void BM_DetourPathAnchor(benchmark::State& state) {
    auto mesh = ArenaMesh();
    if (!mesh) {
        state.SkipWithError("no arena mesh");
        return;
    }
    const DetourMesh detour(mesh->mesh());
    int count = 0;
    for (auto _ : state) count = detour.Path(kFrom, kTo);
    state.counters["corners"] = count;
}

void BM_EightAgentsFrame(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    auto mesh = ArenaMesh();
    if (!mesh) {
        state.SkipWithError("no arena mesh");
        return;
    }
    engine::NavMesh::AddNavMeshData(mesh);
    std::vector<std::shared_ptr<engine::NavMeshAgent>> agents;
    for (int i = 0; i < 8; ++i) {
        auto go = engine::GameObject::Create("Troop");
        go->transform()->SetPosition({20.0f + 3.0f * static_cast<float>(i), 10, 20});
        agents.push_back(go->AddComponent<engine::NavMeshAgent>());
    }
    auto& loop = engine::FrameLoop::Instance();
    int frame = 0;
    std::int64_t walking = 0, frames = 0;
    for (auto _ : state) {
        // Every few seconds of walking the troops are sent back across the arena.
        if (frame++ % 600 == 0) {
            state.PauseTiming();
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const float side = (frame / 600) % 2 ? 20.0f : 236.0f;
                agents[i]->SetDestination({side + static_cast<float>(i), 10, side});
            }
            state.ResumeTiming();
        }
        // Allocations of the walking frames (not of the frames that send the troops off).
        const bool sending = frame % 600 == 1;
        const std::int64_t before = bench_support::Allocations();
        loop.Step(1.0f / 60.0f);
        if (!sending && frame > 600) {
            walking += bench_support::Allocations() - before;
            ++frames;
        }
    }
    state.counters["allocs_per_agent_frame"] = frames ? static_cast<double>(walking) / static_cast<double>(frames * 8) : 0.0;
    platform::StateRegistry::ResetAll();
}

const std::vector<navref::FloorCase>& Floors(bool cluttered, std::string* fault) {
    // Six floors of ten boxes; two of 27, whose outlines have some 600 corners a way may bend at.
    static const auto plain = navref::RandomFloorCases(engine::NavMeshBuildSettings{}, fault);
    static const auto dense = navref::RandomFloorCases(engine::NavMeshBuildSettings{}, fault, 2, 27, 11);
    return cluttered ? dense : plain;
}

// Every trip of the floors a round (300 queries on the plain floors, 100 on the cluttered); a
// floor's mesh is put in place outside the timing.
void PathsOnFloors(benchmark::State& state, bool cluttered) {
    platform::StateRegistry::ResetAll();
    std::string fault;
    const auto& cases = Floors(cluttered, &fault);
    if (cases.empty()) {
        state.SkipWithError(("the random floors do not bake: " + fault).c_str());
        return;
    }
    engine::NavMeshPath path;
    // A first round untimed: the lengths, and the kept lists grown to the longest path.
    std::vector<double> ratios;
    for (const auto& c : cases) {
        engine::NavMesh::RemoveAllNavMeshData();
        engine::NavMesh::AddNavMeshData(c.mesh);
        for (const auto& trip : c.trips) {
            const bool got = engine::NavMesh::CalculatePath(navref::At(trip.from), navref::At(trip.to), path);
            if (got && trip.reference > 0 && navref::Reaches(path, trip)) {
                ratios.push_back(navref::FlatLength(path) / trip.reference);
            }
        }
    }
    std::int64_t allocations = 0, queries = 0;
    for (auto _ : state) {
        for (const auto& c : cases) {
            state.PauseTiming();
            engine::NavMesh::RemoveAllNavMeshData();
            engine::NavMesh::AddNavMeshData(c.mesh);
            state.ResumeTiming();
            for (const auto& trip : c.trips) {
                const std::int64_t before = bench_support::Allocations();
                engine::NavMesh::CalculatePath(navref::At(trip.from), navref::At(trip.to), path);
                allocations += bench_support::Allocations() - before;
                ++queries;
            }
        }
    }
    state.SetItemsProcessed(queries);
    state.counters["allocs_per_call"] = queries ? static_cast<double>(allocations) / static_cast<double>(queries) : 0.0;
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        state.counters["length_p99"] = ratios[ratios.size() * 99 / 100];
        state.counters["length_max"] = ratios.back();
        state.counters["paths"] = static_cast<double>(ratios.size());
    }
    platform::StateRegistry::ResetAll();
}

// The same trips by Detour's plain query (its corridor is not always the shortest way).
void DetourPathsOnFloors(benchmark::State& state, bool cluttered) {
    std::string fault;
    const auto& cases = Floors(cluttered, &fault);
    if (cases.empty()) {
        state.SkipWithError(("the random floors do not bake: " + fault).c_str());
        return;
    }
    std::vector<std::unique_ptr<DetourMesh>> meshes;
    for (const auto& c : cases) meshes.push_back(std::make_unique<DetourMesh>(c.mesh->mesh()));
    std::int64_t queries = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            for (const auto& trip : cases[k].trips) {
                meshes[k]->Path(navref::At(trip.from), navref::At(trip.to));
                ++queries;
            }
        }
    }
    state.SetItemsProcessed(queries);
}

void BM_PathsOnRandomFloors(benchmark::State& state) { PathsOnFloors(state, false); }
void BM_DetourPathsOnRandomFloors(benchmark::State& state) { DetourPathsOnFloors(state, false); }
void BM_PathsOnClutteredFloors(benchmark::State& state) { PathsOnFloors(state, true); }
void BM_DetourPathsOnClutteredFloors(benchmark::State& state) { DetourPathsOnFloors(state, true); }

BENCHMARK(BM_NavMeshCalculatePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetourPathAnchor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightAgentsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathsOnRandomFloors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourPathsOnRandomFloors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathsOnClutteredFloors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetourPathsOnClutteredFloors)->Unit(benchmark::kMillisecond);

bench_support::RatioEntry r1{"BM_NavMeshCalculatePath", "BM_DetourPathAnchor",
                             "the engine's path query over Detour's own; aim: under 100 us a query"};
bench_support::RatioEntry r2{"BM_PathsOnRandomFloors", "BM_DetourPathsOnRandomFloors",
                             "the shortest way on floors of ten boxes over Detour's plain query; aim: at most 2"};
bench_support::RatioEntry r3{"BM_PathsOnClutteredFloors", "BM_DetourPathsOnClutteredFloors",
                             "the shortest way on floors of 27 boxes (some 600 corners) over Detour's plain query; aim: at most 2"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
