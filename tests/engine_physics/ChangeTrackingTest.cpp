// The world re-places a collider only when its own world placement may have changed: by its
// transform, one above it, a new parent or a new scene. Changes of other objects re-place none.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/EngineObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// The name of what a ray straight down at (x, z) meets first; "none" for nothing.
std::string Below(float x, float z = 0.0f) {
    RaycastHit hit;
    if (!Physics::Raycast(Ray(Vector3(x, 50, z), Vector3(0, -1, 0)), hit, 100)) return "none";
    return hit.collider->gameObject()->GetName();
}

TEST_F(PhysicsTest, OnlyCollidersWhoseTransformChangedArePlacedAgain) {
    // 50 boxes in a row (x = 0, 2, ..., 98), a parent with three boxes below it at z = 10, and
    // objects without colliders.
    std::vector<std::shared_ptr<GameObject>> row;
    for (int i = 0; i < 50; ++i) row.push_back(Box("row" + std::to_string(i), Vector3(2.0f * i, 0, 0), Vector3(1, 1, 1)));
    auto parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(0, 0, 10));
    std::vector<std::shared_ptr<GameObject>> kids;
    for (int i = 0; i < 3; ++i) {
        auto k = Box("kid" + std::to_string(i), Vector3(4.0f * i, 0, 10), Vector3(1, 1, 1));
        k->transform()->SetParent(parent->transform());
        kids.push_back(k);
    }
    auto loose = GameObject::Create("loose");
    auto spare = GameObject::Create("spare");
    auto world = row.front()->scene()->physicsWorld();
    ASSERT_EQ(Below(0), "row0");
    ASSERT_EQ(Below(4, 10), "kid1");

    // Changes of objects without colliders: none is placed again, and the queries still see all.
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change unrelated[] = {
        {"under a collider's object", [&] { loose->transform()->SetParent(row[3]->transform()); }},
        {"under the parent, keeping its local values", [&] { loose->transform()->SetParent(parent->transform(), false); }},
        {"back to the top", [&] { loose->transform()->SetParent(nullptr); }},
        {"created", [&] { GameObject::Create("new"); }},
        {"created under a collider's object",
         [&] { GameObject::Create("new child")->transform()->SetParent(row[7]->transform()); }},
        {"copied", [&] { GameObject::Instantiate(loose); }},
        {"destroyed", [&] { engine::EngineObject::Destroy(GameObject::Create("short-lived")); }},
        {"deactivated", [&] { loose->SetActive(false); }},
        {"activated", [&] { loose->SetActive(true); }},
        {"scaled", [&] { loose->transform()->SetLocalScale(Vector3(3, 3, 3)); }},
        {"moved", [&] { loose->transform()->SetPosition(Vector3(7, 7, 7)); }},
        {"kept across loads", [&] { GameObject::DontDestroyOnLoad(spare); }},
    };
    for (const Change& c : unrelated) {
        SCOPED_TRACE(c.name);
        const auto before = world->placements();
        c.apply();
        EXPECT_EQ(Below(6), "row3");
        EXPECT_EQ(world->placements(), before);
    }

    // Changes above colliders: exactly those below are placed again, where they now are.
    const struct {
        const char* name;
        std::function<void()> apply;
        std::uint64_t placed;
    } related[] = {
        {"the parent moved", [&] { parent->transform()->SetPosition(Vector3(0, 0, 20)); }, 3},
        {"the parent scaled", [&] { parent->transform()->SetLocalScale(Vector3(2, 1, 1)); }, 3},
        {"a kid under a row box", [&] { kids[2]->transform()->SetParent(row[10]->transform()); }, 1},
        {"a row box moved", [&] { row[10]->transform()->SetPosition(Vector3(20, 0, 30)); }, 2},
        {"the parent deactivated", [&] { parent->SetActive(false); }, 0},
        {"the parent reactivated", [&] { parent->SetActive(true); }, 2},
        {"a kid destroyed", [&] { engine::EngineObject::Destroy(kids[0]); }, 0},
    };
    for (const auto& c : related) {
        SCOPED_TRACE(c.name);
        const auto before = world->placements();
        c.apply();
        EXPECT_EQ(Below(6), "row3");
        EXPECT_EQ(world->placements() - before, c.placed);
    }
    // Where each now is: the parent at z = 20 scaled 2 along x, kid1 at local x 4 (world 8);
    // kid2 kept its place (16, 0, 20) under row10, then went with it by (0, 0, 30).
    EXPECT_EQ(Below(8, 20), "kid1");
    EXPECT_EQ(Below(0, 20), "none");
    EXPECT_EQ(Below(20, 30), "row10");
    EXPECT_EQ(Below(20, 0), "none");
    EXPECT_EQ(Below(16, 50), "kid2");
    EXPECT_EQ(Below(16, 20), "none");
}

// A collider is found where it now is after each kind of change above it, however many changes
// came between two queries.
TEST_F(PhysicsTest, CollidersAreFoundWhereTheyNowAreAfterChangesAboveThem) {
    auto top = GameObject::Create("top");
    auto mid = GameObject::Create("mid");
    mid->transform()->SetParent(top->transform());
    auto box = Box("box", Vector3(0, 0, 0), Vector3(1, 1, 1));
    box->transform()->SetParent(mid->transform());
    auto other = GameObject::Create("other");
    other->transform()->SetPosition(Vector3(40, 0, 0));
    ASSERT_EQ(Below(0), "box");

    // Re-parented (keeping its local values) under a parent that never held a collider, which
    // then moves: the box goes with it.
    mid->transform()->SetParent(other->transform(), false);
    EXPECT_EQ(Below(40), "box");
    other->transform()->SetPosition(Vector3(50, 0, 0));
    EXPECT_EQ(Below(50), "box");
    EXPECT_EQ(Below(40), "none");
    // The old parent's moves no longer move it.
    top->transform()->SetPosition(Vector3(-30, 0, 0));
    EXPECT_EQ(Below(50), "box");

    // Scaled from above: a box of 1 under a scale of 6 reaches 3 from its centre.
    other->transform()->SetLocalScale(Vector3(6, 1, 1));
    EXPECT_EQ(Below(52.5f), "box");

    // Deactivated, moved while inactive, reactivated: found at the new place only.
    mid->SetActive(false);
    EXPECT_EQ(Below(50), "none");
    other->transform()->SetPosition(Vector3(60, 0, 0));
    mid->SetActive(true);
    EXPECT_EQ(Below(60), "box");
    EXPECT_EQ(Below(50), "none");

    // Into the persistent scene below a kept object, after having been placed: it is in that
    // scene's world from then on, and follows its new parent there.
    auto kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    mid->transform()->SetParent(kept->transform(), false);
    kept->transform()->SetPosition(Vector3(70, 0, 0));
    EXPECT_EQ(Below(70), "box");
    auto persistent = engine::SceneManager::Instance().PersistentScene();
    ASSERT_TRUE(persistent->physicsWorldIfMade());
    EXPECT_EQ(persistent->physicsWorldIfMade()->colliderCount(), 1);
    EXPECT_EQ(top->scene()->physicsWorldIfMade()->colliderCount(), 0);

    // A placed top-level collider kept across loads moves worlds as well.
    auto loner = Box("loner", Vector3(80, 0, 0), Vector3(1, 1, 1));
    EXPECT_EQ(Below(80), "loner");
    GameObject::DontDestroyOnLoad(loner);
    EXPECT_EQ(Below(80), "loner");
    EXPECT_EQ(persistent->physicsWorldIfMade()->colliderCount(), 2);
    loner->transform()->SetPosition(Vector3(90, 0, 0));
    EXPECT_EQ(Below(90), "loner");
}

}  // namespace
}  // namespace physicstest
