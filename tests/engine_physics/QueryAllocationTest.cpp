// Queries over the loaded scenes allocate nothing once their worlds are up to date: a raycast
// every frame (touch picking, the context target) costs no memory traffic.
#include <memory>
#include <vector>

#include "platform/engine/SceneManager.h"
#include "platform/engine/physics/Physics.h"
#include "tests/core/AllocationCounter.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

TEST_F(PhysicsTest, RaycastsOverTheLoadedScenesAllocateNothing) {
    std::vector<std::shared_ptr<engine::GameObject>> keep;
    for (int i = 0; i < 20; ++i) keep.push_back(Box("b", Vector3(3.0f * i, 0, 0), Vector3(1, 1, 1)));
    // A collider in the persistent scene too, so that both worlds are asked.
    auto kept = Box("kept", Vector3(0, -10, 0), Vector3(1, 1, 1));
    engine::GameObject::DontDestroyOnLoad(kept);
    RaycastHit hit;
    const Ray down(Vector3(3, 50, 0), Vector3(0, -1, 0));
    const Ray miss(Vector3(1.5f, 50, 0), Vector3(0, -1, 0));
    // Warm-up: the worlds place their colliders.
    ASSERT_TRUE(Physics::Raycast(down, hit, 100));
    ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 50, 0), Vector3(0, -1, 0)), hit, 100));

    testing_support::AllocationCounter counter;
    int hits = 0;
    for (int i = 0; i < 50; ++i) {
        hits += Physics::Raycast(down, hit, 100) ? 1 : 0;
        hits += Physics::Raycast(miss, hit, 100) ? 1 : 0;
        hits += Physics::Raycast(down, 100) ? 1 : 0;
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(hits, 100);
    EXPECT_EQ(hit.collider->gameObject()->GetName(), "b");
}

}  // namespace
}  // namespace physicstest
