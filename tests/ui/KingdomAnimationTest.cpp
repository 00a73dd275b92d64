/*
 * Plays the pop-up animations of KingdomInstance on the UIMessagePop screen and reads alpha and
 * size at chosen moments. SetUp opens the screen and keeps its root, frame and one arrow. The
 * tests then start an animation, let time run with Seconds and compare, so each expectation
 * depends on the total time passed before it.
 */
#include <gtest/gtest.h>

#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/runtime/Exceptions.h"
#include "tests/ui/UIKitFixture.h"

namespace {

using features::KingdomInstance;

class KingdomAnimationTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        UseShipped({"UIMessagePop"});
        screen = app::UIManager::Instance().ShowUI("UIMessagePop");
        app::UIBindingBase::BindTree(*screen);
        root = Part<engine::CanvasGroup>(screen, "Root");
        bg = Part<engine::RectTransform>(screen, "Root/BG");
        arrow = Part<engine::CanvasGroup>(screen, "Root/BG/Arrow3");
    }
    std::shared_ptr<engine::GameObject> screen;
    std::shared_ptr<engine::CanvasGroup> root;
    std::shared_ptr<engine::RectTransform> bg;
    std::shared_ptr<engine::CanvasGroup> arrow;
};

TEST_F(KingdomAnimationTest, TheFrameGrowsAndTheArrowsAppearBeforeThePopUpFadesIn) {
    // The message box's start prepared it already.
    EXPECT_EQ(root->alpha(), 0.0f);
    EXPECT_EQ(arrow->alpha(), 0.0f);
    // Read before OpenUI_Show, which sets the frame to zero at once and uses the size it found as
    // the target.
    const engine::Vector2 size = bg->sizeDelta();
    KingdomInstance::OpenUI_Show(screen->transform());
    EXPECT_EQ(bg->sizeDelta(), engine::Vector2(0, 0));
    Seconds(0.25f);
    EXPECT_GT(arrow->alpha(), 0.5f);
    EXPECT_LT(arrow->alpha(), 1.0f);
    EXPECT_EQ(root->alpha(), 0.0f);
    EXPECT_GT(bg->sizeDelta().x, size.x * 0.9f);  // out-sine: most of the way
    Seconds(0.1f);
    EXPECT_EQ(bg->sizeDelta(), size);
    EXPECT_EQ(arrow->alpha(), 1.0f);
    // Half a second in total: the root was still at 0 after 0.25 s, so its fade comes after most
    // of the growth.
    Seconds(0.15f);
    EXPECT_EQ(root->alpha(), 1.0f);
}

TEST_F(KingdomAnimationTest, ShowTakesTheSizeItFindsAndNextRunsItsActionOnceAfterTheResize) {
    KingdomInstance::OpenUI_Show(screen->transform());
    Seconds(0.1f);
    // A size partway through the growth. The second Show takes it as its target, so the frame ends
    // here and not at its full size.
    const engine::Vector2 reached = bg->sizeDelta();
    KingdomInstance::OpenUI_Show(screen->transform());  // while its own resize runs
    Seconds(1.0f);
    EXPECT_EQ(bg->sizeDelta(), reached);

    int actions = 0;
    KingdomInstance::OpenUI_Next(screen->transform(), [&] { ++actions; });
    Seconds(0.2f);
    EXPECT_EQ(root->alpha(), 0.0f);
    EXPECT_EQ(actions, 0);
    Seconds(0.15f);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(bg->sizeDelta(), engine::Vector2(1, 1));
    // Next left the frame at (1, 1), so this Show grows it no further than that.
    KingdomInstance::OpenUI_Show(screen->transform());
    Seconds(0.5f);
    EXPECT_EQ(bg->sizeDelta(), engine::Vector2(1, 1));
}

TEST_F(KingdomAnimationTest, AMissingElementStopsAtTheStepThatNeedsIt) {
    engine::EngineObject::Destroy(Part<engine::CanvasGroup>(screen, "Root/BG/Arrow2")->gameObject());
    // Start from 1, so that a reset to 0 can be told from an element that was not touched.
    root->SetAlpha(1.0f);
    Part<engine::CanvasGroup>(screen, "Root/BG/Arrow1")->SetAlpha(1.0f);
    arrow->SetAlpha(1.0f);
    EXPECT_THROW(KingdomInstance::OpenUI_Start(screen->transform()), platform::NullReferenceException);
    EXPECT_EQ(root->alpha(), 0.0f);
    EXPECT_EQ(Part<engine::CanvasGroup>(screen, "Root/BG/Arrow1")->alpha(), 0.0f);
    EXPECT_EQ(arrow->alpha(), 1.0f);  // after the missing one: not reached

    int actions = 0;
    EXPECT_THROW(KingdomInstance::OpenUI_Next(screen->transform(), [&] { ++actions; }),
                 platform::NullReferenceException);
    // Gives a delayed action time to run, so the zero below means that none was scheduled before
    // the throw.
    Seconds(1.0f);
    EXPECT_EQ(actions, 0);
}

}  // namespace
