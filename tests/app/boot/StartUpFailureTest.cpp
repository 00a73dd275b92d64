#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/MapManager.h"
#include "app/ui/UIManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "tests/app/boot/BootFixture.h"
#include "tests/engine/TempDir.h"

namespace {

using app::GameBoot;
using boottest::Trace;

class StartUpFailureTest : public boottest::BootFixture {
protected:
    // Built-in resources whose manifest holds `manifest` bytes (none: the index does not list it).
    void UseBuiltIns(const std::optional<std::string>& manifest) {
        if (manifest) {
            builtins.Write("builtin/builtin_index.txt", "|ABDepend|text|ABDepend.bytes\n");
            builtins.Write("builtin/ABDepend.bytes", *manifest);
        } else {
            builtins.Write("builtin/builtin_index.txt", "");
        }
        ASSERT_TRUE(engine::Resources::SetRoot(builtins.path() / "builtin"));
    }

    enginetest::TempDir builtins;
};

// Whichever step fails, the boot stops there: the failure is kept with its step and reason, the
// engine logs it under the component's name, and neither the frame work nor the travel to the
// login scene ever runs.
TEST_F(StartUpFailureTest, AFailedStepStopsTheBootAndIsReportedWithItsStepAndReason) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int step;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"damaged manifest", [this] { UseBuiltIns(std::string("\xff\xff\xff")); }, 5,
         "asset manager", "the built-in resource ABDepend cannot be parsed"},
        {"missing manifest", [this] { UseBuiltIns(std::nullopt); }, 5, "asset manager",
         "the built-in resource ABDepend is missing"},
        // A table that decodes, with no rows: every lookup in it would miss.
        {"required table without rows",
         [this] {
             tables->replaced["Table_Localfr"] = "";
             GameBoot::Hooks().requiredAssets.tables = {"Table_Const", "Table_Localfr"};
         },
         5, "asset manager", "Table Table_Localfr has no rows"},
        {"required screen missing",
         [] { GameBoot::Hooks().requiredAssets.templates = {"UILogin", "UINowhere"}; },
         5, "asset manager", "the template UINowhere is missing or damaged"},
        // The last step: the travel timer is already set but must not fire.
        {"crowd tables",
         [] {
             GameBoot::Hooks().crowdTablesInit = [] { throw std::runtime_error("no memory for the crowd"); };
         },
         22, "soldier-crowd tables", "no memory for the crowd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange();
        int frameWork = 0;
        GameBoot::Hooks().itemStoreUpdate = [&frameWork] { ++frameWork; };
        engine::LogCapture log;

        Boot();
        StepSeconds(0.5f);

        const auto& failure = GameBoot::StartUpFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, c.step);
        EXPECT_EQ(failure->steps, 22);
        EXPECT_EQ(failure->name, c.name);
        EXPECT_EQ(failure->reason, c.reason);
        EXPECT_TRUE(log.Contains("Start of GameBoot: start-up failed at step " + std::to_string(c.step) + " of 22 (" +
                                 c.name + "): " + c.reason));
        EXPECT_EQ(frameWork, 0);
        EXPECT_EQ(app::MapManager::Instance().CurrMapModule(), nullptr);
        EXPECT_EQ(engine::SceneManager::Instance().GetActiveScene()->name(), "GameStartScene");
        EXPECT_TRUE(Shows().empty());
    }
}

// A required screen that passed the start-up's check and cannot be made later ends the run as a
// failed start-up does, naming the screen; another screen's failure does not.
TEST_F(StartUpFailureTest, ARequiredScreenThatCannotBeMadeLaterIsAFailure) {
    GameBoot::Hooks().requiredAssets.templates = {"UITipRoot", "UILogin"};
    engine::LogCapture log;
    Boot();
    StepSeconds(0.5f);
    ASSERT_FALSE(GameBoot::StartUpFailure().has_value());
    ASSERT_EQ(Shows(), (std::vector<std::string>{"UITipRoot(Clone):OnShow 0", "UILogin(Clone):OnShow 0"}));

    // The screens' root gone: no screen can be made any more.
    auto& screens = app::UIManager::Instance();
    app::UIManager::Instance().CloseUI("UILogin");
    engine::GameObject::Destroy(GameBoot::GameBootObject->transform()->Find("HUDRoot")->gameObject());
    Step();
    screens.ShowUIAsync("UILoading", [](const std::shared_ptr<engine::GameObject>&) {});
    Step(2);
    EXPECT_FALSE(GameBoot::StartUpFailure().has_value());
    screens.ShowUIAsync("UILogin", [](const std::shared_ptr<engine::GameObject>&) {});
    Step(2);
    const auto& failure = GameBoot::StartUpFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Describe(), "the screen UILogin: it cannot be made: UIManager has no HUDRoot; InitManager first");
}

}  // namespace
