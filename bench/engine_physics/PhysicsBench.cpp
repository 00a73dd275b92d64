// The engine's physics and terrain beside their anchors:
//  - a raycast among 10,000 colliders against Bullet's own rayTest on the same world (aim: within 5);
//  - 256 character-controller moves, one frame of them, on a terrain among walls (aim: under 1 ms);
//  - height lookups at integer points against a plain array read (aim: 100 million a second);
//  - a raycast after one unrelated transform change against one with none, at 500 and 10,000
//    colliders (aim: within 1.5), and the allocations of each query per call (aim: 0).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/engine/terrain/TerrainData.h"
#include "platform/runtime/StateRegistry.h"

namespace {

using engine::Vector3;

// A small deterministic generator, so that both sides of a ratio see the same rays.
struct Lcg {
    std::uint32_t s = 12345;
    std::uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
};

// 10,000 boxes, spheres and capsules over a 512 × 512 ground, and 1024 downward rays over it.
struct RayScene {
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    std::vector<engine::Ray> rays;
    std::shared_ptr<engine::PhysicsWorld> world;

    explicit RayScene(int count = 10000) {
        platform::StateRegistry::ResetAll();
        Lcg rng;
        for (int i = 0; i < count; ++i) {
            auto go = engine::GameObject::Create("c");
            go->transform()->SetPosition(Vector3(rng.Unit() * 512, rng.Unit() * 20, rng.Unit() * 512));
            switch (i % 3) {
                case 0: go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4, 4, 4)); break;
                case 1: go->AddComponent<engine::SphereCollider>()->SetRadius(2); break;
                default: {
                    auto c = go->AddComponent<engine::CapsuleCollider>();
                    c->SetRadius(1.5f);
                    c->SetHeight(20);
                }
            }
            objects.push_back(go);
        }
        for (int i = 0; i < 1024; ++i) {
            rays.emplace_back(Vector3(rng.Unit() * 512, 100, rng.Unit() * 512), Vector3(0, -1, 0.1f));
        }
        world = objects.front()->scene()->physicsWorld();
        world->SyncTransforms();
    }
    ~RayScene() {
        objects.clear();
        platform::StateRegistry::ResetAll();
    }
};

void BM_Raycast10000Colliders(benchmark::State& state) {
    RayScene scene;
    std::size_t i = 0, hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        hits += scene.world->Raycast(scene.rays[i++ & 1023], hit, 500.0f, -1, engine::QueryTriggerInteraction::UseGlobal);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Anchor_BulletRayTest10000Colliders(benchmark::State& state) {
    RayScene scene;
    auto* world = static_cast<btCollisionWorld*>(scene.world->nativeWorld());
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const engine::Ray& r = scene.rays[i++ & 1023];
        const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
        const engine::Vector3 end = r.GetPoint(500.0f);
        const btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world->rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// A raycast after one change of a transform that holds no collider (a widget, the camera) against
// the same raycast with none: the world re-places only what moved.
void RaycastAfterChange(benchmark::State& state, bool change) {
    RayScene scene(static_cast<int>(state.range(0)));
    auto other = engine::GameObject::Create("camera");
    std::size_t i = 0, hits = 0;
    float x = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        if (change) other->transform()->SetPosition(Vector3(x += 1.0f, 0, 0));
        hits += scene.world->Raycast(scene.rays[i++ & 1023], hit, 500.0f, -1, engine::QueryTriggerInteraction::UseGlobal);
    }
    benchmark::DoNotOptimize(hits);
}
void BM_RaycastAfterUnrelatedChange(benchmark::State& state) { RaycastAfterChange(state, true); }
void BM_RaycastWithNoChange(benchmark::State& state) { RaycastAfterChange(state, false); }

// Allocations per call of each query in steady state (the overlaps fill a vector the caller keeps).
void BM_QueryAllocations(benchmark::State& state) {
    RayScene scene;
    engine::RaycastHit hit;
    std::vector<std::shared_ptr<engine::Collider>> found;
    std::size_t i = 0, n = 0;
    std::int64_t ray = 0, sphere = 0, box = 0;
    for (int warm = 0; warm < 64; ++warm) {
        scene.world->OverlapSphere(scene.rays[warm].origin - Vector3(0, 90, 0), 6, -1, engine::QueryTriggerInteraction::UseGlobal, found);
    }
    for (auto _ : state) {
        const engine::Ray& r = scene.rays[i++ & 1023];
        const Vector3 c = r.origin - Vector3(0, 90, 0);
        std::int64_t before = bench_support::Allocations();
        n += scene.world->Raycast(r, hit, 500.0f, -1, engine::QueryTriggerInteraction::UseGlobal);
        ray += bench_support::Allocations() - before;
        before = bench_support::Allocations();
        found.clear();
        scene.world->OverlapSphere(c, 6, -1, engine::QueryTriggerInteraction::UseGlobal, found);
        sphere += bench_support::Allocations() - before;
        n += found.size();
        before = bench_support::Allocations();
        found.clear();
        scene.world->OverlapBox(c, Vector3(4, 4, 4), engine::Quaternion::identity(), -1,
                                engine::QueryTriggerInteraction::UseGlobal, found);
        box += bench_support::Allocations() - before;
        n += found.size();
    }
    benchmark::DoNotOptimize(n);
    const double calls = static_cast<double>(state.iterations());
    state.counters["allocs_per_raycast"] = static_cast<double>(ray) / calls;
    state.counters["allocs_per_overlap_sphere"] = static_cast<double>(sphere) / calls;
    state.counters["allocs_per_overlap_box"] = static_cast<double>(box) / calls;
}

std::shared_ptr<engine::TerrainData> Hills() {
    std::vector<std::uint16_t> samples(513u * 513u);
    for (int z = 0; z < 513; ++z) {
        for (int x = 0; x < 513; ++x) {
            samples[static_cast<std::size_t>(z) * 513 + x] = static_cast<std::uint16_t>(20000 + ((x * 37 + z * 11) % 200));
        }
    }
    return engine::TerrainData::Create("hills", 513, 513, Vector3(512, 50, 512), std::move(samples));
}

// 256 controllers standing on a terrain in a 16 × 16 grid, 4 units apart, with a wall beside each.
void BM_Move256Controllers(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    auto data = Hills();
    auto terrain = engine::Terrain::CreateTerrainGameObject(data);
    std::vector<std::shared_ptr<engine::GameObject>> keep{terrain};
    std::vector<std::shared_ptr<engine::CharacterController>> walkers;
    for (int i = 0; i < 256; ++i) {
        const float x = 100.0f + 4.0f * static_cast<float>(i % 16), z = 100.0f + 4.0f * static_cast<float>(i / 16);
        auto go = engine::GameObject::Create("walker");
        go->transform()->SetPosition(Vector3(x, data->GetHeight(static_cast<int>(x), static_cast<int>(z)) + 0.1f, z));
        auto cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter(Vector3(0, 1, 0));
        walkers.push_back(cc);
        auto wall = engine::GameObject::Create("wall");
        wall->transform()->SetPosition(Vector3(x + 1.7f, 20, z));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 10, 2));
        keep.push_back(go);
        keep.push_back(wall);
    }
    for (auto& w : walkers) w->Move(Vector3(0, -0.2f, 0));
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, so that they stay on their patch; every second frame pushes into the wall.
        const float sign = (frame++ & 1) ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->Move(Vector3(0.1f * sign, 0, 0.05f * sign * static_cast<float>((i & 1) ? 1 : -1)));
        }
    }
    state.SetItemsProcessed(state.iterations() * 256);
    walkers.clear();
    keep.clear();
    platform::StateRegistry::ResetAll();
}

void BM_HeightLookups(benchmark::State& state) {
    auto data = Hills();
    const int n = 1 << 16;
    float sum = 0;
    for (auto _ : state) {
        std::uint32_t s = 7;
        for (int i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            sum += data->GetHeight(static_cast<int>(s >> 23), static_cast<int>((s >> 9) & 511));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Anchor_PlainArrayReads(benchmark::State& state) {
    auto data = Hills();
    const std::vector<float>& h = data->heights();
    const int n = 1 << 16;
    float sum = 0;
    for (auto _ : state) {
        std::uint32_t s = 7;
        for (int i = 0; i < n; ++i) {
            s = s * 1664525u + 1013904223u;
            sum += h[((s >> 9) & 511) * 513u + (s >> 23)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Raycast10000Colliders);
BENCHMARK(BM_Anchor_BulletRayTest10000Colliders);
BENCHMARK(BM_Move256Controllers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAfterUnrelatedChange)->Arg(500)->Arg(10000);
BENCHMARK(BM_RaycastWithNoChange)->Arg(500)->Arg(10000);
BENCHMARK(BM_QueryAllocations);
BENCHMARK(BM_HeightLookups);
BENCHMARK(BM_Anchor_PlainArrayReads);

bench_support::RatioEntry r1{"BM_Raycast10000Colliders", "BM_Anchor_BulletRayTest10000Colliders", "aim: within 5"};
bench_support::RatioEntry r2{"BM_HeightLookups", "BM_Anchor_PlainArrayReads",
                             "65,536 lookups an iteration; aim: 100 million a second (items_per_second)"};
bench_support::RatioEntry r3{"BM_RaycastAfterUnrelatedChange/500", "BM_RaycastWithNoChange/500",
                             "500 colliders; aim: within 1.5"};
bench_support::RatioEntry r4{"BM_RaycastAfterUnrelatedChange/10000", "BM_RaycastWithNoChange/10000",
                             "10,000 colliders; aim: within 1.5"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
