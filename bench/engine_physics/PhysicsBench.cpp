// The engine's physics and terrain beside their anchors:
//  - a raycast among 10,000 colliders against Bullet's own rayTest on the same world (aim: within 5);
//  - 256 character-controller moves, one frame of them, on a terrain among walls (aim: under 1 ms);
//  - height lookups at integer points against a plain array read (aim: 100 million a second);
//  - a raycast after one change of an object without a collider (moved, re-parented, created,
//    destroyed, switched off and on, scaled) against one after no change, at 500 and 10,000
//    colliders, the raycast alone timed (aim: within 1.5), and the allocations of each query per
//    call (aim: 0).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReleaseQueue.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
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

    // `grouped`: the colliders' objects under 100 top-level objects rather than at the top level,
    // as a map's are (so that the scene's list of top-level objects stays short).
    explicit RayScene(int count = 10000, bool grouped = false) {
        platform::StateRegistry::ResetAll();
        Lcg rng;
        std::vector<std::shared_ptr<engine::GameObject>> groups;
        for (int i = 0; grouped && i < 100; ++i) groups.push_back(engine::GameObject::Create("group"));
        for (int i = 0; i < count; ++i) {
            auto go = engine::GameObject::Create("c");
            if (grouped) go->transform()->SetParent(groups[static_cast<std::size_t>(i) % groups.size()]->transform());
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
        for (auto& g : groups) objects.push_back(std::move(g));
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

// A raycast after one change of an object that holds no collider (a widget, the camera, a new
// effect) against the same raycast after none: the world re-places only what moved. The change is
// made outside the timed part, so that only the query is compared.
enum class Change { None, Move, Reparent, Create, Destroy, Activate, Scale };

// `topLevel`: every collider's object at the top level of the scene, and the change timed with
// the query, so that a create or destroy that searched the scene's top-level list would show.
void RaycastAfter(benchmark::State& state, Change change, bool topLevel = false) {
    using Clock = std::chrono::steady_clock;
    RayScene scene(static_cast<int>(state.range(0)), !topLevel);
    auto other = engine::GameObject::Create("camera");
    // Re-parented between two objects that hold colliders.
    const auto a = scene.objects[0]->transform(), b = scene.objects[1]->transform();
    std::vector<std::shared_ptr<engine::GameObject>> made;
    std::vector<std::shared_ptr<engine::GameObject>> doomed;
    // Released in small batches, as a frame's end would.
    made.reserve(64);
    doomed.reserve(64);
    std::size_t i = 0, hits = 0;
    float x = 0;
    bool flip = false;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const auto changeStart = Clock::now();
        switch (change) {
            case Change::None: break;
            case Change::Move: other->transform()->SetPosition(Vector3(x += 1.0f, 0, 0)); break;
            case Change::Reparent: other->transform()->SetParent((flip = !flip) ? a : b); break;
            case Change::Create: made.push_back(engine::GameObject::Create("effect")); break;
            case Change::Destroy:
                if (doomed.empty()) {
                    for (int k = 0; k < 64; ++k) doomed.push_back(engine::GameObject::Create("effect"));
                    engine::ReleaseQueue::Instance().Drain();
                    scene.world->SyncTransforms();
                }
                engine::EngineObject::Destroy(doomed.back());
                doomed.pop_back();
                break;
            case Change::Activate: other->SetActive(flip = !flip); break;
            case Change::Scale: other->transform()->SetLocalScale(Vector3(1.0f + (x += 1.0f), 1, 1)); break;
        }
        if (made.size() == 64) {
            for (auto& go : made) engine::EngineObject::Destroy(go);
            made.clear();
            engine::ReleaseQueue::Instance().Drain();
        }
        const auto start = topLevel ? changeStart : Clock::now();
        hits += scene.world->Raycast(scene.rays[i++ & 1023], hit, 500.0f, -1, engine::QueryTriggerInteraction::UseGlobal);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    benchmark::DoNotOptimize(hits);
    for (auto& go : made) engine::EngineObject::Destroy(go);
    for (auto& go : doomed) engine::EngineObject::Destroy(go);
}

// Allocations per call of each query in steady state (the overlaps fill a vector the caller keeps).
void BM_QueryAllocations(benchmark::State& state) {
    RayScene scene;
    engine::RaycastHit hit;
    std::vector<std::shared_ptr<engine::Collider>> found;
    std::size_t i = 0, n = 0;
    std::int64_t ray = 0, sphere = 0, box = 0, all = 0;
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
        n += engine::Physics::Raycast(r, hit, 500.0f, -1);
        all += bench_support::Allocations() - before;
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
    state.counters["allocs_per_raycast_all_scenes"] = static_cast<double>(all) / calls;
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
BENCHMARK_CAPTURE(RaycastAfter, none, Change::None)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, move, Change::Move)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, reparent, Change::Reparent)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, create, Change::Create)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, destroy, Change::Destroy)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, activate, Change::Activate)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, scale, Change::Scale)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, top_level_create, Change::Create, true)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK_CAPTURE(RaycastAfter, top_level_destroy, Change::Destroy, true)->Arg(500)->Arg(10000)->UseManualTime();
BENCHMARK(BM_QueryAllocations);
BENCHMARK(BM_HeightLookups);
BENCHMARK(BM_Anchor_PlainArrayReads);

bench_support::RatioEntry r1{"BM_Raycast10000Colliders", "BM_Anchor_BulletRayTest10000Colliders", "aim: within 5"};
bench_support::RatioEntry r2{"BM_HeightLookups", "BM_Anchor_PlainArrayReads",
                             "65,536 lookups an iteration; aim: 100 million a second (items_per_second)"};
// One ratio per kind of change and size, each to the raycast after no change.
struct ChangeRatios {
    ChangeRatios() {
        const char* kinds[][2] = {{"move", "moved"},           {"reparent", "re-parented"}, {"create", "created"},
                                  {"destroy", "destroyed"},   {"activate", "switched off or on"}, {"scale", "scaled"}};
        for (const auto& kind : kinds) {
            for (const char* n : {"500", "10000"}) {
                const std::string tail = std::string("/") + n + "/manual_time";
                bench_support::RatioEntry(std::string("RaycastAfter/") + kind[0] + tail, "RaycastAfter/none" + tail,
                                          std::string(n) + " colliders, another object " + kind[1] + "; aim: within 1.5");
            }
        }
        // Every collider a top-level object, the change timed too: its cost does not grow with the
        // number of top-level objects.
        for (const auto& kind : {std::pair{"create", "created"}, std::pair{"destroy", "destroyed"}}) {
            bench_support::RatioEntry(std::string("RaycastAfter/top_level_") + kind.first + "/10000/manual_time",
                                      std::string("RaycastAfter/top_level_") + kind.first + "/500/manual_time",
                                      std::string("every collider top-level, an object ") + kind.second +
                                          " and a raycast, 10000 beside 500 colliders; aim: the query's own growth");
        }
        bench_support::RatioEntry("RaycastAfter/none/10000/manual_time", "RaycastAfter/none/500/manual_time",
                                  "the query's own growth, 10000 beside 500 colliders");
    }
} changeRatios;

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
