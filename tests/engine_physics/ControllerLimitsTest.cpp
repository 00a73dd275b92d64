// The character controller keeps its limits: it climbs a step no higher than its step offset and
// a slope no steeper than its slope limit, whatever its speed, and neither anything higher nor
// anything steeper.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/CollisionMesh.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
const float kSpeeds[] = {0.05f, 0.1f, 0.2f, 0.3f};  // units a move

// A controller of radius 0.5, height 2, step offset 0.3 and slope limit 45 degrees (the
// defaults), its foot at `at`, settled on the ground.
std::shared_ptr<CharacterController> Walker(const Vector3& at) {
    auto go = engine::GameObject::Create("walker");
    go->transform()->SetPosition(at);
    auto cc = go->AddComponent<CharacterController>();
    cc->SetCenter(Vector3(0, 1, 0));
    cc->Move(Vector3(0, -0.1f, 0));
    return cc;
}

// Walks along +x for `distance`, `speed` a move; the final foot position.
Vector3 Walk(const std::shared_ptr<CharacterController>& cc, float speed, float distance) {
    const int moves = static_cast<int>(std::ceil(distance / speed));
    for (int i = 0; i < moves; ++i) cc->Move(Vector3(speed, 0, 0));
    return cc->transform()->position();
}

TEST_F(PhysicsTest, ControllerClimbsStepsUpToItsStepOffsetOnly) {
    const struct {
        float height;
        bool climbed;
    } cases[] = {{0.2f, true}, {0.29f, true}, {0.31f, false}, {0.35f, false}, {0.5f, false}, {0.6f, false}};
    for (const auto& c : cases) {
        for (float speed : kSpeeds) {
            SCOPED_TRACE("step " + std::to_string(c.height) + " at " + std::to_string(speed));
            platform::StateRegistry::ResetAll();
            Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
            // Its face is the plane x = 3; it is 4 deep.
            Box("step", Vector3(5, c.height * 0.5f, 0), Vector3(4, c.height, 10));
            auto cc = Walker(Vector3(0, 0, 0));
            ASSERT_TRUE(cc->isGrounded());
            const Vector3 p = Walk(cc, speed, 5.0f);
            EXPECT_NEAR(p.z, 0.0f, 1e-3f);
            if (c.climbed) {
                EXPECT_GT(p.x, 4.5f);
                EXPECT_NEAR(p.y, c.height + cc->skinWidth(), 0.03f);
                EXPECT_TRUE(cc->isGrounded());
            } else {
                EXPECT_LT(p.x, 3.0f - 0.5f + 0.01f);
                EXPECT_NEAR(p.y, cc->skinWidth(), 0.03f);
            }
        }
    }
}

// Ramps of a rotated box and of a two-triangle mesh, rising along +x from x = 3 to a height of 2,
// with a platform at that height beyond them.
TEST_F(PhysicsTest, ControllerClimbsSlopesUpToItsSlopeLimitOnly) {
    const struct {
        float degrees;
        bool climbed;
    } cases[] = {{30.0f, true}, {44.0f, true}, {46.0f, false}, {50.0f, false}, {60.0f, false}, {70.0f, false}};
    const float top = 2.0f;
    for (bool mesh : {false, true}) {
        for (const auto& c : cases) {
            for (float speed : kSpeeds) {
                SCOPED_TRACE(std::string(mesh ? "mesh" : "box") + " ramp of " + std::to_string(c.degrees) + " at " +
                             std::to_string(speed));
                platform::StateRegistry::ResetAll();
                Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
                const float a = c.degrees * kPi / 180.0f;
                const float run = top / std::tan(a);
                const float end = 3.0f + run;
                if (mesh) {
                    auto go = engine::GameObject::Create("ramp");
                    go->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::CollisionMesh::Create(
                        {Vector3(3, 0, -5), Vector3(3, 0, 5), Vector3(end, top, 5), Vector3(end, top, -5)}, {0, 1, 2, 0, 2, 3}));
                } else {
                    // A box 1 thick whose top face is the ramp: its centre half a unit below the
                    // middle of the slope, turned about z.
                    const float length = top / std::sin(a);
                    const Vector3 middle(3.0f + run * 0.5f, top * 0.5f, 0);
                    const Vector3 normal(-std::sin(a), std::cos(a), 0);
                    auto go = Box("ramp", middle - normal * 0.5f, Vector3(length, 1, 10));
                    go->transform()->SetEulerAngles(Vector3(0, 0, c.degrees));
                }
                Box("platform", Vector3(end + 5, top * 0.5f, 0), Vector3(10, top, 10));
                auto cc = Walker(Vector3(0, 0, 0));
                ASSERT_TRUE(cc->isGrounded());
                const Vector3 p = Walk(cc, speed, end + 2.0f);
                if (c.climbed) {
                    EXPECT_GT(p.x, end + 1.0f);
                    EXPECT_NEAR(p.y, top + cc->skinWidth(), 0.03f);
                } else {
                    // At the foot of the ramp, at most a step offset up it.
                    EXPECT_LT(p.x, 3.5f);
                    EXPECT_LT(p.y, cc->stepOffset());
                }
            }
        }
    }
}

// The limits hold whatever moved the controller last: a nudge by hand before each move, a parent
// that moves a little every move, or a slow fall that meets the obstacle before the ground.
TEST_F(PhysicsTest, ControllerKeepsItsLimitsWhateverMovedItLast) {
    enum class Way { Nudged, OnAMovingParent, FallingSlowly };
    const struct {
        const char* what;
        float step;     // a step this high at x = 3, or (when 0) a ramp of `degrees` there
        float degrees;
        bool climbed;
    } obstacles[] = {
        {"a step of 0.29", 0.29f, 0, true},   {"a step of 0.35", 0.35f, 0, false},
        {"a step of 0.6", 0.6f, 0, false},    {"a ramp of 30 degrees", 0, 30.0f, true},
        {"a ramp of 60 degrees", 0, 60.0f, false},
    };
    const std::pair<Way, const char*> ways[] = {
        {Way::Nudged, "nudged"}, {Way::OnAMovingParent, "on a moving parent"}, {Way::FallingSlowly, "falling slowly"}};
    const float top = 2.0f;
    for (const auto& [way, wayName] : ways) {
        for (const auto& o : obstacles) {
            for (float speed : {0.05f, 0.2f}) {
                SCOPED_TRACE(std::string(wayName) + ", " + o.what + " at " + std::to_string(speed));
                platform::StateRegistry::ResetAll();
                Box("floor", Vector3(0, -0.5f, 0), Vector3(100, 1, 100));
                float end = 3.0f;  // a walk to 2 beyond it ends on the step
                if (o.step > 0.0f) {
                    Box("step", Vector3(5, o.step * 0.5f, 0), Vector3(4, o.step, 10));
                } else {
                    const float a = o.degrees * kPi / 180.0f;
                    end = 3.0f + top / std::tan(a);
                    auto go = engine::GameObject::Create("ramp");
                    go->AddComponent<engine::MeshCollider>()->SetSharedMesh(engine::CollisionMesh::Create(
                        {Vector3(3, 0, -5), Vector3(3, 0, 5), Vector3(end, top, 5), Vector3(end, top, -5)}, {0, 1, 2, 0, 2, 3}));
                    Box("platform", Vector3(end + 5, top * 0.5f, 0), Vector3(10, top, 10));
                }
                auto ride = engine::GameObject::Create("ride");
                auto cc = Walker(Vector3(0, 0, 0));
                if (way == Way::FallingSlowly) cc->Move(Vector3(0, 0.05f, 0));  // off the ground, no longer grounded
                if (way == Way::OnAMovingParent) cc->transform()->SetParent(ride->transform(), true);
                const int moves = static_cast<int>(std::ceil((end + 2.0f) / speed));
                for (int i = 0; i < moves; ++i) {
                    auto t = cc->transform();
                    if (way == Way::Nudged) t->SetPosition(t->position() + Vector3(0, 0, i % 2 == 0 ? 1e-4f : -1e-4f));
                    if (way == Way::OnAMovingParent) ride->transform()->SetPosition(ride->transform()->position() + Vector3(0, 0, 0.001f));
                    cc->Move(Vector3(speed, way == Way::FallingSlowly ? -0.0002f : 0.0f, 0));
                }
                const Vector3 p = cc->transform()->position();
                const float height = o.step > 0.0f ? o.step : top;
                if (o.climbed) {
                    EXPECT_GT(p.x, (o.step > 0.0f ? 4.5f : end + 1.0f));
                    EXPECT_NEAR(p.y, height + cc->skinWidth(), 0.06f);
                } else {
                    EXPECT_LT(p.x, 3.5f);
                    EXPECT_LT(p.y, cc->stepOffset());
                }
            }
        }
    }
}

// Game code that sets the position itself may leave the capsule against a step's face or a little
// into it: pushed towards it by a small amount every move while it walks into the face, or placed
// there once. From there the step is climbed only when it is no higher than the step offset.
TEST_F(PhysicsTest, ControllerPushedOrPlacedIntoAStepsFaceKeepsItsStepOffset) {
    enum class Way { Walked, Pushed, Placed, PlacedAndPushed };
    const struct {
        Way way;
        float amount;  // pushed this far each move, or placed this far inside the face
        const char* what;
    } ways[] = {
        {Way::Walked, 0.0f, "walked"},
        {Way::Pushed, 1e-3f, "pushed by 0.001 a move"},
        {Way::Pushed, 1e-2f, "pushed by 0.01 a move"},
        {Way::Placed, 0.05f, "placed 0.05 inside the face"},
        {Way::Placed, 0.02f, "placed 0.02 inside the face"},
        {Way::PlacedAndPushed, 0.05f, "placed 0.05 inside the face and pushed by 0.001 a move"},
    };
    const float heights[] = {0.2f, 0.29f, 0.31f, 0.35f, 0.4f, 0.5f, 0.6f};
    const float speeds[] = {0.01f, 0.05f, 0.1f, 0.2f, 0.3f};
    // The pushes stop once the capsule is this far into the face (the plane x = 3).
    const float deepest = 0.05f;
    int failed = 0;
    for (const auto& w : ways) {
        for (float height : heights) {
            for (float speed : speeds) {
                SCOPED_TRACE(std::string(w.what) + ", a step of " + std::to_string(height) + " at " + std::to_string(speed));
                platform::StateRegistry::ResetAll();
                Box("floor", Vector3(0, -0.5f, 0), Vector3(300, 1, 300));
                Box("step", Vector3(53, height * 0.5f, 0), Vector3(100, height, 10));
                auto cc = Walker(Vector3(0, 0, 0));
                ASSERT_TRUE(cc->isGrounded());
                auto t = cc->transform();
                const float r = cc->radius();
                if (w.way == Way::Placed || w.way == Way::PlacedAndPushed) {
                    t->SetPosition(Vector3(3.0f - r + w.amount, t->position().y, 0));
                }
                const float push = w.way == Way::Pushed ? w.amount : w.way == Way::PlacedAndPushed ? 1e-3f : 0.0f;
                // Long enough for the slowest push to reach the deepest point and the walk to go on.
                const int moves = static_cast<int>(std::ceil(5.0f / speed)) + 200;
                for (int i = 0; i < moves; ++i) {
                    const Vector3 p = t->position();
                    if (push > 0.0f && p.x + r < 3.0f + deepest) t->SetPosition(p + Vector3(push, 0, 0));
                    cc->Move(Vector3(speed, 0, 0));
                }
                const Vector3 p = t->position();
                const bool climbed = p.x > 4.5f && std::fabs(p.y - (height + cc->skinWidth())) < 0.03f && cc->isGrounded();
                const bool stayed = p.x < 3.0f - r + deepest + 0.01f && p.y < cc->stepOffset();
                if (height <= cc->stepOffset() ? !climbed : !stayed) {
                    ++failed;
                    ADD_FAILURE() << "ended at (" << p.x << ", " << p.y << ", " << p.z << ")";
                }
            }
        }
    }
    EXPECT_EQ(failed, 0) << "of " << std::size(ways) * std::size(heights) * std::size(speeds) << " cases";
}

}  // namespace
}  // namespace physicstest
