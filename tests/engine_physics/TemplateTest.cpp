// Colliders made from template data and copied: every shape of a pooled collider object, one on.
#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

TEST_F(PhysicsTest, TemplateCollidersAreReadCopiedAndSwitched) {
    // The capture has to begin before the template is built, because the bad field is reported
    // during the build.
    engine::LogCapture log;
    auto tmpl = engine::TemplateReader::BuildFromText(R"({
        "name": "WorldCollider",
        "components": [
            {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 2]}},
            {"type": "SphereCollider", "enabled": false, "fields": {"radius": 3}},
            {"type": "MeshCollider", "enabled": false},
            {"type": "CapsuleCollider", "enabled": false, "fields": {"radius": 1.5, "height": 20, "isTrigger": true}},
            {"type": "CharacterController", "enabled": false, "fields": {"radius": 0.4, "stepOffset": 0.5}},
            {"type": "SphereCollider", "fields": {"radius": "big"}}
        ]})", "test");
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(log.Contains("radius"));  // the bad field is reported, the component kept
    // A template is in no world.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(0, 50, 0), Vector3(0, -1, 0))));

    auto copy = engine::GameObject::Instantiate(tmpl);
    // The last sphere is the one with the bad radius, and it is enabled. It is switched off so
    // that only the box can answer the ray.
    copy->GetComponents<engine::SphereCollider>().back()->SetEnabled(false);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(0, 50, 0), Vector3(0, -1, 0)), hit));
    // The box's centre at 1 plus half its height of 2 puts the top at 2. The disabled sphere of
    // radius 3 would have answered at 3.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.collider, copy->GetComponent<engine::BoxCollider>());

    // Switched to its capsule: radius 1.5, height 20, a trigger.
    copy->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    auto capsule = copy->GetComponent<engine::CapsuleCollider>();
    EXPECT_TRUE(capsule->isTrigger());
    capsule->SetEnabled(true);
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(Vector3(1.4f, 50, 0), Vector3(0, -1, 0)), hit));
    EXPECT_EQ(hit.collider, capsule);
    // The capsule ends at 1.5, between the hit at 1.4 and this miss at 1.6. The miss also shows
    // that the sphere of radius 3 is still off.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(1.6f, 50, 0), Vector3(0, -1, 0)), hit));
    // The capsule is the only enabled collider and is a trigger, so ignoring triggers leaves
    // nothing to hit.
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray(Vector3(0, 50, 0), Vector3(0, -1, 0)), hit, 100, -1,
                                          engine::QueryTriggerInteraction::Ignore));

    auto cc = copy->GetComponent<engine::CharacterController>();
    // Fields are read and copied for a disabled component too.
    EXPECT_FLOAT_EQ(cc->radius(), 0.4f);
    EXPECT_FLOAT_EQ(cc->stepOffset(), 0.5f);
}

}  // namespace
}  // namespace physicstest
