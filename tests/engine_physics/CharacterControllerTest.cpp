// The character controller: walls stop it, it slides along them, it walks over a terrain grounded.
#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/terrain/Terrain.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::Vector3;

// A controller of radius 0.5 and height 2 whose object stands at `at` (the capsule's foot there).
std::shared_ptr<CharacterController> Walker(const Vector3& at) {
    auto go = engine::GameObject::Create("walker");
    go->transform()->SetPosition(at);
    auto cc = go->AddComponent<CharacterController>();
    cc->SetCenter(Vector3(0, 1, 0));
    return cc;
}

Vector3 Pos(const std::shared_ptr<CharacterController>& cc) { return cc->transform()->position(); }

std::shared_ptr<engine::GameObject> Floor() {
    return PhysicsTest::Box("floor", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
}

TEST_F(PhysicsTest, ControllerIsStoppedByAWallAndSlidesAlongIt) {
    Floor();
    // A wall whose face is the plane x = 5.
    Box("wall", Vector3(5.5f, 5, 0), Vector3(1, 10, 100));
    auto cc = Walker(Vector3(0, 0, 0));

    // Straight at it: it stops a skin width short of the face (capsule radius 0.5).
    for (int i = 0; i < 100; ++i) cc->Move(Vector3(0.1f, 0, 0));
    EXPECT_NEAR(Pos(cc).x, 5.0f - 0.5f - cc->skinWidth(), 0.02f);
    EXPECT_NEAR(Pos(cc).z, 0.0f, 1e-3f);
    EXPECT_TRUE(cc->collisionFlags() & engine::CollisionSides);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos(cc).y, cc->skinWidth(), 0.02f);

    // Diagonally into it: the part along the wall goes on, the part into it is lost.
    const float x = Pos(cc).x;
    for (int i = 0; i < 50; ++i) cc->Move(Vector3(0.1f, 0, 0.1f));
    EXPECT_NEAR(Pos(cc).x, x, 0.04f);
    EXPECT_LT(Pos(cc).x, 4.5f - 0.02f);  // never touching the face
    EXPECT_NEAR(Pos(cc).z, 5.0f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());

    // Away from it: free again, no side contact.
    const float along = Pos(cc).x;
    EXPECT_EQ(cc->Move(Vector3(-1, 0, 0)) & engine::CollisionSides, 0);
    EXPECT_NEAR(Pos(cc).x, along - 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, ControllerClimbsStepsButNotWallsAndFallsOffEdges) {
    Floor();
    Box("step", Vector3(3.5f, 0.1f, 0), Vector3(1, 0.2f, 10));   // 0.2 high: under the step offset
    Box("ledge", Vector3(3.5f, 0.5f, 10), Vector3(1, 1, 10));     // 1.0 high: a wall
    auto low = Walker(Vector3(0, 0, 0));
    auto high = Walker(Vector3(0, 0, 10));
    for (int i = 0; i < 40; ++i) {
        low->Move(Vector3(0.1f, 0, 0));
        high->Move(Vector3(0.1f, 0, 0));
    }
    EXPECT_GT(Pos(low).x, 3.5f);
    EXPECT_NEAR(Pos(low).y, 0.2f + low->skinWidth(), 0.03f);
    EXPECT_TRUE(low->isGrounded());
    EXPECT_LT(Pos(high).x, 3.0f - 0.5f);
    EXPECT_NEAR(Pos(high).y, high->skinWidth(), 0.03f);

    // Walking off the top of a tall block: no ground within reach, not grounded, and it keeps its
    // height (but for rolling over the edge).
    Box("block", Vector3(50, 2.5f, 50), Vector3(4, 5, 4));
    auto top = Walker(Vector3(50, 5, 50));
    top->Move(Vector3(0, -0.1f, 0));
    EXPECT_TRUE(top->isGrounded());
    for (int i = 0; i < 30; ++i) top->Move(Vector3(0.2f, 0, 0));
    EXPECT_FALSE(top->isGrounded());
    EXPECT_GT(Pos(top).y, 4.5f);
    // Falling: it lands on the floor.
    for (int i = 0; i < 100; ++i) top->Move(Vector3(0, -0.2f, 0));
    EXPECT_TRUE(top->isGrounded());
    EXPECT_NEAR(Pos(top).y, top->skinWidth(), 0.03f);
}

TEST_F(PhysicsTest, ControllerWalksOverATerrainGrounded) {
    // Hills: a slope of 0.2 along x with a bump, under 45 degrees everywhere.
    auto data = MakeHeights(65, [](int x, int z) {
        return 10.0f + 0.2f * static_cast<float>(x) + 0.5f * std::sin(static_cast<float>(z) * 0.3f);
    });
    ASSERT_TRUE(data);
    auto terrain = engine::Terrain::CreateTerrainGameObject(data);
    terrain->transform()->SetPosition(Vector3(100, 0, 100));
    auto cc = Walker(Vector3(105, data->GetHeight(5, 5), 105));
    cc->Move(Vector3(0, -0.1f, 0));
    ASSERT_TRUE(cc->isGrounded());
    int grounded = 0;
    const int steps = 400;
    for (int i = 0; i < steps; ++i) {
        cc->Move(Vector3(0.1f, 0, 0.05f));
        grounded += cc->isGrounded() ? 1 : 0;
    }
    EXPECT_EQ(grounded, steps);
    const Vector3 p = Pos(cc);
    EXPECT_NEAR(p.x, 145.0f, 0.1f);
    EXPECT_NEAR(p.z, 125.0f, 0.1f);
    // On the ground, a skin width above it (the capsule's foot meets the slope off-centre,
    // so allow for the slope under its radius).
    const float ground = 10.0f + 0.2f * (p.x - 100.0f) + 0.5f * std::sin((p.z - 100.0f) * 0.3f);
    EXPECT_NEAR(p.y, ground + cc->skinWidth(), 0.15f);

    // And back down the slope, still grounded.
    grounded = 0;
    for (int i = 0; i < 200; ++i) {
        cc->Move(Vector3(-0.1f, 0, 0));
        grounded += cc->isGrounded() ? 1 : 0;
    }
    EXPECT_EQ(grounded, 200);
}

// Dropped onto a mesh, the capsule's foot rests on a face, an edge or a corner as geometry says:
// its bottom sphere (radius 0.5, centre 0.5 above the object) a skin above the contact.
TEST_F(PhysicsTest, ControllerLandsOnFacesEdgesAndCornersOfMeshes) {
    struct Case {
        const char* name;
        std::vector<Vector3> vertices;
        float x;       // where it drops
        float restY;   // the object's height at rest, less the skin
    };
    const float valley = -1.0f + 0.5f * std::sqrt(2.0f) - 0.5f;  // both 45-degree faces of a valley
    const float offEdge = 1.0f + std::sqrt(0.25f - 0.09f) - 0.5f;  // 0.3 beyond an edge or a corner
    const Case cases[] = {
        {"face", {Vector3(-5, 0, -5), Vector3(-5, 0, 5), Vector3(5, 0, 0)}, 0.0f, 0.0f},
        {"valley", {Vector3(-2, 1, -5), Vector3(-2, 1, 5), Vector3(0, -1, 0), Vector3(2, 1, -5), Vector3(2, 1, 5)}, 0.0f, valley},
        {"peak", {Vector3(-2, -1, -5), Vector3(-2, -1, 5), Vector3(0, 1, 0), Vector3(2, -1, -5), Vector3(2, -1, 5)}, 0.0f, 1.0f},
        {"edge", {Vector3(0, 1, -2), Vector3(0, 1, 2), Vector3(-2, 1, 0)}, 0.3f, offEdge},
        {"corner", {Vector3(0, 1, 0), Vector3(-2, 1, 1), Vector3(-2, 1, -1)}, 0.3f, offEdge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StateRegistry::ResetAll();
        std::vector<std::int32_t> indices{0, 1, 2};
        if (c.vertices.size() == 5) indices = {0, 1, 2, 3, 2, 4};
        auto go = engine::GameObject::Create("mesh");
        go->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::CollisionMesh::Create(c.vertices, indices));
        auto cc = Walker(Vector3(c.x, 3, 0));
        cc->Move(Vector3(0, -5, 0));
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_NEAR(Pos(cc).y, c.restY + cc->skinWidth(), 2e-3f);
    }
}

TEST_F(PhysicsTest, ControllersMeetEachOtherButNotTriggers) {
    Floor();
    auto trigger = Box("trigger", Vector3(3, 1, 0), Vector3(1, 2, 4));
    trigger->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto a = Walker(Vector3(0, 0, 0));
    auto b = Walker(Vector3(6, 0, 0));
    for (int i = 0; i < 60; ++i) a->Move(Vector3(0.1f, 0, 0));
    // Through the trigger, stopped by the other controller.
    EXPECT_NEAR(Pos(a).x, 6.0f - 1.0f - a->skinWidth(), 0.03f);
    // A disabled controller neither moves nor blocks.
    b->SetEnabled(false);
    EXPECT_EQ(b->Move(Vector3(1, 0, 0)), engine::CollisionNone);
    EXPECT_NEAR(Pos(b).x, 6.0f, 1e-4f);
    for (int i = 0; i < 20; ++i) a->Move(Vector3(0.1f, 0, 0));
    EXPECT_GT(Pos(a).x, 6.5f);
}

TEST_F(PhysicsTest, ControllerRefusesNonFiniteMoves) {
    Floor();
    auto cc = Walker(Vector3(0, 0, 0));
    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cc->Move(Vector3(nan, 0, 0)), engine::CollisionNone);
    EXPECT_EQ(cc->Move(Vector3(0, std::numeric_limits<float>::infinity(), 0)), engine::CollisionNone);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(Pos(cc), Vector3(0, 0, 0));
    cc->SetRadius(nan);
    EXPECT_EQ(cc->radius(), 0.5f);
    // Shorter than the minimum move distance: nothing happens.
    EXPECT_EQ(cc->Move(Vector3(0.0001f, 0, 0)), engine::CollisionNone);
    EXPECT_EQ(Pos(cc), Vector3(0, 0, 0));
}

// The hit callback may destroy what was hit, the controller, or its own object; nothing freed is
// touched, and queries never find what was destroyed.
TEST_F(PhysicsTest, DestroyDuringTheHitCallback) {
    struct Case {
        const char* name;
        bool destroyWall;
        bool destroyController;
        bool destroyOwnObject;
    };
    const Case cases[] = {{"wall", true, false, false}, {"controller", false, true, false}, {"own object", false, false, true},
                          {"all", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::StateRegistry::ResetAll();
        auto floor = Floor();
        auto wall = Box("wall", Vector3(1.5f, 5, 0), Vector3(1, 10, 10));
        auto cc = Walker(Vector3(0, 0, 0));
        std::weak_ptr<engine::GameObject> wallRef = wall;
        std::weak_ptr<CharacterController> ccRef = cc;
        std::weak_ptr<engine::GameObject> ownRef = cc->gameObject();
        wall.reset();
        int calls = 0;
        cc->SetHitCallback([&](const engine::ControllerColliderHit& hit) {
            ++calls;
            EXPECT_TRUE(hit.collider->IsAlive());
            if (c.destroyWall && hit.collider->gameObject() == wallRef.lock()) engine::EngineObject::Destroy(wallRef.lock());
            if (c.destroyController) engine::EngineObject::Destroy(ccRef.lock());
            if (c.destroyOwnObject) engine::EngineObject::Destroy(ownRef.lock());
        });
        cc->Move(Vector3(2, 0, 0));
        EXPECT_GE(calls, 1);
        if (c.destroyController || c.destroyOwnObject) {
            EXPECT_EQ(calls, 1);  // none after it is gone
        }
        engine::RaycastHit hit;
        const bool wallThere = engine::Physics::Raycast(engine::Ray(Vector3(1.5f, 50, 0), Vector3(0, -1, 0)), hit);
        ASSERT_TRUE(wallThere);
        EXPECT_EQ(hit.collider->gameObject()->GetName(), c.destroyWall ? "floor" : "wall");
        const bool ccThere = engine::Physics::Raycast(engine::Ray(Vector3(0.3f, 50, 0), Vector3(0, -1, 0)), hit);
        ASSERT_TRUE(ccThere);
        EXPECT_EQ(hit.collider->gameObject()->GetName(),
                  (c.destroyController || c.destroyOwnObject) ? "floor" : "walker");
        cc.reset();
        engine::FrameLoop::Instance().Step();
        EXPECT_TRUE(ccRef.expired() || !ccRef.lock()->IsAlive() || !(c.destroyController || c.destroyOwnObject));
    }
}

}  // namespace
}  // namespace physicstest
