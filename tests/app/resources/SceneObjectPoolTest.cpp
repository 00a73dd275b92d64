/*
 * Checks how SceneObjectPoolManager parks game objects by pool name and hands them back.
 * CacheObject deactivates an object and moves it under a parent, and GetSceneObject takes the
 * latest one out and activates it again. The manager is a shared instance, so state is reset
 * around each test.
 */
#include <gtest/gtest.h>

#include "app/resources/SceneObjectPoolManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/StateRegistry.h"

using app::SceneObjectPoolManager;

namespace {

class SceneObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
    SceneObjectPoolManager& pools = SceneObjectPoolManager::Instance();
};

}  // namespace

TEST_F(SceneObjectPoolTest, EmptyPoolGivesNoneAndStays) {
    // Asking an unknown pool for an object returns null but creates the pool, which the next lines
    // find empty.
    EXPECT_EQ(pools.GetSceneObject("UIMapWidgets"), nullptr);
    ASSERT_NE(pools.FindPool("UIMapWidgets"), nullptr);
    EXPECT_EQ(pools.FindPool("UIMapWidgets")->Count(), 0u);
}

TEST_F(SceneObjectPoolTest, ParkedObjectsComeBackActiveLastInFirstOut) {
    auto hud3d = engine::GameObject::Create("HUD3DRoot");
    auto a = engine::GameObject::Create("a");
    auto b = engine::GameObject::Create("b");
    pools.CacheObject("UICityLife", a, hud3d->transform());
    pools.CacheObject("UICityLife", b, hud3d->transform());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), hud3d->transform());
    EXPECT_EQ(pools.GetSceneObject("UICityLife"), b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(pools.GetSceneObject("UICityLife"), a);

    // No parent: the top level of the scene.
    pools.CacheObject("Troop", a, nullptr);
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST_F(SceneObjectPoolTest, ObjectDestroyedWhileParkedIsNotReturned) {
    auto a = engine::GameObject::Create("a");
    auto b = engine::GameObject::Create("b");
    pools.CacheObject("Monster", a, nullptr);
    pools.CacheObject("Monster", b, nullptr);
    engine::EngineObject::Destroy(b);
    // The destroyed b was parked last, so this call takes it out and returns null without going on
    // to a. The count drops from 2 to 1, and the next call returns a. Null therefore does not mean
    // that the pool is empty.
    EXPECT_EQ(pools.GetSceneObject("Monster"), nullptr);
    EXPECT_EQ(pools.FindPool("Monster")->Count(), 1u);
    EXPECT_EQ(pools.GetSceneObject("Monster"), a);

    pools.CacheObject("Monster", a, nullptr);
    pools.ClearAllPoolWhenExitMap();
    EXPECT_EQ(pools.FindPool("Monster"), nullptr);
    EXPECT_TRUE(a->IsAlive());  // forgotten, not destroyed
}
