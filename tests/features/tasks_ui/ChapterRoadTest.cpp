/*
 * Plays the end of chapter 1 against a started realm, from the HUD panel through the chapter
 * screen and the reward pop-up to the tip of chapter 2. Each step waits with RunUntil for the
 * state that the previous step's answer brings, because claims are answered later and not inside
 * the click. The ChapterTaskInstance singleton is the shared state: the screens draw from it and
 * the test reads it to see how far the claims have come. The steps depend on each other and can't
 * be reordered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/UIReward.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/TasksUiRegistration.h"
#include "features/tasks/ui/UIChapterTask.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using features::ChapterTaskInstance;

// Chapter 1 of the "chapters" scenario on the built pack: its last two tasks claimed from the HUD
// panel, its reward from the chapter screen, and chapter 2's tip.
class ChapterRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        features::TaskInstance::InstallHooks();
        features::ChapterTaskInstance::InstallHooks();
        features::GuideInstance::InstallHooks();
        features::RewardInstance::InstallHooks();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::tasks::TasksUiRegistration::RegisterAll();
        // Records the payload of each CheckTip event in order, so the test can compare the whole
        // list and would notice a second event as well as a wrong one.
        core::EventManager::Instance().Subscribe(
            core::CheckTip, core::MyEventAction<std::string>::FromClosure([this](std::string t) { checkTips.push_back(t); }, this));
    }
    static std::shared_ptr<engine::GameObject> Show(const std::string& name) {
        std::shared_ptr<engine::GameObject> opened;
        // The callback writes to a local of Show, so it has to run before Show returns; the Step
        // below gives the opening a frame to finish. OnShow is called here by hand, with no data.
        app::UIManager::Instance().ShowUIAsync(name, [&opened](const std::shared_ptr<engine::GameObject>& go) {
            opened = go;
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step();
        return opened;
    }
    static void Press(const std::shared_ptr<engine::GameObject>& root, const std::string& path) {
        // The path is relative to the root, and a null root counts as not found. A failed ASSERT
        // leaves just this helper, so the calling test goes on.
        auto t = root ? root->transform()->Find(path) : nullptr;
        ASSERT_NE(t, nullptr) << path;
        t->gameObject()->GetComponent<engine::Button>()->Click();
    }
    static std::string Title(const std::shared_ptr<engine::GameObject>& panel) {
        return panel->transform()->Find("mType2/mButton/mChapterTaskTitle")->gameObject()->GetComponent<engine::Text>()->text();
    }
    std::vector<std::string> checkTips;
};

TEST_F(ChapterRoadTest, AChaptersClaimsItsRewardAndItsTipOncePerPlayer) {
    StartRealm({"--scenario", "chapters"});
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    auto& chapters = ChapterTaskInstance::Instance();
    // An entry in FinishTasks means the task is finished: false while its reward waits, true once
    // claimed. Waiting for 10103 makes sure the chapter's state has arrived before the panel is
    // shown.
    ASSERT_TRUE(RunUntil([&] { return chapters.FinishTasks.count(10103) > 0; })) << Steps();

    // The HUD panel claims the first waiting task and redraws from the answer (2303) on the next.
    auto panel = Show("HUDChapterTask");
    ASSERT_NE(panel, nullptr);
    auto hud = panel->GetComponent<features::tasks::HUDChapterTask>();
    ASSERT_TRUE(hud->ShowTask && hud->CanGet);
    // Both 10102 and 10103 wait for a claim; the panel offers the earlier one.
    EXPECT_EQ(hud->ShowTask->id(), 10102);
    Press(panel, "mType2/mButton");
    ASSERT_TRUE(RunUntil([&] { return hud->ShowTask && hud->ShowTask->id() == 10103; })) << Steps();
    EXPECT_TRUE(chapters.FinishTasks.at(10102));
    EXPECT_TRUE(hud->CanGet);
    Press(panel, "mType2/mButton");
    // After the second claim nothing is left to take, so CanGet drops and the next tap on the same
    // button opens the chapter screen instead.
    ASSERT_TRUE(RunUntil([&] { return !hud->CanGet; })) << Steps();
    EXPECT_TRUE(chapters.CheckChapterFinish(1));

    // Every task claimed: the panel opens the chapter screen, whose claim takes the chapter reward.
    Press(panel, "mType2/mButton");
    std::shared_ptr<engine::GameObject> screen;
    // An active button isn't enough: a click before its listener is added would do nothing, and
    // the wait for chapter 2 below would then run out.
    ASSERT_TRUE(RunUntil([&] {
        screen = app::UIManager::Instance().FindOpen("UIChapterTask");
        auto confirm = screen ? screen->transform()->Find("Root/ChapterTaskPage/Left/mConfimBtn") : nullptr;
        return confirm && confirm->gameObject()->activeInHierarchy() &&
               confirm->gameObject()->GetComponent<engine::Button>()->onClick.GetListenerCount() > 0;
    })) << Steps();
    // 10100 is the chapter's own row. It follows the same rule as the tasks: false here, true
    // after the claim.
    EXPECT_FALSE(chapters.FinishTasks.at(10100));
    Press(screen, "Root/ChapterTaskPage/Left/mConfimBtn");
    ASSERT_TRUE(RunUntil([&] { return chapters.NowChapterNumber == 2; })) << Steps();
    EXPECT_TRUE(chapters.NowTaskIsChapter);
    EXPECT_TRUE(chapters.FinishTasks.at(10100));

    // The chapter reward comes up in the reward pop-up; closing it opens chapter 2's tip once.
    std::shared_ptr<features::itemsui::UIReward> reward;
    ASSERT_TRUE(RunUntil([&] {
        auto go = app::UIManager::Instance().FindOpen(features::itemsui::UIReward::kName);
        reward = go ? go->GetComponent<features::itemsui::UIReward>() : nullptr;
        return reward && reward->CanTouch;
    })) << Steps();
    // The tip has to wait for the pop-up to close, so it may not be open yet.
    EXPECT_FALSE(Open("UIChapterTip"));
    reward->mBG1->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(features::itemsui::UIReward::kName); })) << Steps();
    ASSERT_TRUE(RunUntil([] { return Open("UIChapterTip"); })) << Steps();
    EXPECT_FALSE(Open("UIChapterTask"));
    // The tip closes by itself; for chapter 2 without a kingdom it asks for the kingdom choice.
    ASSERT_TRUE(RunUntil([] { return !Open("UIChapterTip"); })) << Steps();
    EXPECT_EQ(checkTips, std::vector<std::string>({"UIBirthSelection"}));

    // A second GetRewardClose, sent by hand with the chapter screen open again, must neither close
    // that screen nor bring the tip back. The 0.2 s leave time for a wrong reaction to appear.
    Show("UIChapterTask");
    core::EventManager::Instance().Publish(core::GetRewardClose);
    RunFor(0.2);
    EXPECT_TRUE(Open("UIChapterTask"));
    EXPECT_FALSE(Open("UIChapterTip"));
    EXPECT_TRUE(game->Untaken("ERROR").empty());
}

}  // namespace
