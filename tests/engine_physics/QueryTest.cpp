// Raycasts and overlap queries over colliders that follow their objects.
#include <algorithm>
#include <cmath>
#include <limits>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/terrain/Terrain.h"
#include "platform/engine/terrain/TerrainCollider.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// It starts at y = 50 on the y axis, so a surface at height h is met at distance 50 - h. Objects
// placed at x = z = 0 lie under it.
const Ray kDown(Vector3(0, 50, 0), Vector3(0, -1, 0));

// Turns a query into one comparable word. A miss and a refused query both give "none", so tests
// that care about refusal also count log lines.
std::string HitName(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                    int mask = Physics::kDefaultRaycastLayers,
                    QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, mask, q)) return "none";
    return hit.collider->gameObject()->GetName();
}

// Each kind of collider, stacked on the ray with others overlapping it: the nearest surface wins,
// with its point, normal and distance.
TEST_F(PhysicsTest, RaycastPicksTheNearestOfOverlappingColliders) {
    // The name picks the shape below, labels the trace and names the object. A name that matches
    // none of the four tested strings builds the terrain.
    struct Case {
        const char* name;
        float top;  // height of the nearest surface under the ray
    };
    // Tops come from the placements below: box 10 + 4/2 = 12, sphere 10 + 3 = 13, capsule 10 + 8/2
    // = 14, since its height includes the caps. The mesh lies flat at 15 and the terrain at 16.
    // All are above the top of "under", 5 + 10/2 = 10.
    const Case cases[] = {{"box", 12.0f}, {"sphere", 13.0f}, {"capsule", 14.0f}, {"mesh", 15.0f}, {"terrain", 16.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per case, so without this the shapes of
        // earlier cases would still stand on the ray.
        platform::StateRegistry::ResetAll();
        // A large box under everything, overlapping the nearer shape.
        Box("under", Vector3(0, 5, 0), Vector3(10, 10, 10));
        auto go = engine::GameObject::Create(c.name);
        const std::string kind = c.name;
        if (kind == "box") {
            go->transform()->SetPosition(Vector3(0, 10, 0));
            go->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 4, 2));
        } else if (kind == "sphere") {
            go->transform()->SetPosition(Vector3(0, 10, 0));
            go->AddComponent<engine::SphereCollider>()->SetRadius(3);
        } else if (kind == "capsule") {
            go->transform()->SetPosition(Vector3(0, 10, 0));
            auto cap = go->AddComponent<engine::CapsuleCollider>();
            cap->SetRadius(1);
            cap->SetHeight(8);
        } else if (kind == "mesh") {
            go->transform()->SetPosition(Vector3(0, 15, 0));
            // Both triangles are wound so that their normal, (b - a) × (c - a), points up towards
            // the ray. The ray at x = z = 0 falls exactly on the diagonal they share, so a gap
            // between neighbouring triangles would show as a miss.
            auto mesh = engine::CollisionMesh::Create({Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)},
                                                      {0, 2, 1, 0, 3, 2});
            ASSERT_TRUE(mesh);
            go->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
        } else {
            // 21 samples span 20 units, and the field starts at its object's position, so the
            // object moves by -10 on x and z to centre it under the ray. Rounding to 16 bits makes
            // the height about 16.0006, well inside the tolerance.
            auto data = MakeHeights(21, [](int, int) { return 16.0f; });
            go->transform()->SetPosition(Vector3(-10, 0, -10));
            go->AddComponent<engine::TerrainCollider>()->SetTerrainData(data);
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(kDown, hit));
        EXPECT_EQ(hit.collider->gameObject(), go);
        EXPECT_NEAR(hit.point.y, c.top, 0.01f);
        // The ray's direction has length 1, so the distance is just the drop from y = 50.
        EXPECT_NEAR(hit.distance, 50.0f - c.top, 0.01f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        EXPECT_EQ(hit.transform(), go->transform());
        // From below the far side, the big box is nearer.
        EXPECT_EQ(HitName(Ray(Vector3(0, -20, 0), Vector3(0, 1, 0))), "under");
        // A ray that stops short finds nothing.
        EXPECT_EQ(HitName(kDown, 50.0f - c.top - 0.1f), "none");
    }
}

TEST_F(PhysicsTest, ColliderFollowsItsObjectScaleAndParent) {
    auto parent = engine::GameObject::Create("parent");
    auto child = Box("child", Vector3(0, 0, 0), Vector3(1, 1, 1));
    child->transform()->SetParent(parent->transform());
    // This first hit puts the collider in the world at its old place, so the checks below show
    // that a later move is noticed, not just that a first placement works.
    EXPECT_EQ(HitName(kDown), "child");

    // Only the parent moves. The child's own transform and collider are not touched, yet the
    // collider must follow.
    parent->transform()->SetPosition(Vector3(20, 0, 0));
    EXPECT_EQ(HitName(kDown), "none");
    EXPECT_EQ(HitName(Ray(Vector3(20, 50, 0), Vector3(0, -1, 0))), "child");

    // Scale grows the box: a ray 3 units off the centre meets it once it is 8 wide.
    const Ray off(Vector3(23, 50, 0), Vector3(0, -1, 0));
    // The box is still 1 wide and covers x from 19.5 to 20.5, so x = 23 misses it.
    EXPECT_EQ(HitName(off), "none");
    // Width becomes 1 × 8, covering x from 16 to 24, and the top rises to 0.5 × 2 = 1.
    parent->transform()->SetLocalScale(Vector3(8, 2, 8));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(off, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

    // Size changed on the collider itself.
    child->GetComponent<engine::BoxCollider>()->SetSize(Vector3(1, 5, 1));
    // The collider's size and the parent's scale multiply: 5 × 2 = 10 high, so the top is at 5.
    ASSERT_TRUE(Physics::Raycast(off, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);

    // Rotation turns it: a long thin box along x, turned 90 degrees, lies along z.
    auto bar = Box("bar", Vector3(0, 0, -40), Vector3(10, 1, 1));
    // Before the turn the bar covers x from -5 to 5 at z = -40, so x = 4 is over it.
    EXPECT_EQ(HitName(Ray(Vector3(4, 50, -40), Vector3(0, -1, 0))), "bar");
    bar->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(HitName(Ray(Vector3(4, 50, -40), Vector3(0, -1, 0))), "none");
    // After the turn it covers z from -45 to -35 and only half a unit either side of x = 0, so z =
    // -36 is over it and x = 4 no longer is.
    EXPECT_EQ(HitName(Ray(Vector3(0, 50, -36), Vector3(0, -1, 0))), "bar");
}

TEST_F(PhysicsTest, DisabledInactiveAndDestroyedCollidersAreNeverFound) {
    // The two boxes are stacked on the ray with "a" on top. Getting "b" therefore shows that "a"
    // was skipped while the query itself still worked.
    auto a = Box("a", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto b = Box("b", Vector3(0, -5, 0), Vector3(1, 1, 1));
    auto collider = a->GetComponent<engine::BoxCollider>();

    collider->SetEnabled(false);
    EXPECT_EQ(HitName(kDown), "b");
    collider->SetEnabled(true);
    EXPECT_EQ(HitName(kDown), "a");

    // Deactivating the object must have the same effect as disabling the collider, though the
    // collider's own enabled flag is left alone.
    a->SetActive(false);
    EXPECT_EQ(HitName(kDown), "b");
    a->SetActive(true);
    EXPECT_EQ(HitName(kDown), "a");

    // Destroyed: gone at once, also from overlaps, and for the rest of the frame.
    engine::EngineObject::Destroy(a);
    // No frame has been stepped yet and the test still holds a pointer to the object, but neither
    // may keep the collider findable.
    EXPECT_EQ(HitName(kDown), "b");
    for (const auto& c : Physics::OverlapSphere(Vector3(0, 0, 0), 10)) EXPECT_NE(c->gameObject(), nullptr);
    // Radius 10 reaches the places of both boxes, so a count of 1 means that only "b" is left.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 0), 10).size(), 1u);
    // Here only the component is destroyed. Its object lives on, without a collider to hit.
    engine::EngineObject::Destroy(b->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(HitName(kDown), "none");
    // Runs a frame after the destroys, to check that it does not bring either collider back.
    engine::FrameLoop::Instance().Step();
    EXPECT_EQ(HitName(kDown), "none");
}

TEST_F(PhysicsTest, LayerMasksAndTriggersSelectColliders) {
    auto near = Box("near", Vector3(0, 10, 0), Vector3(1, 1, 1));
    auto far = Box("far", Vector3(0, 0, 0), Vector3(1, 1, 1));
    near->SetLayer(8);
    EXPECT_EQ(HitName(kDown), "near");
    // Bit n of the mask stands for layer n. Clearing bit 8 hides "near", and the ray goes on to
    // the box below.
    EXPECT_EQ(HitName(kDown, 100, ~(1 << 8)), "far");
    EXPECT_EQ(HitName(kDown, 100, 1 << 8), "near");
    EXPECT_EQ(HitName(kDown, 100, 0), "none");

    // Layer changes are seen without any other change.
    near->SetLayer(engine::Physics::kIgnoreRaycastLayer);
    // The default mask leaves this layer out, while kAllLayers in the next check includes it.
    EXPECT_EQ(HitName(kDown), "far");
    EXPECT_EQ(HitName(kDown, 100, Physics::kAllLayers), "near");
    near->SetLayer(40);  // outside the 32 layers: no mask takes it
    // A plain 1 << 40 is undefined for a 32-bit int and on common processors wraps to 1 << 8, so
    // the layer's range has to be checked before any shift.
    EXPECT_EQ(HitName(kDown, 100, Physics::kAllLayers), "far");
    // Back to an ordinary layer, so that the results below depend on the trigger flag alone.
    near->SetLayer(0);

    near->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    EXPECT_EQ(HitName(kDown), "near");  // queries find triggers unless told otherwise
    // A mask of -1 has all bits set, so only the trigger argument can exclude "near" here.
    EXPECT_EQ(HitName(kDown, 100, -1, QueryTriggerInteraction::Ignore), "far");
    // Changes what UseGlobal means. An explicit Collide or Ignore still overrides it, and the
    // fixture's reset keeps the setting from leaking into other tests.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(HitName(kDown), "far");
    EXPECT_EQ(HitName(kDown, 100, -1, QueryTriggerInteraction::Collide), "near");
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 10, 0), 1).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 10, 0), 1, -1, QueryTriggerInteraction::Collide).size(), 1u);
}

TEST_F(PhysicsTest, OverlapsFindTouchingCollidersOnce) {
    // Along x, "a" covers -1 to 1, "b" 2 to 4 and "c" 9 to 11. The queries below are sized against
    // these gaps.
    auto a = Box("a", Vector3(0, 0, 0), Vector3(2, 2, 2));
    auto b = Sphere("b", Vector3(3, 0, 0), 1);
    auto c = Sphere("c", Vector3(10, 0, 0), 1);
    // Sorting makes the checks independent of the order in which colliders are found. Duplicates
    // are kept, so a collider reported twice fails the comparison.
    auto names = [](const std::vector<std::shared_ptr<engine::Collider>>& found) {
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f->gameObject()->GetName());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers x from 0.5 to 2.5 and so reaches into both shapes.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(1.5f, 0, 0), 1.0f)), (std::vector<std::string>{"a", "b"}));
    // The sphere lies wholly within the box and touches none of its faces, so colliders must count
    // as solid, not as shells.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 0, 0), 0.1f)), (std::vector<std::string>{"a"}));  // inside
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(6.5f, 0, 0), 1.0f)), (std::vector<std::string>{}));
    // The second argument holds half extents: 6 ± 4.9 covers 1.1 to 10.9 and just misses "a". With
    // 5.1 below, the box starts at 0.9 and takes it in.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(6, 0, 0), Vector3(4.9f, 1, 1))), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(6, 0, 0), Vector3(5.1f, 1, 1))), (std::vector<std::string>{"a", "b", "c"}));
    // A box turned 45 degrees about y reaches further along its diagonal.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(-2.9f, 0, 0), Vector3(1.5f, 1, 1.5f), engine::Quaternion::Euler(0, 45, 0))),
              (std::vector<std::string>{"a"}));
    // Unturned, the box ends at -2.9 + 1.5 = -1.4, short of the face of "a" at -1. Turned, its
    // corner reaches -2.9 + 1.5 × √2, about -0.78.
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(-2.9f, 0, 0), Vector3(1.5f, 1, 1.5f))), (std::vector<std::string>{}));
    c->SetLayer(5);
    EXPECT_EQ(names(Physics::OverlapBox(Vector3(6, 0, 0), Vector3(4.9f, 1, 1), engine::Quaternion::identity(), 1 << 5)),
              (std::vector<std::string>{"c"}));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(10, 0, 0), 0.5f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(20, 0, 0), 0.5f));
}

TEST_F(PhysicsTest, NonFiniteValuesNeverReachTheWorld) {
    engine::LogCapture log;
    auto a = Box("a", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto box = a->GetComponent<engine::BoxCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    box->SetSize(Vector3(nan, 1, 1));
    // A refused setter keeps the previous value and logs one line, hence the two entries counted
    // below.
    EXPECT_EQ(box->size(), Vector3(1, 1, 1));
    box->SetCenter(Vector3(0, inf, 0));
    EXPECT_EQ(box->center(), Vector3(0, 0, 0));
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(HitName(kDown), "a");

    // A non-finite placement takes the collider out of the world (one line) until it is finite again.
    log.Clear();
    a->transform()->SetPosition(Vector3(nan, 0, 0));
    EXPECT_EQ(HitName(kDown), "none");
    // This change makes the world look at the placement again while the position is still NaN. The
    // collider must stay out, and the count below shows that no second line is logged.
    a->transform()->SetLocalScale(Vector3(2, 2, 2));
    EXPECT_EQ(HitName(kDown), "none");
    EXPECT_EQ(log.Entries().size(), 1u);
    a->transform()->SetPosition(Vector3(0, 0, 0));
    EXPECT_EQ(HitName(kDown), "a");
    // A scale that overflows the size to infinity is refused the same way.
    a->transform()->SetLocalScale(Vector3(3e38f, 3e38f, 3e38f));
    // 3e38 is itself a finite float, the limit being about 3.4e38, so checking the scale alone is
    // not enough to refuse this placement.
    EXPECT_EQ(HitName(kDown), "none");
    a->transform()->SetLocalScale(Vector3(1, 1, 1));
    EXPECT_EQ(HitName(kDown), "a");

    // Queries with non-finite values are refused, each with one line.
    log.Clear();
    EXPECT_EQ(HitName(Ray(Vector3(nan, 50, 0), Vector3(0, -1, 0))), "none");
    EXPECT_EQ(HitName(Ray(Vector3(0, 50, 0), Vector3(0, -inf, 0))), "none");
    EXPECT_EQ(HitName(kDown, nan), "none");
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 0), nan).empty());
    EXPECT_TRUE(Physics::OverlapBox(Vector3(0, inf, 0), Vector3(1, 1, 1)).empty());
    // Five refused queries, five lines: a NaN origin, an infinite direction, a NaN distance, a NaN
    // radius and an infinite centre.
    EXPECT_EQ(log.Entries().size(), 5u);
    // A zero direction is no ray; an infinite distance is a long one.
    EXPECT_EQ(HitName(Ray(Vector3(0, 50, 0), Vector3(0, 0, 0))), "none");
    // Infinity is accepted as a distance, though NaN is not, so a plain finite check on the
    // distance would be wrong.
    EXPECT_EQ(HitName(kDown, inf), "a");

    // Bad meshes are refused when made.
    EXPECT_FALSE(engine::CollisionMesh::Create({Vector3(nan, 0, 0), Vector3(), Vector3()}, {0, 1, 2}));
    // With three vertices the valid indices are 0 to 2. Index 3 is one past the end, -1 is before
    // the start, and two indices make no whole triangle.
    EXPECT_FALSE(engine::CollisionMesh::Create({Vector3(), Vector3(), Vector3()}, {0, 1, 3}));
    EXPECT_FALSE(engine::CollisionMesh::Create({Vector3(), Vector3(), Vector3()}, {0, 1, -1}));
    EXPECT_FALSE(engine::CollisionMesh::Create({Vector3(), Vector3(), Vector3()}, {0, 1}));
}

TEST_F(PhysicsTest, MeshAndTerrainWithoutDataCollideWithNothing) {
    auto m = engine::GameObject::Create("m");
    auto mc = m->AddComponent<engine::MeshCollider>();
    auto empty = engine::CollisionMesh::Create({}, {});
    mc->SetSharedMesh(empty);
    auto t = engine::Terrain::CreateTerrainGameObject(nullptr);
    EXPECT_EQ(HitName(kDown), "none");
    // Both colliders belong to the world even though neither has a shape to hit, so the count
    // covers more than what queries can find.
    EXPECT_EQ(m->scene()->physicsWorldIfMade()->colliderCount(), 2);
    // Data given later must make the registered collider hittable. Three samples span 2 units, so
    // the move by -1 puts the middle sample under the ray.
    t->GetComponent<engine::TerrainCollider>()->SetTerrainData(MakeHeights(3, [](int, int) { return 1.0f; }));
    t->transform()->SetPosition(Vector3(-1, 0, -1));
    EXPECT_EQ(HitName(kDown), "Terrain");
}

TEST_F(PhysicsTest, EachSceneHasItsWorldAndUnloadingEmptiesIt) {
    auto a = Box("a", Vector3(0, 0, 0), Vector3(1, 1, 1));
    auto scene = a->scene();
    auto world = scene->physicsWorldIfMade();
    // The world exists as soon as the scene has a collider; no query has been made yet.
    ASSERT_TRUE(world);
    EXPECT_EQ(world->colliderCount(), 1);

    // Kept across loads: it moves to the persistent scene's world and is still found.
    auto kept = Box("kept", Vector3(0, -5, 0), Vector3(1, 1, 1));
    engine::GameObject::DontDestroyOnLoad(kept);
    EXPECT_EQ(HitName(kDown), "a");
    // Moving "kept" took its collider out of the scene's world, so only "a" is counted there.
    EXPECT_EQ(world->colliderCount(), 1);
    auto persistent = engine::SceneManager::Instance().PersistentScene();
    ASSERT_TRUE(persistent->physicsWorldIfMade());
    EXPECT_EQ(persistent->physicsWorldIfMade()->colliderCount(), 1);

    // The scene's objects go with it, and their colliders with them.
    engine::SceneManager::Instance().SetSceneSource([](const std::string&) {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"({"roots": []})"));
    });
    ASSERT_TRUE(engine::SceneManager::Instance().LoadScene("next"));
    // The test still holds a pointer to "a", but that does not keep its collider in the unloaded
    // scene's world.
    EXPECT_EQ(world->colliderCount(), 0);
    // "kept" lies below "a" on the same ray, so it becomes the nearest hit once "a" has gone.
    EXPECT_EQ(HitName(kDown), "kept");
}

}  // namespace
}  // namespace physicstest
