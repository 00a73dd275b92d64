/*
 * Checks the HUD chapter panel, the chapter task screen with its lists, and the chapter tip, each
 * opened alone over rows and texts written in SetUp. Tests change the ChapterTaskInstance store
 * directly, publish ChapterTaskListRefresh and read the redrawn texts, scales and active flags.
 * Claims are judged by the requests that reach the bus server, which the tests leave unanswered,
 * so the store keeps its state after a tap. Throughout, a task missing from FinishTasks is under
 * way, false means its reward waits and true means it was claimed.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/tables/TableManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "features/heroes/TroopInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/ui/ChapterTaskItemNode.h"
#include "features/tasks/ui/ChapterTaskItemScrollView.h"
#include "features/tasks/ui/ChapterTaskRewardScrollView.h"
#include "features/tasks/ui/ChapterTaskScrollView.h"
#include "features/tasks/ui/DailyTaskScrollView.h"
#include "features/tasks/ui/HUDChapterTask.h"
#include "features/tasks/ui/TaskScrollView.h"
#include "features/tasks/ui/UIChapterTask.h"
#include "features/tasks/ui/UIChapterTip.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::tasks::HUDChapterTask;
using features::tasks::UIChapterTask;
using features::tasks::UIChapterTip;
using Code = msg::MsgCode;

// Task ids of the claim requests sent so far. Repeats are kept, so {11, 11} means two taps sent
// two requests; the list grows over the whole test and isn't reset between checks.
std::vector<std::int32_t> Claims(const testsupport::BusServer& server) {
    std::vector<std::int32_t> ids;
    for (const auto& req : server.SentOf<msg::task::ChapterTaskGetRewardReq>(Code::Msg_Task_ChapterTaskGetRewardReq)) {
        ids.push_back(req->taskcfgid());
    }
    return ids;
}

// --- the HUD chapter panel -------------------------------------------------------------------

class HudChapterTaskTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        Keys({"ui_btn_building_upgrade_01", "ui_btn_chapter_01", "ui_chapter_bar_txt_01", "task_11", "task_12"});
        // The arguments are row id, chapter, position in the chapter and goal. Position 0 marks
        // the chapter's own row, which carries the chapter reward; tasks start at 1.
        AddChapterRow(10, 1, 0);
        AddChapterRow(11, 1, 1, 10);
        AddChapterRow(12, 1, 2, 5);
        AddChapterRow(20, 2, 0);  // a chapter without task rows
        AddChapterRow(30, 3, 0);
        AddChapterRow(31, 3, 1, 5000000000);  // a goal beyond 32 bits
        // Supplies the colour of a reached goal. The row holds 00FF00, and the title tag is
        // expected as #00FF00FF, with the alpha added.
        ExcelToProtobuf::Local_color green;
        green.set_id(1);
        green.set_key("green_03");
        green.set_color("00FF00");
        AddRow("Table_Local_color", tables_test::Entry(1, green));
        UsePack();
    }
    std::shared_ptr<engine::GameObject> Panel() {
        auto go = Open("HUDChapterTask");
        EXPECT_NE(go, nullptr);
        return go;
    }
    // The panel redraws on the event; the 0.3 s let its changes of scale run before a test reads
    // them.
    void Refresh() {
        core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
        Seconds(0.3f);
    }
};

// Hiding shows in the panel's scale, so the test reads 0 or 1 there. Chapter 2 has just its own
// row 20, which isn't a task, and so counts as empty.
TEST_F(HudChapterTaskTest, StaysHiddenWithoutACurrentChapterOrWithoutTaskRows) {
    auto panel = Panel();
    Refresh();
    EXPECT_EQ(panel->transform()->localScale().x, 0.0f);
    // A current chapter that has no task rows leaves nothing to show: the panel stays hidden.
    Chapters().NowChapterNumber = 2;
    Refresh();
    EXPECT_EQ(panel->transform()->localScale().x, 0.0f);
    Chapters().NowChapterNumber = 1;
    Refresh();
    EXPECT_EQ(panel->transform()->localScale().x, 1.0f);
}

// Runs one panel through the states of chapter 1, whose tasks are 11 (goal 10) and 12 (goal 5).
// The task shown is the first one without a true entry in FinishTasks; once both are true, 12
// stays the shown id.
TEST_F(HudChapterTaskTest, ShowsTheFirstUnclaimedTaskInItsState) {
    struct Case {
        const char* comment;
        std::vector<std::pair<std::int32_t, std::int64_t>> run;
        std::vector<std::pair<std::int32_t, bool>> finish;
        std::string title;
        std::string label;
        float chest;
        bool lights;
        std::int32_t shown;
    };
    const std::string sand = "<color=#ECE5D8>";
    const std::string green = "<color=#00FF00FF>";
    // The count's colour and the button's action come from different data. With RunTasks[11] = 10
    // the count turns green at 10/10, yet the label still leads to the task, because FinishTasks
    // has no entry. With FinishTasks[12] = false the count reads 5/5 although RunTasks has nothing
    // for 12: a finished task shows its goal.
    const Case cases[] = {
        {"under way, 3 of 10", {{11, 3}}, {}, "task_11\n" + sand + "(3/10)</color>", "ui_btn_building_upgrade_01", 0.0f, false, 11},
        {"under way without progress", {}, {}, "task_11\n" + sand + "(0/10)</color>", "ui_btn_building_upgrade_01", 0.0f, false, 11},
        {"reported progress at the target is green but still a go", {{11, 10}}, {}, "task_11\n" + green + "(10/10)</color>",
         "ui_btn_building_upgrade_01", 0.0f, false, 11},
        {"first claimed, second finished", {}, {{11, true}, {12, false}}, "task_12\n" + green + "(5/5)</color>",
         "ui_btn_chapter_01", 1.0f, true, 12},
        {"every task claimed", {}, {{11, true}, {12, true}}, "ui_chapter_bar_txt_01\n", "", 0.0f, true, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        auto& store = Chapters();
        store.NowChapterNumber = 1;
        // The store is shared by all cases, so both maps are emptied first; otherwise the claims
        // of one case would carry over into the next.
        store.RunTasks.clear();
        store.FinishTasks.clear();
        for (auto [id, p] : c.run) store.RunTasks[id] = p;
        for (auto [id, f] : c.finish) store.FinishTasks[id] = f;
        auto panel = Panel();
        Refresh();
        EXPECT_EQ(TextAt(panel, "mType2/mButton/mChapterTaskTitle"), c.title);
        // The claimed state has no action to name: its label is hidden, whatever it read before.
        EXPECT_EQ(ActiveAt(panel, "mType2/mButton/mChapterTaskText"), !c.label.empty());
        if (!c.label.empty()) {
            EXPECT_EQ(TextAt(panel, "mType2/mButton/mChapterTaskText"), c.label);
        }
        // The chest is shown and hidden by scale. Rounding at 0.5 turns it into shown or hidden
        // and leaves out small remainders of a scale still in motion.
        EXPECT_FLOAT_EQ(ScaleAt(panel, "mType2/mButton/Chest") > 0.5f ? 1.0f : 0.0f, c.chest);
        EXPECT_EQ(ActiveAt(panel, "mType2/mButton/mChapterTaskTitle/mLight"), c.lights);
        EXPECT_EQ(features::heroes::TroopInstance::Instance().showTaskId, c.shown);
        // Closes the panel so that the next case starts from a freshly opened one, not from labels
        // and scales left by this case.
        app::UIManager::Instance().CloseUI("HUDChapterTask");
        Step();
    }
}

// The panel and the task screen read one store: the same count for every progress up to the goal,
// past 32 bits too.
TEST_F(HudChapterTaskTest, CountsAsTheTaskScreenDoesUpToTheGoal) {
    auto& store = Chapters();
    store.NowChapterNumber = 3;
    store.MaxChapterNumber = 3;
    // The values sit on both sides of the 32-bit limits: 2147483647 is the largest signed value,
    // 3000000000 fits just unsigned, and 5000000000 fits neither. Cut to 32 bits, the last would
    // read 705032704 (5000000000 - 4294967296).
    for (const std::int64_t progress : {std::int64_t{0}, std::int64_t{2147483647}, std::int64_t{3000000000}, std::int64_t{5000000000}}) {
        SCOPED_TRACE(progress);
        store.RunTasks[31] = progress;
        const std::string count = std::to_string(progress) + "/5000000000";
        auto panel = Panel();
        Refresh();
        const std::string title = TextAt(panel, "mType2/mButton/mChapterTaskTitle");
        // The panel's title also holds the task text and colour tags, so the count is searched
        // for. The brackets are part of the search, so that a longer number containing the same
        // digits doesn't match.
        EXPECT_NE(title.find("(" + count + ")"), std::string::npos) << title;
        auto screen = Open("UIChapterTask");
        ASSERT_NE(screen, nullptr);
        auto list = Get<features::tasks::ChapterTaskItemScrollView>(screen, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
        ASSERT_NE(list, nullptr);
        // Stops here on an empty list, because the next line reads the first node.
        ASSERT_FALSE(list->nodeList.empty());
        EXPECT_EQ(TextAt(list->nodeList[0]->gameObject(), "mButton/mItemCount"), count);
        app::UIManager::Instance().CloseUI("UIChapterTask");
        app::UIManager::Instance().CloseUI("HUDChapterTask");
        Step();
    }
}

// Takes the same button through its three actions by changing FinishTasks between taps: no entry
// leads to the task, false claims it, and true for both tasks opens the chapter screen.
TEST_F(HudChapterTaskTest, ATapClaimsLeadsOrOpensTheChapterScreen) {
    auto& store = Chapters();
    store.NowChapterNumber = 1;
    store.MaxChapterNumber = 1;
    // Has the fixture record this event in events, which is compared below with its number as
    // text.
    Listen(core::GuideUINewPlayerMove);
    auto panel = Panel();
    Refresh();
    // Under way: the goto locator leads to the task and the guide hears of the tap.
    Click(panel, "mType2/mButton");
    EXPECT_EQ(gotos, std::vector<std::int32_t>({11}));
    EXPECT_EQ(events, std::vector<std::string>({std::to_string(core::GuideUINewPlayerMove)}));
    EXPECT_TRUE(Claims(*server).empty());

    // Finished: every tap sends a claim; the panel keeps no pending state.
    store.FinishTasks[11] = false;
    Refresh();
    Click(panel, "mType2/mButton");
    Click(panel, "mType2/mButton");
    // The server hasn't answered, so 11 is still waiting after the first tap and the second tap
    // sends the same claim again.
    EXPECT_EQ(Claims(*server), std::vector<std::int32_t>({11, 11}));

    // The other two buttons do nothing.
    Click(panel, "Title/mUpBtn");
    Click(panel, "Title/mUnfoldBtn");
    // Still the two claims from above, so neither title button sent another.
    EXPECT_EQ(Claims(*server).size(), 2u);

    // Every task claimed: the chapter screen opens.
    store.FinishTasks[11] = true;
    store.FinishTasks[12] = true;
    Refresh();
    EXPECT_FALSE(ActiveAt(panel, "mType2/mButton/mChapterTaskText")) << "no \"Claim\" left under a claimed chapter";
    Click(panel, "mType2/mButton");
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIChapterTask"), nullptr);
    // Still the one entry from the first tap: claiming and opening the screen don't go through the
    // goto locator.
    EXPECT_EQ(gotos.size(), 1u);
}

TEST_F(HudChapterTaskTest, TheUnusedPanelListsItsPlaceholdersAndDoesNothing) {
    auto go = Open("ChapterTask");
    ASSERT_NE(go, nullptr);
    auto list = Get<features::tasks::ChapterTaskScrollView>(go, "mType1/mChapterTaskScrollView");
    ASSERT_NE(list, nullptr);
    // The number passed in doesn't set the length of the list. It makes one node more than fits
    // the view, up to 29: with visibleCount 6 that is 7 nodes, with 40 it is 29.
    list->OnShow(core::BoxedValue::From<std::int32_t>(5));
    EXPECT_EQ(list->nodeList.size(), static_cast<std::size_t>(std::min(list->visibleCount + 1, 29)));
    Click(go, "mType2/mButton");
    Click(list->nodeList[0]->gameObject(), "mButton");
    // Neither the panel's button nor a node's button may send a request or start a goto.
    EXPECT_TRUE(server->sent().empty());
    EXPECT_TRUE(gotos.empty());
}

// --- the chapter task screen ----------------------------------------------------------------

class ChapterTaskScreenTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        Keys({"ui_txt_chapter_03", "ui_txt_number_0", "ui_txt_number_1", "ui_txt_number_9", "ui_txt_number_10"});
        AddText("ui_txt_chapter_03", "Chapter {0}");
        AddText("ui_txt_number_1", "one");
        AddText("ui_txt_number_0", "zero");
        AddText("ui_txt_number_9", "nine");
        AddText("ui_txt_number_10", "ten");
        AddChapterRow(100, 1, 0, 0, {{5, 100}, {1, 20}});
        // Twelve tasks, ids 101 to 112, each with goal 3 and one reward: item 5, with the task's
        // position as its count. Twelve is more than the ten progress segments, so the two numbers
        // can't be mixed up unnoticed.
        for (int i = 1; i <= 12; ++i) AddChapterRow(100 + i, 1, i, 3, {{5, i}});
        AddChapterRow(200, 2, 0);
        AddChapterRow(300, 3, 0);  // chapter 3: no task rows
        AddChapterRow(401, 4, 1, 2);  // chapter 4: task rows without its own row
        UsePack();
        auto& store = Chapters();
        // NowChapterNumber is the chapter the screen opens on, MaxChapterNumber the last one its
        // arrows reach. ShowChapterNumber, which the tests read or set later, is the page on
        // display.
        store.NowChapterNumber = 1;
        store.MaxChapterNumber = 3;
    }
    std::shared_ptr<engine::GameObject> screen;
    // Keeps the opened object in screen, which Segments reads, so call this first. After a close,
    // tests still hold the pointer and ask engine::Alive whether the object itself lives.
    std::shared_ptr<engine::GameObject> OpenScreen() {
        screen = Open("UIChapterTask");
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Counts active segments, or with fill set those whose fill image is active too. Both flags
    // are needed for a fill, so an image left on inside a hidden segment doesn't count.
    int Segments(bool fill) {
        int n = 0;
        for (int i = 1; i <= 10; ++i) {
            const std::string s = std::to_string(i);
            const std::string seg = "Root/ChapterTaskPage/Left/SliderRoot/Slider" + s;
            n += fill ? (ActiveAt(screen, seg + "/mSlider" + s + "Img") && ActiveAt(screen, seg)) : ActiveAt(screen, seg);
        }
        return n;
    }
};

// The segments show a share of the chapter, not single tasks: with 12 of 12 claimed all ten are
// filled, while the text gives the exact count.
TEST_F(ChapterTaskScreenTest, CountsClaimedTasksInTenSegments) {
    OpenScreen();
    EXPECT_EQ(TextAt(screen, "Root/ChapterTaskPage/Left/mItemCount"), "0/12");
    EXPECT_EQ(Segments(false), 10);
    EXPECT_EQ(Segments(true), 0);
    for (int i = 1; i <= 12; ++i) Chapters().FinishTasks[100 + i] = true;
    // The texts are read right after the publish with no frame between, so the screen has to
    // redraw inside the event.
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    EXPECT_EQ(TextAt(screen, "Root/ChapterTaskPage/Left/mItemCount"), "12/12");
    EXPECT_EQ(Segments(true), 10);
    // A chapter without task rows: 0 of 0 and no segment.
    Chapters().ShowChapterNumber = 3;
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    EXPECT_EQ(TextAt(screen, "Root/ChapterTaskPage/Left/mItemCount"), "0/0");
    EXPECT_EQ(Segments(false), 0);
    EXPECT_EQ(screen->transform()->Find("Root")->localEulerAngles().y, 0.0f);
}

// The page goes 1, 1 (left at the first chapter), 2, 3, 3 (right at the last one), then 2. Closing
// on page 2 and opening again goes back to chapter 1, the current one.
TEST_F(ChapterTaskScreenTest, ArrowsPageWithinReachedChaptersAndReopeningShowsTheCurrentOne) {
    OpenScreen();
    const std::string page = "Root/ChapterTaskPage/PageBtnRoot/";
    // mType1 is the look of an arrow that can still page, mType2 that of an arrow at its end. On
    // chapter 1 the left arrow is at its end and the right one isn't.
    EXPECT_TRUE(ActiveAt(screen, page + "mLeftBtn/mType2"));
    EXPECT_FALSE(ActiveAt(screen, page + "mLeftBtn/mType1"));
    EXPECT_TRUE(ActiveAt(screen, page + "mRightBtn/mType1"));
    EXPECT_EQ(TextAt(screen, page + "mPageTitle"), "Chapter one");
    Click(screen, page + "mLeftBtn");
    EXPECT_EQ(Chapters().ShowChapterNumber, 1);
    Click(screen, page + "mRightBtn");
    Click(screen, page + "mRightBtn");
    Click(screen, page + "mRightBtn");
    EXPECT_EQ(Chapters().ShowChapterNumber, 3);
    EXPECT_TRUE(ActiveAt(screen, page + "mRightBtn/mType2"));
    EXPECT_TRUE(ActiveAt(screen, page + "mLeftBtn/mType1"));
    Click(screen, page + "mLeftBtn");
    EXPECT_EQ(Chapters().ShowChapterNumber, 2);
    Click(screen, "Root/mReturnBtn");
    Step();
    OpenScreen();
    EXPECT_EQ(Chapters().ShowChapterNumber, 1);
}

TEST_F(ChapterTaskScreenTest, NumeralsOfTheChapterNumber) {
    const std::pair<int, const char*> cases[] = {{9, "nine"}, {10, "tenzero"}, {11, "tenone"}, {20, "tenzero"}, {21, "tenone"}};
    for (auto [chapter, numeral] : cases) {
        SCOPED_TRACE(chapter);
        EXPECT_EQ(UIChapterTip::ChapterNumeral(chapter), numeral);
    }
}

// Walks row 100 through its states: no entry shows the waiting text, false the claim button, true
// the check mark. The waiting text and the check are read by scale, the button by its active flag.
TEST_F(ChapterTaskScreenTest, TheChapterRewardByItsState) {
    const std::string left = "Root/ChapterTaskPage/Left/";
    OpenScreen();
    EXPECT_EQ(ScaleAt(screen, left + "mToBeCompletedText"), 1.0f);
    EXPECT_FALSE(ActiveAt(screen, left + "mConfimBtn"));
    auto grid = Get<features::tasks::ChapterTaskRewardScrollView>(screen, left + "mChapterTaskRewardScrollView");
    ASSERT_NE(grid, nullptr);
    // One cell for each of the two rewards of row 100.
    EXPECT_EQ(grid->nodeList.size(), 2u);

    Chapters().FinishTasks[100] = false;
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    EXPECT_TRUE(ActiveAt(screen, left + "mConfimBtn"));
    EXPECT_EQ(ScaleAt(screen, left + "mToBeCompletedText"), 0.0f);
    Click(screen, left + "mConfimBtn");
    // A chapter reward is claimed with the same request as a task, carrying the id of the
    // chapter's own row.
    EXPECT_EQ(Claims(*server), std::vector<std::int32_t>({100}));

    Chapters().FinishTasks[100] = true;
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    EXPECT_EQ(ScaleAt(screen, left + "mCheckImg"), 1.0f);
    EXPECT_FALSE(ActiveAt(screen, left + "mConfimBtn"));

    // A chapter without its own row shows no reward and offers no claim.
    Chapters().MaxChapterNumber = 4;
    Chapters().ShowChapterNumber = 4;
    core::EventManager::Instance().Publish(core::ChapterTaskListRefresh);
    EXPECT_EQ(grid->nodeList.size(), 0u);
    EXPECT_FALSE(ActiveAt(screen, left + "mConfimBtn"));
    EXPECT_EQ(ScaleAt(screen, left + "mToBeCompletedText"), 0.0f);
    // Calls the handler directly, since the button is hidden here. Without a chapter row it has no
    // id to claim, so the count stays at the one claim from above.
    screen->GetComponent<UIChapterTask>()->OnButtonClick_mConfimBtn();
    EXPECT_EQ(Claims(*server).size(), 1u);
}

// The bus may have other subscribers, so the counts after the first show serve as the base. A
// second show must leave them unchanged, or each event would be handled twice; closing must take
// off exactly one per event.
TEST_F(ChapterTaskScreenTest, ShowingTwiceKeepsOneSubscriptionPerEvent) {
    OpenScreen();
    auto& bus = core::EventManager::Instance();
    const auto refresh = bus.SubscriberCount(core::ChapterTaskListRefresh);
    const auto close = bus.SubscriberCount(core::GetRewardClose);
    screen->GetComponent<UIChapterTask>()->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(bus.SubscriberCount(core::ChapterTaskListRefresh), refresh);
    EXPECT_EQ(bus.SubscriberCount(core::GetRewardClose), close);
    Click(screen, "Root/mReturnBtn");
    Step();
    EXPECT_EQ(bus.SubscriberCount(core::ChapterTaskListRefresh), refresh - 1);
    EXPECT_EQ(bus.SubscriberCount(core::GetRewardClose), close - 1);
}

// Closing the reward pop-up swaps the screen for the tip when the last claim was a chapter's and
// the tip of that chapter hasn't been shown yet. The three publishes cover a task claim, a first
// chapter claim and a repeat for the same chapter.
TEST_F(ChapterTaskScreenTest, ClosingTheRewardPopUpOpensAChaptersTipOncePerPlayer) {
    OpenScreen();
    auto& store = Chapters();
    auto& bus = core::EventManager::Instance();
    // The last claim was a task's: the screen stays.
    bus.Publish(core::GetRewardClose);
    Step();
    EXPECT_TRUE(engine::Alive(screen));
    // Stands in for the server's answer to a chapter claim: the last reward was a chapter's and
    // chapter 2 is now current.
    store.NowTaskIsChapter = true;
    store.NowChapterNumber = 2;
    bus.Publish(core::GetRewardClose);
    Step(2);
    EXPECT_FALSE(engine::Alive(screen));
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIChapterTip"), nullptr);
    app::UIManager::Instance().CloseUI("UIChapterTip");
    // The tip of chapter 2 was seen: the screen stays open.
    OpenScreen();
    // The test hasn't set the store back, so the remembered tip is what has to keep the screen
    // open this time.
    bus.Publish(core::GetRewardClose);
    Step(2);
    EXPECT_TRUE(engine::Alive(screen));
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UIChapterTip"), nullptr);
}

// --- the lists ------------------------------------------------------------------------------

class ChapterListsTest : public ChapterTaskScreenTest {};

// Puts the first four tasks, 101 to 104, into different states before the screen opens; node i
// shows task 101 + i.
TEST_F(ChapterListsTest, TaskNodesShowProgressAndStateWithTheirRewards) {
    auto& store = Chapters();
    store.RunTasks[102] = 7;  // above its target: shown unchanged
    store.FinishTasks[103] = false;
    store.FinishTasks[104] = true;
    OpenScreen();
    auto list = Get<features::tasks::ChapterTaskItemScrollView>(screen, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->nodeList.size(), 4u);
    EXPECT_EQ(list->nodeList.size(), static_cast<std::size_t>(list->visibleCount + 1));
    auto node = [&](int i) { return list->nodeList[static_cast<std::size_t>(i)]->gameObject(); };
    struct Case {
        int index;
        const char* count;
        bool check, waiting, confirm;
    };
    // A waiting task shows its RunTasks progress, 0 without an entry and 7/3 without a cap. Tasks
    // 103 and 104 have no progress entry and still read 3/3, since a finished task shows its goal.
    const Case cases[] = {{0, "0/3", false, true, false}, {1, "7/3", false, true, false}, {2, "3/3", false, false, true},
                          {3, "3/3", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto n = node(c.index);
        EXPECT_EQ(TextAt(n, "mButton/mItemCount"), c.count);
        EXPECT_EQ(ActiveAt(n, "mButton/mCheckImg"), c.check);
        EXPECT_EQ(ActiveAt(n, "mButton/mToBeCompletedText"), c.waiting);
        EXPECT_EQ(ActiveAt(n, "mButton/mConfimBtn"), c.confirm);
        EXPECT_FALSE(ActiveAt(n, "mButton/mGotoBtn"));
        EXPECT_EQ(Get<features::tasks::ChapterTaskRewardScrollView>(n, "mButton/mChapterTaskRewardScrollView")->nodeList.size(), 1u);
    }
    // Node 2 is task 103, so its button must claim that id and not the list position.
    Click(node(2), "mButton/mConfimBtn");
    EXPECT_EQ(Claims(*server), std::vector<std::int32_t>({103}));
}

// Checks each start time from both sides: just before it the value is still near 0, just after it
// has begun to rise. The third node is used so that its delay includes its place in the list; its
// first reward follows 0.3 s later (0.45 + 0.3 = 0.75).
TEST_F(ChapterListsTest, EntranceDelaysOfNodesAndRewardCells) {
    OpenScreen();
    auto list = Get<features::tasks::ChapterTaskItemScrollView>(screen, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
    auto third = list->nodeList[2]->gameObject();
    auto group = third->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    auto cell = Get<features::tasks::ChapterTaskRewardScrollView>(third, "mButton/mChapterTaskRewardScrollView")->nodeList[0];
    auto chapterCell = Get<features::tasks::ChapterTaskRewardScrollView>(screen, "Root/ChapterTaskPage/Left/mChapterTaskRewardScrollView")
                           ->nodeList[0];
    // The node fades in from 0.45 s, its first reward pops in from 0.75 s, the chapter grid's first
    // cell from 0.05 s although it was shown after the task grids.
    const float near0 = 1e-3f;
    Until(0.04f);
    EXPECT_LT(chapterCell->transform()->localScale().x, near0);
    Until(0.07f);
    EXPECT_GT(chapterCell->transform()->localScale().x, near0);
    Until(0.43f);
    EXPECT_LT(group->alpha(), near0);
    Until(0.47f);
    EXPECT_GT(group->alpha(), near0);
    Until(0.73f);
    EXPECT_LT(cell->transform()->localScale().x, near0);
    Until(0.77f);
    EXPECT_GT(cell->transform()->localScale().x, near0);
}

// An empty list must also hide the node it copies, or a blank entry would stay on the screen. The
// two pages are shown twice, because a repeated show mustn't add nodes either.
TEST_F(ChapterListsTest, EmptyListsAndTheUnfilledPagesShowNothing) {
    Chapters().NowChapterNumber = 3;
    OpenScreen();
    auto list = Get<features::tasks::ChapterTaskItemScrollView>(screen, "Root/ChapterTaskPage/mChapterTaskItemScrollView");
    EXPECT_TRUE(list->nodeList.empty());
    EXPECT_FALSE(list->nodeTemplate()->activeSelf());
    const std::shared_ptr<ui::RecyclingScrollView> pages[] = {
        Get<features::tasks::TaskScrollView>(screen, "Root/mTaskPage/mTaskScrollView"),
        Get<features::tasks::DailyTaskScrollView>(screen, "Root/mDailyTaskPage/mDailyTaskScrollView")};
    for (const auto& view : pages) {
        ASSERT_NE(view, nullptr);
        view->OnShow(app::UIComponent::NoData());
        view->OnShow(app::UIComponent::NoData());
        EXPECT_TRUE(view->nodeList.empty());
        EXPECT_FALSE(view->nodeTemplate()->activeSelf());
    }
}

TEST_F(ChapterListsTest, ARewardGridSmallerThanOneCellStillShowsACellPerRowAndColumn) {
    // A viewport of 30 x 30 with cells of 100 x 100 counts as one column and one row.
    AddTemplate("ChapterTaskRewardScrollView", R"({"name": "ChapterTaskRewardScrollView", "components": [
        {"type": "RectTransform", "fields": {"size": [30, 30]}}, {"type": "UIPanelBinding"}],
      "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [30, 30]}}],
        "children": [{"name": "Content", "components": [{"type": "RectTransform"},
            {"type": "GridLayoutGroup", "fields": {"cellSize": [100, 100]}}],
          "children": [{"name": "ChapterTaskRewardItemNode", "components": [{"type": "RectTransform"}, {"type": "UIPanelBinding"}]}]}]}]})");
    // Called again after SetUp so that the small template above is in use when the grid opens.
    UsePack();
    auto go = Open("ChapterTaskRewardScrollView");
    auto grid = go ? go->GetComponent<features::tasks::ChapterTaskRewardScrollView>() : nullptr;
    ASSERT_NE(grid, nullptr);
    ExcelToProtobuf::Chapter_task row;
    for (int i = 1; i <= 3; ++i) {
        auto* r = row.add_reward();
        r->set_id(5);
        r->set_count(i);
    }
    // The width of 30 holds no whole cell of 100, so the count is raised to 1 in each direction;
    // with 0 columns the rows couldn't be worked out. Three rewards in one column make 3 rows, and
    // the nodes cover the visible row plus one spare: (1 + 1) x 1 = 2.
    grid->Show(row.reward());
    EXPECT_EQ(grid->xVisibleCount, 1);
    EXPECT_EQ(grid->yVisibleCount, 1);
    EXPECT_EQ(grid->nodeList.size(), 2u);
    EXPECT_EQ(grid->rowCount, 3);
}

// --- the chapter tip ------------------------------------------------------------------------

class ChapterTipTest : public tasksui::TasksUiFixture {
protected:
    // Sets up the chapter names and numerals and two recorders for what the tip does when it
    // closes: rechecks counts calls of the UI kit hook, tips collects the payloads of CheckTip.
    void SetUp() override {
        TasksUiFixture::SetUp();
        AddText("ui_chapter_bar_txt", "Chapter {0}");
        AddText("ui_txt_number_2", "two");
        AddText("ui_txt_number_3", "three");
        AddText("ui_txt_number_0", "zero");
        AddText("chapter_2_name", "The Road");
        AddChapterRow(200, 2, 0, 0, {}, "chapter_2_name");
        AddChapterRow(300, 3, 0, 0, {}, "chapter_3_name");
        UsePack();
        ui::UIKitHooks::Current().nextCheckBtnState = [this] { ++rechecks; };
        core::EventManager::Instance().Subscribe(
            core::CheckTip, core::MyEventAction<std::string>::FromClosure([this](std::string t) { tips.push_back(t); }, this));
    }
    // The chapter number is handed over as the data of the show; the tip doesn't take it from the
    // store here.
    std::shared_ptr<engine::GameObject> Tip(std::int32_t chapter) {
        auto go = Open("UIChapterTip", chapter);
        EXPECT_NE(go, nullptr);
        return go;
    }
    int rechecks = 0;
    std::vector<std::string> tips;
};

TEST_F(ChapterTipTest, ShowsTheChapterAndClosesItselfAfterItsOpening) {
    auto tip = Tip(2);
    EXPECT_EQ(TextAt(tip, "Root/mTitle1"), "Chapter two");
    EXPECT_EQ(TextAt(tip, "Root/mTitle2"), "The Road");
    // Taps during the 1.7 s opening do nothing.
    Seconds(1.6f);
    Click(tip, "Root/mCloseBtn");
    Seconds(0.6f);
    EXPECT_TRUE(engine::Alive(tip));
    // Closed by itself 3.2 s after the show, plus the 0.5 s fade.
    Seconds(1.3f);  // 3.5 s
    EXPECT_TRUE(engine::Alive(tip));
    Seconds(0.3f);  // 3.8 s
    EXPECT_FALSE(engine::Alive(tip));
    EXPECT_EQ(tips, std::vector<std::string>({"UIBirthSelection"}));
    EXPECT_EQ(rechecks, 1);
    // Waits on after the close to show that no second CheckTip follows.
    Seconds(2.0f);
    EXPECT_EQ(tips.size(), 1u);
}

// At 1.8 s the 1.7 s opening is over, so the click counts and the fade ends at 2.3 s, before the
// check at 2.35 s. The wait then runs to 4.35 s, past the self-close at 3.2 s; one payload and one
// recheck prove that the close ran once in spite of the second click and the timer.
TEST_F(ChapterTipTest, ATapAfterTheOpeningClosesAtOnceAndTheSelfCloseThenDoesNothing) {
    auto tip = Tip(3);
    Seconds(1.8f);
    EXPECT_TRUE(tip->GetComponent<UIChapterTip>()->CanClose);
    Click(tip, "Root/mCloseBtn");
    Click(tip, "Root/mCloseBtn");  // closing: ignored
    Seconds(0.55f);
    EXPECT_FALSE(engine::Alive(tip));
    Seconds(2.0f);  // the tip's own close time has passed
    EXPECT_EQ(tips, std::vector<std::string>({""}));
    EXPECT_EQ(rechecks, 1);
}

// Chapter 2 asks for the kingdom choice when the player has no kingdom and publishes nothing when
// there is one. For chapter 3 the kingdom makes no difference: an empty payload is published,
// which isn't the same as no event.
TEST_F(ChapterTipTest, CheckTipByChapterAndKingdom) {
    struct Case {
        std::int32_t chapter;
        std::int64_t kingdom;
        std::vector<std::string> published;
    };
    const Case cases[] = {{2, 0, {"UIBirthSelection"}}, {2, 7, {}}, {3, 0, {""}}, {3, 7, {""}}};
    for (const auto& c : cases) {
        // Puts both inputs into one number for the failure message: chapter 2 with kingdom 7 reads
        // 207.
        SCOPED_TRACE(c.chapter * 100 + c.kingdom);
        // The subscriber keeps adding to tips for the whole test, so each case starts from an
        // empty list.
        tips.clear();
        features::KingdomInstance::Instance().PlayerKingdomId = c.kingdom;
        auto tip = Tip(c.chapter);
        // Longer than the 3.7 s the tip needs to close by itself, so its event is out before the
        // check.
        Seconds(4.0f);
        EXPECT_FALSE(engine::Alive(tip));
        EXPECT_EQ(tips, c.published);
    }
}

TEST_F(ChapterTipTest, DataThatIsNoNumberShowsChapterZeroAndAChapterWithoutARowHasNoName) {
    std::shared_ptr<engine::GameObject> opened;
    app::UIManager::Instance().ShowUIAsync("UIChapterTip", [&opened](const std::shared_ptr<engine::GameObject>& go) {
        opened = go;
        // A boxed string takes the place of the expected number. The tip must fall back to chapter
        // 0 and not fail; there is no row for 0, so the name stays empty while the title still
        // gets its numeral.
        go->GetComponent<app::UIComponent>()->OnShow(core::BoxedValue::From<std::string>("two"));
    });
    Step();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetComponent<UIChapterTip>()->Chapter, 0);
    EXPECT_EQ(TextAt(opened, "Root/mTitle1"), "Chapter zero");
    EXPECT_EQ(TextAt(opened, "Root/mTitle2"), "");
}

}  // namespace
