/*
 * Checks the small scripts that scenes attach to their objects, each on a bare object made by the
 * test. Per-frame and start-up behaviour is driven by stepping the frame loop by hand, while the
 * trigger is called directly and watched through an event subscription. The last test goes through
 * the component registry, which has to be filled before it can make a script by name.
 */
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/world/WorldFixture.h"
#include "world/scene/SceneScripts.h"

namespace {

using namespace world;

class SceneScriptsTest : public worldtest::WorldFixture {};

TEST_F(SceneScriptsTest, FlyLineFollowsItsZScale) {
    auto go = engine::GameObject::Create("Line");
    auto rt = go->AddComponent<engine::RectTransform>();
    go->AddComponent<FlyLine>();
    // The right edge is linear in the z scale: -376 + 374 * z. Half scale gives -376 + 187 = -189
    // and full scale gives -2, the same 2 unit margin as on the other sides.
    for (const auto& [z, right] : {std::pair{0.5f, -189.0f}, {1.0f, -2.0f}, {0.0f, -376.0f}}) {
        go->transform()->SetLocalScale({1, 1, z});
        // The script writes the offsets during a frame, so a new scale shows after a step and not
        // at once.
        engine::FrameLoop::Instance().Step();
        EXPECT_FLOAT_EQ(FlyLine::OffsetMax(*rt).x, right) << z;
        EXPECT_FLOAT_EQ(FlyLine::OffsetMax(*rt).y, -2.0f);
        EXPECT_FLOAT_EQ(FlyLine::OffsetMin(*rt).x, 2.0f);
        EXPECT_FLOAT_EQ(FlyLine::OffsetMin(*rt).y, 2.0f);
    }
}

// No screen is open, so there is nothing to close, yet CheckRedPoint must still go out exactly
// once.
TEST_F(SceneScriptsTest, TriggerCloseWithoutTheScreenStillAnnouncesIt) {
    auto boot = engine::GameObject::Create("GameBoot");
    engine::GameObject::DontDestroyOnLoad(boot);
    auto hud = engine::GameObject::Create("HUDRoot");
    auto hud3d = engine::GameObject::Create("HUD3DRoot");
    // DoGoOn goes through the UI manager, so its two roots are set up first.
    app::UIManager::Instance().InitManager(hud, hud3d);
    int announced = 0;
    core::EventManager::Instance().Subscribe(core::CheckRedPoint,
                                             core::MyEventAction<std::string>::FromClosure([&announced](std::string) { ++announced; }, this));
    auto go = engine::GameObject::Create("Trigger");
    go->AddComponent<CastleTrigger>()->DoGoOn();
    EXPECT_EQ(announced, 1);
}

TEST_F(SceneScriptsTest, CheckStopKeepsItsObject) {
    auto go = engine::GameObject::Create("Keeper");
    go->AddComponent<CheckStop>();
    // The move to the persistent scene happens when the script runs in the frame loop, not when it
    // is added.
    engine::FrameLoop::Instance().Step();
    EXPECT_EQ(go->scene(), engine::SceneManager::Instance().PersistentScene());
}

// Scenes and templates name the scripts: each name makes a component of its class.
TEST_F(SceneScriptsTest, TheRegistryMakesEachScriptByName) {
    RegisterSceneScripts();
    const auto& registry = engine::ComponentRegistry::Instance();
    // The cast gives null both for an unknown name and for a component of another class, so one
    // check covers both.
    EXPECT_TRUE(std::dynamic_pointer_cast<CastleTrigger>(registry.Create("CastleTrigger")));
    EXPECT_TRUE(std::dynamic_pointer_cast<CheckStop>(registry.Create("CheckStop")));
    EXPECT_TRUE(std::dynamic_pointer_cast<FlyLine>(registry.Create("FlyLine")));
}

}  // namespace
