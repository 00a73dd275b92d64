/*
 * Runs the panel fade-in against real engine objects and follows it frame by frame. The call puts
 * two nested mask objects between the panel's old parent and the panel, and a tween moves the
 * inner one from side to side. The test checks the hierarchy first, then the motion, and last that
 * destroying the screen also ends the tween.
 */
#include <gtest/gtest.h>

#include "app/services/UIInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/CanvasRenderer.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/runtime/StateRegistry.h"

namespace {

TEST(UIInstance, PanelFadeInWrapsThePanelInASweepingMaskThatEndsWithItsObjects) {
    platform::StateRegistry::ResetAll();
    engine::Screen::SetResolution(1600, 900);
    auto screen = engine::GameObject::Create("Screen");
    screen->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1600, 900));
    auto panel = engine::GameObject::Create("Panel");
    panel->transform()->SetParent(screen->transform(), false);
    auto rect = panel->AddComponent<engine::RectTransform>();
    {
        engine::LogCapture quiet;  // no pack in this test: the texture is only named
        app::UIInstance::Instance().UIPanelFadeIn(panel);
    }
    auto wrapper = panel->transform()->parent();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->gameObject()->GetName(), "UIPanelFadeIn");
    EXPECT_EQ(wrapper->parent(), screen->transform());
    auto sweep = wrapper->GetChild(0);
    EXPECT_EQ(sweep->gameObject()->GetName(), "UIPanelFadeIn1");
    // Both masks take the 1600 by 900 size of the screen object, so they share one set of checks.
    for (const auto& t : {wrapper, sweep}) {
        auto go = t->gameObject();
        EXPECT_TRUE(go->GetComponent<engine::CanvasRenderer>()->cullTransparentMesh);
        auto image = go->GetComponent<engine::RawImage>();
        EXPECT_EQ(image->texture(), "MaskLine");
        EXPECT_FALSE(image->raycastTarget());
        EXPECT_EQ(go->GetComponent<engine::RectTransform>()->sizeDelta(), engine::Vector2(1600, 900));
        EXPECT_EQ(go->GetComponent<engine::SoftMask>()->downSampling, 1);
    }
    auto inner = sweep->gameObject()->GetComponent<engine::SoftMask>();
    EXPECT_TRUE(inner->partOfParent);
    EXPECT_TRUE(inner->ignoreParent);
    EXPECT_FALSE(inner->showMaskGraphic);
    // The sweep starts half a screen width to the left: -1600 / 2 = -800.
    EXPECT_EQ(sweep->localPosition().x, -800.0f);

    auto& loop = engine::FrameLoop::Instance();
    loop.StepFrames(2, 0.05f);
    // These two flags flip only once frames have run, so they are checked before and after the
    // first steps.
    EXPECT_FALSE(inner->ignoreParent);
    EXPECT_TRUE(inner->showMaskGraphic);
    // With the two frames above this makes 50 frames of 0.05 s. At 1600 units in 5 s the sweep has
    // covered 800, from -800 to 0.
    loop.StepFrames(48, 0.05f);  // 2.5 s: half way across
    EXPECT_NEAR(sweep->localPosition().x, 0.0f, 1.0f);
    loop.StepFrames(50, 0.05f);  // 5 s: the far edge, then back
    EXPECT_NEAR(sweep->localPosition().x, 800.0f, 1.0f);
    loop.StepFrames(50, 0.05f);
    EXPECT_NEAR(sweep->localPosition().x, 0.0f, 1.0f);

    engine::EngineObject::Destroy(screen);
    // The tween count is read after one more frame, which gives the destruction time to take
    // effect.
    loop.Step(0.05f);
    EXPECT_EQ(engine::TweenEngine::Instance().ActiveCount(), 0u);
    engine::Screen::SetResolution(1920, 1080);
    platform::StateRegistry::ResetAll();
}

}  // namespace
