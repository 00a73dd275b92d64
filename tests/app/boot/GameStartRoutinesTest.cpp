/*
 * Runs the GameStart routines that load a built-in screen, against a resource index holding one
 * template in a temporary folder. Starting a routine runs its first part at once and Step() lets
 * it finish, so the checks before and after the step tell the two parts apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/boot/GameStart.h"
#include "app/ui/UIPanelBinding.h"
#include "platform/engine/AssetIndex.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RoutineScheduler.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

class GameStartRoutinesTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Both screens are registered but only UIDownload gets a template, which makes
        // UICompositeContainer the missing one.
        RegisterScreens({"UIDownload", "UICompositeContainer"});
        builtIn.Write("UIDownload.json", R"({"name": "UIDownload", "components": [{"type": "UIPanelBinding"}]})");
        engine::Resources::SetIndex(
            engine::AssetIndex::FromEntries(builtIn.path(), {{"", "UIDownload", "prefab", "UIDownload.json"}}));
    }
    enginetest::TempDir builtIn;
};

TEST_F(GameStartRoutinesTest, BuiltInScreenIsStartedAtOnceAndHandedOverAtTheEndOfTheFrame) {
    std::shared_ptr<engine::GameObject> handed;
    engine::RoutineScheduler::Instance().Start(app::GameStart::WaitLoadUIResource(
        "UIDownload", [&handed](const std::shared_ptr<engine::GameObject>& go) { handed = go; }));
    ASSERT_EQ(uitest::Events(), (std::vector<std::string>{"UIDownload(Clone):OnStart"}));
    EXPECT_EQ(handed, nullptr);
    Step();
    ASSERT_NE(handed, nullptr);
    // The binding is already gone when the callback gets the object, while the screen it created
    // stays.
    EXPECT_EQ(handed->GetComponent<app::UIPanelBinding>(), nullptr);
    EXPECT_NE(Screen(handed), nullptr);
    EXPECT_EQ(Screen(handed)->starts, 1);  // the removed binding starts nothing more
}

TEST_F(GameStartRoutinesTest, MissingBuiltInScreenEndsTheRoutineWithoutCallback) {
    bool called = false;
    engine::LogCapture log;
    engine::RoutineScheduler::Instance().Start(app::GameStart::WaitLoadUIResource_CC(
        "UICompositeContainer", [&called](const std::shared_ptr<engine::GameObject>&) { called = true; }));
    Step();
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("UICompositeContainer"));
}

}  // namespace
