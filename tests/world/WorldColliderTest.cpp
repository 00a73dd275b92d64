/*
 * Checks how a collider record from the map data becomes a scene object. Each WorldCollider takes
 * an object from a shared stack, or a new copy of the template if there is none to use, switches
 * on the one shape its type asks for and sets its size. Its destructor deactivates the object and
 * pushes it back, so the tests control pooling through scopes.
 */
#include <memory>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/CharacterController.h"
#include "tests/world/WorldFixture.h"
#include "world/scenery/WorldCollider.h"

namespace {

using world::WorldCollider;

// As the tests show, type 1 is a box, 2 a sphere, 4 a mesh and 8 a capsule. A rotation w of 1 with
// the rest at 0 means no rotation.
msg::client::ColliderDef Def(int type, float x, float z) {
    msg::client::ColliderDef d;
    d.set_type(type);
    auto* t = d.mutable_tran();
    t->set_x(x);
    t->set_y(10);
    t->set_z(z);
    t->set_rotatew(1);
    t->set_scalex(1);
    t->set_scaley(2);
    t->set_scalez(1);
    d.set_sizex(4);
    d.set_sizey(4);
    d.set_sizez(4);
    d.set_radius(1.5f);
    return d;
}

class WorldColliderTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The template carries all four shapes, so an object from the pool can serve any type by
        // switching components.
        AddTemplate("WorldCollider",
                    R"({"name": "WorldCollider", "components": [{"type": "BoxCollider"}, {"type": "SphereCollider"},)"
                    R"( {"type": "MeshCollider"}, {"type": "CapsuleCollider"}]})");
        UsePack();
    }
};

TEST_F(WorldColliderTest, CapsuleTakesItsRadiusAndAFixedHeight) {
    WorldCollider c(1, Def(8, 100, 100));
    EXPECT_EQ(c.cc->radius(), 1.5f);
    // The height is not taken from the record, whose sizes are all 4; the scale is applied on the
    // transform instead.
    EXPECT_EQ(c.cc->height(), 20.0f);
    EXPECT_TRUE(c.cc->enabled());
    EXPECT_FALSE(c.bc->enabled() || c.sc->enabled() || c.mc->enabled());
    EXPECT_EQ(c.colliderObject->transform()->localScale().y, 2.0f);
    EXPECT_EQ(c.colliderObject->transform()->position().x, 100.0f);
}

TEST_F(WorldColliderTest, PooledObjectIsReusedWithTheNewShape) {
    std::shared_ptr<engine::GameObject> first;
    {
        WorldCollider capsule(1, Def(8, 100, 100));
        first = capsule.colliderObject;
    }
    EXPECT_FALSE(first->activeSelf());
    ASSERT_EQ(WorldCollider::colliderStack().size(), 1u);
    WorldCollider box(2, Def(1, 50, 60));
    EXPECT_EQ(box.colliderObject, first);
    EXPECT_TRUE(WorldCollider::colliderStack().empty());
    EXPECT_TRUE(box.bc->enabled());
    // The object was a capsule before. Had its old shape stayed on, the box would also block as a
    // capsule.
    EXPECT_FALSE(box.cc->enabled());
    EXPECT_EQ(box.bc->size().x, 4.0f);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(WorldColliderTest, DeadPooledObjectIsReplacedByANewCopy) {
    std::shared_ptr<engine::GameObject> first;
    {
        WorldCollider c(1, Def(2, 0, 0));
        first = c.colliderObject;
    }
    // The stack still holds this object, so the next collider has to test that it is alive before
    // using it.
    engine::EngineObject::Destroy(first);  // its scene went away
    WorldCollider next(2, Def(2, 0, 0));
    EXPECT_NE(next.colliderObject, first);
    EXPECT_TRUE(next.colliderObject->IsAlive());
    EXPECT_TRUE(next.sc->enabled());
}

TEST_F(WorldColliderTest, MissingMeshGivesAnEmptyMeshShapeSwitchedOn) {
    engine::LogCapture quiet;
    auto d = Def(4, 0, 0);
    d.set_mesh("NoSuchMesh");
    WorldCollider c(1, d);
    EXPECT_TRUE(c.mc->enabled());
    EXPECT_EQ(c.mc->sharedMesh(), nullptr);
}

TEST_F(WorldColliderTest, StreamedBoxStopsACharacterController) {
    auto troop = engine::GameObject::Create("Troop");
    troop->transform()->SetPosition({0, 11, 0});
    auto controller = troop->AddComponent<engine::CharacterController>();
    // Centred at x 10 with size 4, the wall starts at x 8. With y scale 2 it spans 6 to 14 in
    // height, so a troop at 11 can't pass over or under it.
    auto wall = std::make_unique<WorldCollider>(1, Def(1, 10, 0));
    controller->Move({20, 0, 0});
    EXPECT_LT(troop->transform()->position().x, 8.0f);
    wall.reset();  // back in the pool: the way is free
    controller->Move({20, 0, 0});
    EXPECT_GT(troop->transform()->position().x, 20.0f);
}

}  // namespace
