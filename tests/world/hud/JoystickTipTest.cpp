// The joystick hint on the shipped HUD and guide overlay: shown to a player who has not steered,
// circling the HUD's stick, and never again once they have.
#include <gtest/gtest.h>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/world/hud/HudFixture.h"
#include "ui/UIFind.h"
#include "world/hud/OuterCity.h"

namespace {

using world::hud::OuterCity;

class JoystickTipTest : public hudtest::HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        features::tasks::TasksUiRegistration::RegisterAll();
        // The player id is part of the preference key: 10002 gives JoystickTip10002, which the
        // test reads back.
        app::GameInstance::Instance().mPID = 10002;
        AddText("new_player_txt_01", "Drag the stick");
        UseShipped({"UIMain", "UIGuide"});
        ShowHud();
        panel = OuterCity::Instance();
        ASSERT_NE(panel, nullptr);
    }
    // Looks the overlay up anew on each call, since the test is about whether it is open and a
    // kept pointer would not tell.
    static std::shared_ptr<engine::GameObject> Guide() { return app::UIManager::Instance().FindOpen("UIGuide"); }

    std::shared_ptr<OuterCity> panel;
};

TEST_F(JoystickTipTest, TheHintCirclesTheStickUntilThePlayerSteersAndNotAgainAfterwards) {
    panel->ShowJoystickTip();
    Step();
    auto guide = Guide();
    ASSERT_TRUE(engine::Alive(guide));
    EXPECT_TRUE(app::GameInstance::Instance().JoystickTip);
    auto overlay = guide->GetComponent<features::tasks::UIGuide>();
    ASSERT_TRUE(overlay && overlay->mHandPoint);
    EXPECT_TRUE(overlay->mHandPoint->gameObject()->activeSelf());
    EXPECT_EQ(overlay->mTitle->text(), "Drag the stick");
    // The position is read from the shipped stick node rather than written as numbers, so the
    // expectation follows the layout.
    const auto stick = ui::UIFind::Node(hud->transform(), "Root/mOuterCity/mJoystick")->position();
    EXPECT_EQ(overlay->mHandPoint->anchoredPosition(), engine::Vector2(stick.x, stick.y));

    // Publishing the event takes the place of real steering. It has to close the overlay, clear
    // the flag and store the mark for this player.
    core::EventManager::Instance().Publish(core::JoystickMove);
    Step();
    EXPECT_FALSE(engine::Alive(Guide()));
    EXPECT_FALSE(app::GameInstance::Instance().JoystickTip);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("JoystickTip10002"), 1);

    // The flag is false again by now, so it is the stored mark that has to keep the overlay shut.
    panel->ShowJoystickTip();
    Step();
    EXPECT_FALSE(engine::Alive(Guide()));
}

}  // namespace
