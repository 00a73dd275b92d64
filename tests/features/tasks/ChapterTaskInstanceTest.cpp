/*
 * Tests the chapter task store by injecting server notices and claim answers and reading its
 * public state. A notice lists finished tasks, each with a claimed flag, and running tasks with
 * their progress; from these and the Chapter_task table the store works out the current chapter.
 * Claim answers then update the flags, move the chapter on and trigger events, hooks and the
 * reward screen. The remaining tests cover progress counts, the one-time chapter tip, task texts,
 * and a reset that happens while the store is publishing.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "core/GameEventID.h"
#include "features/city/CityInstance.h"
#include "features/items/RewardInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/PlayerPrefs.h"
#include "protocol/MsgCode.h"
#include "protocol/task.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tests/features/tasks/TasksFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::ChapterTaskInstance;
using msg::MsgCode;

// Chapter rows and task rows share one table and one id space, which the helpers below number by
// chapter so that expected ids can be read off.
class ChapterStoreTest : public taskstest::TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        store().Init();
        // Run a second time on purpose: the tests expect one event per notice, so a repeated Init
        // must not subscribe twice.
        store().Init();
        Listen(core::ChapterTaskListRefresh);
        // The hooks are replaced by counters, so tests can tell whether a claim reached them and
        // how often.
        store().hooks().gotoClear = [this] { ++gotoClears; };
        ui::UIKitHooks::Current().nextCheckBtnState = [this] { ++btnChecks; };
        for (const char* name : {features::RewardInstance::kScreen, ChapterTaskInstance::kTipScreen}) AddScreen(name);
        RegisterScreens({features::RewardInstance::kScreen, ChapterTaskInstance::kTipScreen});
        // The reward and tip screens need rows and templates, because the tests look for them
        // among the open screens.
        SetRows({{features::RewardInstance::kScreen, 1, false}, {ChapterTaskInstance::kTipScreen, 1, false}});
        UsePack();
    }
    static ChapterTaskInstance& store() { return ChapterTaskInstance::Instance(); }

    // Chapter c: chapter row c * 100, task rows c * 100 + 1 .. c * 100 + tasks.
    void AddChapter(std::int32_t chapter, std::int32_t tasks) {
        // Order 0 marks the row of the chapter itself; its tasks count from 1. Chapter 2 with one
        // task gives rows 200 and 201.
        AddRowOf(chapter * 100, chapter, 0);
        for (std::int32_t t = 1; t <= tasks; ++t) AddRowOf(chapter * 100 + t, chapter, t);
    }
    void AddRowOf(std::int32_t id, std::int32_t chapter, std::int32_t order, std::int32_t type = 0,
                  const std::string& desc = "", std::int64_t p1 = 0, std::int32_t p2 = 0, std::int32_t p3 = 0) {
        ExcelToProtobuf::Chapter_task row;
        row.set_id(id);
        row.set_chapter(chapter);
        row.set_order(order);
        row.set_type(type);
        row.set_desc(desc);
        row.set_param1(p1);
        row.set_param2(p2);
        row.set_param3(p3);
        // Only the chapter row carries a reward, with the chapter number as its count.
        if (order == 0) {
            auto* r = row.add_reward();
            r->set_id(1);
            r->set_count(chapter);
        }
        AddRow("Table_Chapter_task", tables_test::Entry(id, row));
    }
    // In finished, the flag tells whether the reward has been claimed: false means done but still
    // waiting. In run, the value is the progress.
    void Notice(std::vector<std::pair<std::int32_t, bool>> finished, std::vector<std::pair<std::int32_t, std::int64_t>> run = {}) {
        msg::task::ChapterTaskListNtf ntf;
        for (auto [id, claimed] : finished) (*ntf.mutable_finishtasks())[id] = claimed;
        for (auto [id, progress] : run) (*ntf.mutable_runtasks())[id] = progress;
        // Each notice also carries a delegation task, so the first test can check that this part
        // is handed on.
        ntf.mutable_delegationtasks()->add_runningtasks()->set_npctaskid(44);
        server->Inject(MsgCode::Msg_Task_ChapterTaskListNtf, ntf);
    }
    // A code of 0 accepts the claim; any other value refuses it. The id may name a task row or a
    // chapter row.
    void Claim(std::int32_t id, std::int32_t code = 0) {
        msg::task::ChapterTaskGetRewardAck ack;
        ack.set_code(code);
        ack.set_taskcfgid(id);
        server->Inject(MsgCode::Msg_Task_ChapterTaskGetRewardAck, ack);
    }

    int gotoClears = 0;
    int btnChecks = 0;
};

TEST_F(ChapterStoreTest, TheCurrentChapterIsTheFirstWhoseChapterRowTheServerDoesNotList) {
    AddChapter(1, 2);
    AddChapter(2, 1);
    AddChapter(3, 1);
    EXPECT_EQ(store().NowChapterNumber, 0);
    Notice({{100, false}, {101, true}}, {{102, 4}});
    // Being listed is enough, whatever the claimed flag says: row 100 is present with false and
    // row 200 is absent, so chapter 2 is current.
    EXPECT_EQ(store().NowChapterNumber, 2);  // chapter 1's row listed while its reward waits
    EXPECT_EQ(store().MaxChapterNumber, 2);
    EXPECT_EQ(store().RunTasks.at(102), 4);
    // The fixture records event ids as text, and exactly one refresh may follow a notice.
    EXPECT_EQ(events, std::vector<std::string>{"31077"});
    // The delegation lists go on to the delegation store.
    ASSERT_NE(features::TaskInstance::Instance().PlayerDelegationTaskListInfo(), nullptr);
    EXPECT_EQ(features::TaskInstance::Instance().PlayerDelegationTaskListInfo()->runningtasks(0).npctaskid(), 44);

    // Lists every chapter row, so no chapter qualifies as current and the store falls back on the
    // highest number it has reached, here 2.
    Notice({{100, true}, {200, true}, {300, true}});
    EXPECT_EQ(store().NowChapterNumber, 2);  // all listed: the highest stays
    // With that memory cleared there is nothing to fall back on, and the last chapter of the table
    // is used.
    store().MaxChapterNumber = 0;
    Notice({{100, true}, {200, true}, {300, true}});
    EXPECT_EQ(store().NowChapterNumber, 3);  // from nothing: the table's last row
}

TEST_F(ChapterStoreTest, ACompleteCurrentChapterGetsItsRowWaitingToBeClaimed) {
    AddChapter(1, 2);
    AddChapter(2, 1);
    // Both tasks are claimed, but the server does not list row 100.
    Notice({{101, true}, {102, true}});
    // The row that the store adds by itself does not move the chapter on, although a row listed by
    // the server would.
    EXPECT_EQ(store().NowChapterNumber, 1);
    ASSERT_EQ(store().FinishTasks.count(100), 1u);
    // False means that the chapter's reward can now be claimed.
    EXPECT_FALSE(store().FinishTasks.at(100));
}

TEST_F(ChapterStoreTest, ClaimingTheLastTaskOfAChapterMarksItsRowAndAnnouncesOnce) {
    AddChapter(1, 2);
    AddChapter(2, 1);
    Notice({{101, true}, {102, false}});
    // Removes the notice's own refresh, so the list afterwards holds only what the claim
    // published.
    events.clear();
    Claim(102);
    EXPECT_TRUE(store().FinishTasks.at(102));
    ASSERT_EQ(store().FinishTasks.count(100), 1u);
    // Claiming 102 completes the chapter's tasks, so its row appears as unclaimed without a new
    // notice from the server.
    EXPECT_FALSE(store().FinishTasks.at(100));
    EXPECT_FALSE(store().NowTaskIsChapter);
    EXPECT_EQ(events, std::vector<std::string>{"31077"});
    EXPECT_EQ(gotoClears, 1);
    EXPECT_EQ(btnChecks, 1);
}

TEST_F(ChapterStoreTest, ClaimingAChapterMovesOnButNeverPastTheLastChapter) {
    AddChapter(1, 1);
    AddChapter(2, 1);
    Notice({});
    events.clear();
    Claim(100);
    EXPECT_TRUE(store().NowTaskIsChapter);
    EXPECT_EQ(store().NowChapterNumber, 2);
    EXPECT_EQ(store().MaxChapterNumber, 2);
    // Claiming a chapter row publishes no refresh, unlike claiming a task row.
    EXPECT_TRUE(events.empty());
    // The reward screen opens asynchronously and needs a few frames.
    Step(3);
    EXPECT_NE(ui().FindOpen(features::RewardInstance::kScreen), nullptr);
    Claim(200);
    // There is no chapter 3, so the number stays at the last one.
    EXPECT_EQ(store().NowChapterNumber, 2);
}

TEST_F(ChapterStoreTest, RefusedClaimsChangeNothingAndClaimsWithoutARowAreOnlyRecorded) {
    AddTip(50, "tips_not_yet");
    AddText("tips_not_yet", "Not yet");
    AddChapter(1, 1);
    Notice({});
    events.clear();
    // Code 50 has a tip row, so the refusal shows its text; task 101 stays unlisted and neither
    // the event nor the hook fires.
    Claim(101, 50);
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Not yet"});
    EXPECT_EQ(store().FinishTasks.count(101), 0u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(gotoClears, 0);

    // No table row has this id. The claim is still stored and announced, but the chapter stays and
    // the button check is not run.
    Claim(999);
    EXPECT_TRUE(store().FinishTasks.at(999));
    EXPECT_EQ(events, std::vector<std::string>{"31077"});
    EXPECT_EQ(store().NowChapterNumber, 1);
    EXPECT_EQ(btnChecks, 0);
}

TEST_F(ChapterStoreTest, ProgressCountsOnlyClaimedTasks) {
    AddChapter(1, 5);
    Notice({{101, true}, {102, true}, {103, false}});
    // Two of five: 103 is finished but unclaimed, 104 and 105 are not listed, and the chapter row
    // 100 is not counted as a task.
    EXPECT_EQ(store().GetChapterProgress(1), (std::array<std::int32_t, 2>{2, 5}));
    EXPECT_FALSE(store().CheckChapterFinish(1));
    // Zero tasks out of zero counts as finished, so callers that need a real chapter must check
    // its id, which is 0 for an unknown one.
    EXPECT_TRUE(store().CheckChapterFinish(9));  // no task rows
    EXPECT_EQ(store().GetChapterID(1), 100);
    EXPECT_EQ(store().GetChapterID(9), 0);
}

TEST_F(ChapterStoreTest, AChaptersTipShowsOncePerPlayerAndChapter) {
    auto& game = app::GameInstance::Instance();
    game.mPID = 7;
    EXPECT_TRUE(store().CheckChapterTip(2));
    Step(3);
    EXPECT_NE(ui().FindOpen(ChapterTaskInstance::kTipScreen), nullptr);
    EXPECT_FALSE(store().CheckChapterTip(2));
    // The key joins the player id and the chapter, which is why player 8 sees the tip for chapter
    // 2 again below.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("7ChapterTip_2"), 1);
    game.mPID = 8;
    EXPECT_TRUE(store().CheckChapterTip(2));
}

TEST_F(ChapterStoreTest, TaskTextsFillTheirArgumentsByType) {
    ExcelToProtobuf::Item item;
    item.set_name("item_name_55");
    AddRow("Table_Item", tables_test::Entry(55, item));
    AddText("item_name_55", "Iron");
    AddText("d_item", "Bring {0} {1}");
    AddText("d_arena", "Reach {1} {2}");
    AddText("d_city", "Hold {0}");
    AddText("d_revive", "Return to {1}");
    AddText("ui_arena_level_txt_03", "Silver");
    AddText("ui_arena_stage_txt_12", "XII");
    AddText("city_k", "Kingdom seat");
    AddText("city_r", "Home town");
    ExcelToProtobuf::Arena arena;
    // The task names level 4 and stage 2; the matching row's rank 3 and grade 12 then pick the
    // text keys ending in 03 and 12.
    arena.set_id(1);
    arena.set_level(4);
    arena.set_stage(2);
    arena.set_rank(3);
    arena.set_grade(12);
    AddRow("Table_Arena", tables_test::Entry(1, arena));
    // The 7 ties this city to kingdom 7, the one the player joins further down.
    AddCity(10, {}, 7, 5, "city_k");
    AddCity(11, {}, 0, 2, "city_r");
    AddRowOf(1, 1, 1, 1001, "d_item", 3, 55);
    AddRowOf(2, 1, 2, 7701, "d_arena", 0, 4, 2);
    AddRowOf(3, 1, 3, 7701, "d_arena", 0, 5, 5);
    AddRowOf(4, 1, 4, 7003, "d_city", 6);
    AddRowOf(5, 1, 5, 7004, "d_revive", 0, 9);
    // The first parameter fills {0} as a plain number; the second is an item id and fills {1} with
    // the item's name.
    EXPECT_EQ(store().GetChapterDesc(1), "Bring 3 Iron");
    EXPECT_EQ(store().GetChapterDesc(2), "Reach Silver XII");
    // No Arena row has level 5 and stage 5, so the raw parameters are shown.
    EXPECT_EQ(store().GetChapterDesc(3), "Reach 5 5");
    EXPECT_EQ(store().GetChapterDesc(4), "Hold 6");  // no kingdom, no revive city: the number stays
    EXPECT_EQ(store().GetChapterDesc(5), "Return to 9");
    features::CityInstance::Instance().ReviveCityID = 11;
    EXPECT_EQ(store().GetChapterDesc(4), "Hold Home town");
    EXPECT_EQ(store().GetChapterDesc(5), "Return to Home town");
    features::KingdomInstance::Instance().PlayerKingdomId = 7;
    // Once the player has a kingdom, its city takes the place of the revive city.
    EXPECT_EQ(store().GetChapterDesc(4), "Hold Kingdom seat");
    features::KingdomInstance::Instance().PlayerKingdomId = 8;
    // Kingdom 8 has no city, and the text goes back to the number rather than to the revive city,
    // which is still set.
    EXPECT_EQ(store().GetChapterDesc(4), "Hold 6");
    EXPECT_EQ(store().GetChapterDesc(404), "");
}

TEST_F(ChapterStoreTest, AResetInsideTheRefreshEventLeavesTheNextStoreEmpty) {
    AddChapter(1, 1);
    // Its address identifies the subscription, so it only has to exist and its value is not used.
    static int token;
    core::EventManager::Instance().Subscribe(
        core::ChapterTaskListRefresh, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &token));
    Notice({});
    // The reset runs in the middle of handling the notice. Anything the store wrote after
    // publishing would bring chapter 1 back, so its state has to be complete before the event goes
    // out.
    EXPECT_EQ(store().NowChapterNumber, 0);
}

}  // namespace
