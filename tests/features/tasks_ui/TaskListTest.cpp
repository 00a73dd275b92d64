/*
 * Drives the task list screen through its tabs, entries and trace button, and reads the result
 * back from the shown nodes. The tests put delegation tasks, chapter progress and held items into
 * the shared game state, open the screen, and compare titles, requirement lines, marks and sent
 * requests. Entries are numbered across sections, delegation tasks first and the chapter last, so
 * the index given to BtnClickTask depends on how many tasks are running. State changed while the
 * screen is open is checked after another BtnClickTask, which draws the requirement lines anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "app/tables/TableManager.h"
#include "app/util/CompositeFormat.h"
#include "features/items/ItemInstance.h"
#include "features/tasks/TaskInstance.h"
#include "features/tasks/ui/UITaskList.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/MsgCode.h"
#include "protocol/public_structs.pb.h"
#include "protocol/task.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"

namespace {

using features::tasks::UITaskList;
using Code = msg::MsgCode;

constexpr const char* kContent = "Root/Left/TaskAllGridScrollView/Viewport/mContent";

// Looks the text up in the live string table, so expected titles need not repeat the pack's
// wording; SetUp has to have run first.
std::string T(const char* key) { return app::TableManager::Instance().GetLocalString(key); }

class TaskListTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        AddText("ui_task_list_txt_need", "Need {0} {1}");
        AddText("ui_task_list_txt_capture", "Capture {0}");
        Keys({"npc_501", "npc_502", "chapter_1", "story_100", "task_101", "task_102", "task_103"});
        AddText("desc_501", "Bring {0} to {1}");
        // The two rows cover both kinds of delegation task: 501 has type 1 and asks for 5 of item
        // 31, while 502 has type 2 and lists no items, since its goal is a captive.
        AddNpcTask(501, 1, {{31, 5}}, 3);
        AddNpcTask(502, 2, {}, 6);
        AddChapterRow(100, 1, 0, 0, {{5, 100}}, "chapter_1", 2);
        AddChapterRow(101, 1, 1, 5);
        AddChapterRow(102, 1, 2, 3);
        AddChapterRow(103, 1, 3, 2);
        UsePack();
        Chapters().NowChapterNumber = 1;
    }
    void AddNpcTask(std::int32_t id, std::int32_t type, std::vector<std::pair<std::int32_t, std::int32_t>> require,
                    std::int32_t quality) {
        ExcelToProtobuf::Npc_task row;
        row.set_id(id);
        row.set_type(type);
        row.set_quality(quality);
        row.set_name("npc_" + std::to_string(id));
        row.set_desc("desc_" + std::to_string(id));
        row.add_desc_param(1);
        row.add_desc_param(2);
        for (auto [item, count] : require) {
            auto* r = row.add_require();
            r->set_id(item);
            r->set_count(count);
        }
        auto* reward = row.add_reward();
        reward->set_id(5);
        // The last digit of the id sets the reward, 11 for 501 and 12 for 502, so a shown count
        // tells which task was drawn.
        reward->set_count(10 + id % 10);
        AddRow("Table_Npc_task", tables_test::Entry(id, row));
    }
    // Running delegation tasks (npcTaskId, targetTroopId, targetName).
    void Running(std::vector<std::tuple<std::int32_t, std::int64_t, std::string>> tasks) {
        auto list = std::make_shared<msg::task::DelegationTaskListInfo>();
        for (const auto& [id, troop, name] : tasks) {
            auto* t = list->add_runningtasks();
            t->set_npctaskid(id);
            t->set_targettroopid(troop);
            t->set_targetname(name);
        }
        features::TaskInstance::Instance().SetPlayerDelegationTaskListInfo(list);
    }
    void Hold(std::int32_t cfgId, std::int64_t count) {
        auto item = std::make_shared<msg::structs::ItemInfo>();
        // A fresh uid per call means two calls with the same cfgId make two stacks instead of
        // overwriting one.
        item->set_uid(++uid);
        item->set_cfgid(cfgId);
        item->set_count(count);
        features::ItemInstance::Instance().PlayerItems[item->uid()] = item;
    }
    std::shared_ptr<UITaskList> Screen() {
        // Listed() and the clicks read this member, so Screen() has to run before them.
        screen = Open(UITaskList::kName);
        return screen ? screen->GetComponent<UITaskList>() : nullptr;
    }
    // The list as shown: section titles and entry names, in order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        auto content = screen->transform()->Find(kContent);
        for (int i = 0; i < content->childCount(); ++i) {
            auto go = content->GetChild(i)->gameObject();
            if (!go->activeSelf()) continue;
            auto title = go->transform()->Find("mListTitle");
            auto name = go->transform()->Find("mButton/mTitle_a169cbf0fbbc4f72be1d7d1ca13c2f52");
            auto text = title ? title : name;
            // A child with neither a title nor a name gives a question mark, so an unexpected node
            // breaks the comparison instead of going unnoticed.
            out.push_back(text ? text->gameObject()->GetComponent<engine::Text>()->text() : "?");
        }
        return out;
    }
    // The entry's selection marker scale per listed entry.
    std::vector<float> Marks(const std::shared_ptr<UITaskList>& list) const {
        std::vector<float> out;
        // The chosen entry's marker has an x scale of 0.5 and the others 0, so the list shows
        // which entry is chosen and that no second one is.
        for (const auto& e : list->DicTaskGa) out.push_back(e.go->transform()->Find("mButton/mSelectImg")->localScale().x);
        return out;
    }
    // The requirement lines: (need, progress, done).
    std::vector<std::tuple<std::string, std::string, bool>> Lines(const std::shared_ptr<UITaskList>& list) const {
        std::vector<std::tuple<std::string, std::string, bool>> out;
        for (const auto& go : list->list_ga) {
            // The reward items are in list_ga too but have no need text, so this leaves just the
            // requirement lines.
            if (!go->transform()->Find("mTaskNeedText1")) continue;
            out.emplace_back(TextAt(go, "mTaskNeedText1"), TextAt(go, "mTaskNeedText2"), ActiveAt(go, "mTaskNeedCheck"));
        }
        return out;
    }
    bool TraceShown(const std::shared_ptr<UITaskList>& list) const { return list->mDeliveryBtn->gameObject()->activeSelf(); }

    std::shared_ptr<engine::GameObject> screen;
    std::int64_t uid = 0;
};

TEST_F(TaskListTest, EachTabListsItsSectionsAndChoosesItsFirstEntry) {
    Running({{501, 0, ""}, {502, 77, "bandit"}});
    auto list = Screen();
    ASSERT_NE(list, nullptr);
    using V = std::vector<std::string>;
    EXPECT_EQ(Listed(), V({T("ui_task_list_txt_commission"), "npc_501", "npc_502", T("ui_task_list_txt_chapter"), "chapter_1", T("ui_task_list_txt_daily")}));
    // Three marks stand for 501, 502 and the chapter; section titles have none, and the daily
    // section adds a title without an entry.
    EXPECT_EQ(Marks(list), std::vector<float>({0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(TextAt(screen, "Root/Right/mDeliveryBtn/mText"), T("ui_task_list_btn_trace"));
    EXPECT_EQ(TextAt(list->DicTaskGa[1].go, "mButton/mType2/mCompletedText"), T("ui_task_list_txt_running"));
    // Task 502 has quality 6, so its sixth star is lit; the chapter row was given 2, so its third
    // star stays off.
    EXPECT_EQ(ActiveAt(list->DicTaskGa[1].go, "mButton/mStarRoot/mStar6"), true);
    EXPECT_EQ(ActiveAt(list->DicTaskGa[2].go, "mButton/mStarRoot/mStar3"), false);

    struct Case {
        const char* tab;
        V listed;
        std::vector<float> marks;
    };
    const Case cases[] = {
        {"Root/Left/Tabs/mNpcTaskBtn", {T("ui_task_list_txt_commission"), "npc_501", "npc_502"}, {0.5f, 0.0f}},
        {"Root/Left/Tabs/mChapterTaskBtn", {T("ui_task_list_txt_chapter"), "chapter_1"}, {0.5f}},
        {"Root/Left/Tabs/mDailyTaskBtn", {T("ui_task_list_txt_daily")}, {}},
        {"Root/Left/Tabs/mAllTaskBtn", {T("ui_task_list_txt_commission"), "npc_501", "npc_502", T("ui_task_list_txt_chapter"), "chapter_1", T("ui_task_list_txt_daily")}, {0.5f, 0.0f, 0.0f}},
    };
    // The screen opens on the tab for all tasks, so that one comes last: every press here changes
    // the tab and makes the screen list and choose again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        Click(screen, c.tab);
        Step();
        EXPECT_EQ(Listed(), c.listed);
        EXPECT_EQ(Marks(list), c.marks);
    }
    // The daily tab chooses nothing: an empty pane, the trace button shown and doing nothing.
    Click(screen, "Root/Left/Tabs/mDailyTaskBtn");
    EXPECT_EQ(TextAt(screen, "Root/Right/mTitleRgiht"), "");
    EXPECT_TRUE(TraceShown(list));
    // With nothing chosen, the click must neither send a request nor lead to a task.
    Click(screen, "Root/Right/mDeliveryBtn");
    EXPECT_TRUE(server->sent().empty());
    EXPECT_TRUE(gotos.empty());
}

TEST_F(TaskListTest, WithoutRunningDelegationTasksTheChapterIsChosen) {
    auto list = Screen();
    // With no running tasks the commission section loses its title as well, while the daily title
    // stays with nothing under it. The delegation tab below is therefore wholly empty.
    EXPECT_EQ(Listed(), std::vector<std::string>({T("ui_task_list_txt_chapter"), "chapter_1", T("ui_task_list_txt_daily")}));
    EXPECT_EQ(TextAt(screen, "Root/Right/mTitleRgiht"), "chapter_1");
    EXPECT_EQ(TextAt(screen, "Root/Right/mDesc"), "story_100");
    Click(screen, "Root/Left/Tabs/mNpcTaskBtn");
    EXPECT_TRUE(Listed().empty());
}

TEST_F(TaskListTest, PressingTheCurrentTabRedrawsNothingAndAnotherRestylesTheTabs) {
    Running({{501, 0, ""}});
    auto list = Screen();
    // This is a copy, so equality after the click means the same entries are still in place and
    // were not built again.
    const auto before = list->list_ga_task;
    const std::string layoutSprite = Get<engine::Image>(screen, "Root/Left/Tabs/mAllTaskBtn/BG")->sprite();
    Click(screen, "Root/Left/Tabs/mAllTaskBtn");
    EXPECT_EQ(list->list_ga_task, before);
    EXPECT_EQ(Get<engine::Image>(screen, "Root/Left/Tabs/mAllTaskBtn/BG")->sprite(), layoutSprite);
    Click(screen, "Root/Left/Tabs/mChapterTaskBtn");
    EXPECT_EQ(Get<engine::Image>(screen, "Root/Left/Tabs/mChapterTaskBtn/BG")->sprite(), "UI_Common_Btn_01");
    EXPECT_EQ(Get<engine::Image>(screen, "Root/Left/Tabs/mAllTaskBtn/BG")->sprite(), "UI_Common_Btn_02");
    EXPECT_EQ(Get<engine::Image>(screen, "Root/Left/Tabs/mChapterTaskBtn/Icon")->color(),
              engine::Color(48.0f / 255.0f, 67.0f / 255.0f, 94.0f / 255.0f, 1.0f));
    // The tab left behind keeps white text at an alpha of 77/255, about 0.3.
    EXPECT_EQ(Get<engine::Text>(screen, "Root/Left/Tabs/mAllTaskBtn/mAllTaskText")->color(), engine::Color(1.0f, 1.0f, 1.0f, 77.0f / 255.0f));
}

TEST_F(TaskListTest, BringAndCaptureLinesShowWhatIsHeld) {
    Running({{501, 0, ""}, {502, 77, "<color=red>Bandit</color>"}});
    Hold(31, 2);
    auto list = Screen();
    using Line = std::tuple<std::string, std::string, bool>;
    // One stack of 2 against a need of 5 gives (2/5). The format takes the count first and then
    // the item, which appears here as its id, 31.
    EXPECT_EQ(Lines(list), std::vector<Line>({{app::CompositeFormat::Format(T("ui_task_list_txt_need"), {"5", "31"}), "(2/5)", false}}));
    // Fill-ins without a source stay empty.
    EXPECT_EQ(TextAt(screen, "Root/Right/mDesc"), "Bring  to ");
    // A second stack brings the total to 2 + 3 = 5, which meets the need. A met line drops its
    // progress text and shows the check mark.
    Hold(31, 3);
    list->BtnClickTask(0);
    EXPECT_EQ(Lines(list), std::vector<Line>({{app::CompositeFormat::Format(T("ui_task_list_txt_need"), {"5", "31"}), "", true}}));
    // The capture target's name is shown with its markup neutralised.
    list->BtnClickTask(1);
    const auto lines = Lines(list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::get<1>(lines[0]), "(0/1)");
    EXPECT_EQ(std::get<0>(lines[0]).find("<color"), std::string::npos);
    EXPECT_NE(std::get<0>(lines[0]).find("Bandit"), std::string::npos);
    auto own = std::make_shared<app::WorldTroop>();
    // The captive list holds troop ids, and 77 is the target troop of task 502, so its line turns
    // from (0/1) to done on the next draw.
    own->ListCaptive = {77};
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    list->BtnClickTask(1);
    EXPECT_EQ(std::get<2>(Lines(list)[0]), true);
    // The rewards show their counts.
    ASSERT_FALSE(list->list_ga.empty());
    // Rewards follow the requirement lines in list_ga, so the last element is the reward of 502:
    // 10 + 502 % 10 = 12.
    EXPECT_EQ(TextAt(list->list_ga.back(), "NumBG/mNum"), "12");
}

TEST_F(TaskListTest, ChapterLinesMarkDoneTasksAndTheTraceButtonHidesWhenAllAreDone) {
    auto& store = Chapters();
    store.RunTasks[101] = 3;
    // The key alone marks a task as done, even with the value false. So 103 gets its check mark
    // with no entry in RunTasks, while 102, which is in neither map, shows (0/3).
    store.FinishTasks[103] = false;
    Running({{502, 77, "bandit"}});
    auto list = Screen();
    // The one delegation task takes index 0, which puts the chapter at index 1.
    list->BtnClickTask(1);
    using Line = std::tuple<std::string, std::string, bool>;
    EXPECT_EQ(Lines(list), std::vector<Line>({{"task_101", "(3/5)", false}, {"task_102", "(0/3)", false}, {"task_103", "", true}}));
    const float y0 = list->list_ga[0]->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    // Lines are stacked downwards with falling y; the third lies two steps below the first, 120
    // units in all.
    EXPECT_EQ(list->list_ga[2]->GetComponent<engine::RectTransform>()->anchoredPosition().y, y0 - 120.0f);
    EXPECT_TRUE(TraceShown(list));
    // After these two changes each task is done in its own way: 101 by reaching 5 of 5, 102 by a
    // true entry and 103 by a false one. Nothing is left to trace, so the button hides.
    store.RunTasks[101] = 5;
    store.FinishTasks[102] = true;
    list->BtnClickTask(1);
    EXPECT_FALSE(TraceShown(list));
    // The button has to come back for an unfinished delegation task, so its visibility must follow
    // each new choice.
    list->BtnClickTask(0);
    EXPECT_TRUE(TraceShown(list));
}

TEST_F(TaskListTest, TracingTheChapterClosesAndLeadsToEachRunningUnfinishedTaskInTableOrder) {
    auto& store = Chapters();
    // The tasks are entered out of order, yet 101 has to come before 103. A progress of 0 still
    // counts as running, and 102 drops out because it has a key in FinishTasks.
    store.RunTasks[103] = 1;
    store.RunTasks[101] = 0;
    store.RunTasks[102] = 2;
    store.FinishTasks[102] = false;
    // No delegation task is running, so the chapter is chosen on opening and the trace button acts
    // on it.
    Screen();
    Click(screen, "Root/Right/mDeliveryBtn");
    Step();
    EXPECT_FALSE(engine::Alive(screen));
    EXPECT_EQ(gotos, std::vector<std::int32_t>({101, 103}));
}

TEST_F(TaskListTest, TracingADelegationTaskKeepsTheScreenOpen) {
    Running({{502, 77, "bandit"}});
    auto list = Screen();
    const auto listed = Listed();
    Click(screen, "Root/Right/mDeliveryBtn");
    Step();
    EXPECT_TRUE(engine::Alive(screen));
    // A delegation task is traced by one request to the server, where the chapter leads to its
    // tasks locally and closes the screen.
    EXPECT_EQ(server->SentOf<msg::task::TraceDelegationTaskReq>(Code::Msg_Task_TraceDelegationTaskReq).size(), 1u);
    EXPECT_EQ(Listed(), listed);
    EXPECT_TRUE(gotos.empty());
}

TEST_F(TaskListTest, ARunningTaskWithoutARowIsLeftOut) {
    // The id without a row comes first, so skipping it must not keep 501 behind it from being
    // listed.
    Running({{999, 0, ""}, {501, 0, ""}});
    engine::LogCapture log;
    Screen();
    EXPECT_EQ(Listed(), std::vector<std::string>({T("ui_task_list_txt_commission"), "npc_501", T("ui_task_list_txt_chapter"), "chapter_1", T("ui_task_list_txt_daily")}));
    EXPECT_TRUE(log.Contains("999"));
}

TEST_F(TaskListTest, AnEndlessRunningListIsCutWithOneLogLine) {
    // Repeating one id is enough to pass the limit by five, because running tasks are listed one
    // by one and not merged by id.
    std::vector<std::tuple<std::int32_t, std::int64_t, std::string>> many(UITaskList::kMaxDelegationEntries + 5, {501, 0, ""});
    Running(many);
    engine::LogCapture log;
    auto list = Screen();
    EXPECT_EQ(list->DicTaskGa.size(), static_cast<std::size_t>(UITaskList::kMaxDelegationEntries) + 1);  // and the chapter
    const auto cut = std::count_if(log.Entries().begin(), log.Entries().end(),
                                   [](const engine::LogEntry& e) { return e.message.find("running delegation tasks") != std::string::npos; });
    // Five tasks are dropped but one line is logged, so the message belongs to the cut as a whole
    // and a huge list cannot flood the log.
    EXPECT_EQ(cut, 1);
}

}  // namespace
