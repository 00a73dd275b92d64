/*
 * Closes screens, or destroys an object they point at, while tweens and timers are still pending,
 * then lets time pass and checks that nothing reaches what is gone. The usual path is to open, let
 * the animation start, close by a click or from outside, and run on past the pending work. Shared
 * pointers taken before the close keep the objects readable, so the checks can ask about liveness
 * and leftover tweens.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/BtnGuideRoot.h"
#include "features/tasks/ui/ChapterTaskItemScrollView.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/UIGuide.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/RectTransform.h"
#include "tables/task/Guide.pb.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

// Screens and parts that go away from their own buttons or under their running tweens and timers.
class LifetimeTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        features::GuideInstance::InstallHooks();
        Keys({"ui_btn_chapter_01"});
        AddChapterRow(100, 1, 0, 0, {{5, 1}});
        AddChapterRow(101, 1, 1, 3, {{5, 1}, {6, 2}});
        AddChapterRow(102, 1, 2, 3);
        UsePack();
        Chapters().NowChapterNumber = 1;
        Chapters().MaxChapterNumber = 1;
        Chapters().FinishTasks[101] = false;  // a pulsing claim button
    }
    // Counts tweens by the transform's raw address, so the caller has to hold the shared pointer;
    // once the object is freed, the address could belong to something else.
    static std::size_t Tweens(const std::shared_ptr<engine::Transform>& t) { return engine::TweenEngine::Instance().TweensOf(t.get()); }
};

TEST_F(LifetimeTest, TheChapterScreenClosedFromItsReturnButtonWhileItsNodesAnimate) {
    auto screen = Open("UIChapterTask");
    auto list = Get<features::tasks::ChapterTaskItemScrollView>(screen, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
    ASSERT_FALSE(list->nodeList.empty());
    auto node = list->nodeList[0]->gameObject();
    auto confirm = At(node, "mButton/mConfimBtn")->transform();
    auto body = At(node, "mButton")->transform();
    Until(0.1);
    // Proves that the claim button is animating before the close; without this the zero counts
    // below could pass with no tween ever started.
    EXPECT_GT(Tweens(confirm), 0u);
    Click(screen, "Root/mReturnBtn");
    EXPECT_FALSE(engine::Alive(screen));
    Seconds(1.0f);
    EXPECT_EQ(Tweens(confirm), 0u);
    EXPECT_EQ(Tweens(body), 0u);
    // Both events go out after the screen is gone, so a handler it left subscribed would run here
    // on dead nodes.
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    core::EventManager::Instance().Publish(core::GetRewardClose);
    Step();
}

TEST_F(LifetimeTest, TheTaskListAndTheTipClosedFromTheirOwnButtons) {
    auto list = Open("UITaskList");
    Click(list, "Root/mReturnBtn");
    EXPECT_FALSE(engine::Alive(list));
    Step(2);
    auto tip = Open("UIChapterTip", 1);
    Until(1.8);
    Click(tip, "Root/mCloseBtn");
    // A short run leaves the fade begun but unfinished, so CloseUI meets a tip that is already on
    // its way out.
    Until(2.0);
    app::UIManager::Instance().CloseUI("UIChapterTip");  // closed by others mid-fade
    Seconds(3.0f);  // neither the fade's end nor the self-close reach the gone tip
    EXPECT_FALSE(engine::Alive(tip));
}

TEST_F(LifetimeTest, TheOverlayClosedByItsOwnButtonAndThePanelDestroyedMidSweep) {
    ExcelToProtobuf::Guide row;
    row.set_id(11);
    row.set_group(1);
    row.set_stage(1);
    // The constant holds 11, the id of the row above, and both have to be in the pack before Init
    // runs.
    AddConst(23, "first_guide", 11.0f);
    AddRow("Table_Guide", tables_test::Entry(11, row));
    UsePack();
    features::GuideInstance::Instance().Init();
    auto go = Open(features::tasks::UIGuide::kName);
    auto overlay = go->GetComponent<features::tasks::UIGuide>();
    overlay->ShowGuide();
    // No step runs between this and the click, so the overlay goes away with the circle's movement
    // still pending.
    overlay->MoveCircle(engine::Vector2(0.0f, 0.0f), 40.0f, 1.0f);
    features::GuideInstance::Instance().GuideUIMoveTip = true;
    overlay->mWorld->gameObject()->SetActive(true);
    overlay->mWorld->Click();  // publishes GuideUINewPlayerMove: the overlay closes inside its own click
    EXPECT_FALSE(engine::Alive(go));
    Seconds(2.0f);

    auto panel = Open("HUDChapterTask");
    Until(1.5);
    app::UIManager::Instance().CloseUI("HUDChapterTask");
    Seconds(4.0f);
    EXPECT_FALSE(engine::Alive(panel));
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    Step();
}

TEST_F(LifetimeTest, TheButtonGuideOutlivesItsTargetButton) {
    ui::UIKitRegistration::RegisterAll();
    SetRows({{"UITipRoot", 2, false}});
    AddTemplate("UITipRoot", Shipped("UITipRoot"));
    ExcelToProtobuf::Guide_button_path path;
    path.set_id(1);
    // The path equals the name of the object created below, which is how row 1 leads the guide to
    // its target.
    path.set_path("Doomed");
    AddRow("Table_Guide_button_path", tables_test::Entry(1, path));
    UsePack();
    auto target = engine::GameObject::Create("Doomed");
    target->AddComponent<engine::RectTransform>();
    target->AddComponent<engine::Button>();
    Open("UITipRoot");
    // The lock gives null unless a live guide exists, so UITipRoot has to be opened first.
    auto guide = features::tasks::BtnGuideRoot::instance().lock();
    ASSERT_NE(guide, nullptr);
    guide->ShowBtnGuide(std::vector<std::int32_t>{1});
    Until(0.3);
    engine::EngineObject::Destroy(target);
    Seconds(3.0f);
    // A click after the target is destroyed must not leave TargetBtn pointing at the old button.
    guide->BtnClick();
    EXPECT_EQ(guide->TargetBtn, nullptr);
}

}  // namespace
