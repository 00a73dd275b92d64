// The joystick hint of a player who has never steered, on the shipped client: its bubble names
// what to do, its dark layer takes the taps while it is on, and the layer goes with the hint.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "client/runs/MapRun.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/client_road/RealmRoadFixture.h"
#include "world/map/WorldMapModule.h"

namespace {

using features::tasks::UIGuide;

// The helpers are static, so HintShown can be handed to RunUntil as it is, and they look the
// screen up again at each call, so no pointer is kept from one frame to the next.
class JoystickHintRoadTest : public roadtest::RealmRoadFixture {
protected:
    static std::shared_ptr<UIGuide> Hint() {
        auto go = app::UIManager::Instance().FindOpen(UIGuide::kName);
        // Null stands both for a hint that has not opened and for one that is gone; the tests wait
        // for the second by asking for null.
        return engine::Alive(go) ? go->GetComponent<UIGuide>() : nullptr;
    }
    // The hint, faded in over the loaded map.
    static bool HintShown() {
        auto module = world::WorldMapModule::Current();
        // The module must also be the one MapManager holds as current, with the bit of value 2
        // set: a mapStatus of 1 fails, 2 and 3 pass.
        if (!module || app::MapManager::Instance().CurrMapModule() != module || (module->mapStatus & 2) == 0) return false;
        auto hint = Hint();
        if (!hint) return false;
        auto root = hint->gameObject()->transform()->Find("Root");
        auto group = root ? root->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
        return group && group->alpha() >= 0.999f;
    }
    // What takes a tap at the middle of the screen.
    static std::shared_ptr<engine::Graphic> AtMiddle() {
        return engine::UIHitTest::Topmost(engine::Vector2(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f));
    }
    static void ExpectTheHintOn() {
        auto hint = Hint();
        // A failed ASSERT leaves this helper alone, which guards the dereferences below; the
        // calling test runs on with the failure recorded.
        ASSERT_TRUE(hint && hint->mTitle && hint->mTitleRoot && hint->mBlack);
        EXPECT_TRUE(hint->mTitleRoot->gameObject()->activeInHierarchy()) << "the bubble is hidden";
        EXPECT_EQ(hint->mTitle->text(), app::TableManager::Instance().GetLocalString("new_player_txt_01"));
        auto top = AtMiddle();
        EXPECT_TRUE(top && top->gameObject() == hint->mBlack->gameObject()) << "the hint's layer does not take the taps";
    }
    static void ExpectTheLayerGone() {
        EXPECT_EQ(Hint(), nullptr);
        auto top = AtMiddle();
        // The hint that held mBlack is gone by now, so the layer is known by its object's name.
        // Nothing at all under the tap passes too.
        const bool guide = top && top->gameObject() && top->gameObject()->GetName() == "mBlack";
        EXPECT_FALSE(guide) << "a guide layer still takes the taps";
    }
};

TEST_F(JoystickHintRoadTest, TheHintGoesOnTheFirstSteering) {
    StartRealm("road");
    Boot();
    ASSERT_TRUE(RunUntil(HintShown)) << "no joystick hint over the map";
    ExpectTheHintOn();

    ASSERT_TRUE(client::MapRun::PushStickToward(engine::Vector3(1010.0f, 0.0f, 1040.0f)));
    // The stick is still pushed during this wait, so the hint has to go on the steering and not on
    // the release.
    EXPECT_TRUE(RunUntil([] { return Hint() == nullptr; })) << "the hint stayed after the steering";
    client::MapRun::ReleaseStick();
    ExpectTheLayerGone();
}

TEST_F(JoystickHintRoadTest, TheHintsLayerGoesWhenItsStepEndsWithoutSteering) {
    StartRealm("road");
    Boot();
    ASSERT_TRUE(RunUntil(HintShown)) << "no joystick hint over the map";
    ExpectTheHintOn();
    // Read before the command goes out: the wait below knows the step's end by this id changing,
    // whatever id follows.
    const std::int32_t step = features::GuideInstance::Instance().GetNewPlayerNowGuideId();

    // The server reports the hint's step done: its stage is finished.
    game_->Command("send 3004 data { key: 1 value: 1 }");
    // Waiting for the step first tells a notice that had no effect from a hint that outlived its
    // step.
    ASSERT_TRUE(RunUntil([step] { return features::GuideInstance::Instance().GetNewPlayerNowGuideId() != step; }));
    EXPECT_TRUE(RunUntil([] { return Hint() == nullptr; })) << "the hint's layer outlived its step";
    ExpectTheLayerGone();
}

}  // namespace
