/*
 * Feeds the task store with injected server messages and checks what its queries make of them. An
 * NpcTaskNtf sets the offer of an npc, the answers to accept, trace and hand-in requests bring the
 * task list, and queries about an npc join the two with the Npc_task row for the kind of task.
 * Answers are announced as events, which the fixture records by number together with the tips
 * shown. The last tests cover lookups that work from tables and held items alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/WorldObject.h"
#include "core/GameEventID.h"
#include "features/tasks/TaskInstance.h"
#include "protocol/MsgCode.h"
#include "tables/task/Chapter_task.pb.h"
#include "tables/task/Npc.pb.h"
#include "tables/task/Task.pb.h"
#include "tests/features/tasks/TasksFixture.h"

namespace {

using features::TaskInstance;
using msg::MsgCode;
namespace tk = msg::task;

// Npcs on the map have negative ids here; the Npc table is looked up under the absolute value, so
// -12 belongs to row 12.
constexpr std::int64_t kNpcA = -12;
constexpr std::int64_t kNpcB = -13;

class TaskStoreTest : public taskstest::TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        store().Init();
        // A second Init must not subscribe again; the accept test below would then see its event
        // twice.
        store().Init();
        for (auto id : {core::ReceiveDelegationTask, core::TraceDelegationTask, core::FinishDelegationTask}) Listen(id);
        AddTip(40, "tips_no");
        AddText("tips_no", "No");
    }
    static TaskInstance& store() { return TaskInstance::Instance(); }

    void Offer(std::int64_t npc, std::int32_t task) {
        msg::map::NpcTaskNtf ntf;
        ntf.set_spriteid(npc);
        ntf.set_taskid(task);
        server->Inject(MsgCode::Msg_Map_NpcTaskNtf, ntf);
    }
    static tk::DelegationTaskInfo Info(std::int64_t npc, std::int32_t task, std::int64_t target = 0) {
        tk::DelegationTaskInfo info;
        info.set_receivenpctroopid(npc);
        info.set_npctaskid(task);
        info.set_targettroopid(target);
        return info;
    }
    // The list arrives with an accepted task.
    void Running(std::vector<tk::DelegationTaskInfo> running, std::vector<tk::DelegationTaskInfo> finished = {}) {
        tk::ReceiveDelegationTaskAck ack;
        for (auto& r : running) *ack.mutable_delegationtasks()->add_runningtasks() = r;
        for (auto& f : finished) *ack.mutable_delegationtasks()->add_finishtasks() = f;
        server->Inject(MsgCode::Msg_Task_ReceiveDelegationTaskAck, ack);
    }
    void AddNpc(std::int32_t id, std::int32_t type) {
        ExcelToProtobuf::Npc row;
        row.set_id(id);
        row.set_type(type);
        AddRow("Table_Npc", tables_test::Entry(id, row));
    }
    void AddTask(std::int32_t id, std::vector<std::pair<std::int32_t, std::int32_t>> require) {
        ExcelToProtobuf::Task row;
        row.set_id(id);
        for (auto [item, count] : require) {
            auto* r = row.add_require();
            r->set_id(item);
            r->set_count(count);
        }
        AddRow("Table_Task", tables_test::Entry(id, row));
    }
    // The order's own id stays at 1; taskcfgid is what selects the Task row.
    static msg::city::SingleTask Order(std::int32_t cfgId) {
        msg::city::SingleTask t;
        t.set_taskid(1);
        t.set_taskcfgid(cfgId);
        return t;
    }
};

TEST_F(TaskStoreTest, BeforeAnyListEveryQueryAnswersNothing) {
    Offer(kNpcA, 1);
    AddNpcTask(1, 2);
    // Null means that no list has arrived yet. The offer and the row are both there, so the
    // missing list alone makes the queries answer nothing.
    EXPECT_EQ(store().PlayerDelegationTaskListInfo(), nullptr);
    EXPECT_EQ(store().GetNowCaptiveTaskInfo(), nullptr);
    EXPECT_EQ(store().GetDelegationTaskInfo(kNpcA), nullptr);
    EXPECT_FALSE(store().IsNpcTaskSameType(kNpcA));
    EXPECT_FALSE(store().IsNpcTaskRuning(kNpcA));
    EXPECT_FALSE(store().IsNpcTaskCanFinish(kNpcA));
    EXPECT_FALSE(store().IsNpcTaskFinish(kNpcA));
    EXPECT_EQ(store().GetNpcTaskRunningByType(2), nullptr);
}

TEST_F(TaskStoreTest, ANewOfferReplacesTheOldAndAnOfferOfZeroIsNone) {
    AddNpcTask(1, 2);
    AddNpcTask(2, 2);
    Offer(kNpcA, 1);
    Running({Info(kNpcA, 1)});
    EXPECT_TRUE(store().IsNpcTaskRuning(kNpcA));
    ASSERT_NE(store().GetDelegationTaskInfo(kNpcA), nullptr);
    Offer(kNpcA, 2);
    // Npc and task id must both match: the list still has task 1 for this npc, but the offer is
    // now 2.
    EXPECT_FALSE(store().IsNpcTaskRuning(kNpcA));
    EXPECT_EQ(store().GetDelegationTaskInfo(kNpcA), nullptr);
    Offer(kNpcA, 0);
    EXPECT_EQ(store().DicNpcTask.count(kNpcA), 1u);  // the marker stays
    EXPECT_FALSE(store().IsNpcTaskSameType(kNpcA));
    EXPECT_FALSE(store().IsNpcTaskCanFinish(kNpcA));
    EXPECT_EQ(store().GetDelegationTaskInfo(kNpcA), nullptr);
}

TEST_F(TaskStoreTest, SameTypeCountsOnlyTasksOfOtherNpcs) {
    AddNpcTask(1, 2);
    AddNpcTask(3, 2);
    AddNpcTask(4, 1);
    Running({Info(kNpcA, 1)});
    // The running task 1 and the offered task 3 are both of type 2. For the npc that gave task 1
    // that is no clash, for the other one it is, and the offer of task 4, of type 1, ends it.
    Offer(kNpcA, 3);
    Offer(kNpcB, 3);
    EXPECT_FALSE(store().IsNpcTaskSameType(kNpcA));
    EXPECT_TRUE(store().IsNpcTaskSameType(kNpcB));
    Offer(kNpcB, 4);
    EXPECT_FALSE(store().IsNpcTaskSameType(kNpcB));
}

TEST_F(TaskStoreTest, ItemTasksCanBeHandedInWithEnoughItemsCaptiveTasksWithTheCaptive) {
    AddNpcTask(1, 1, {{7, 3}});
    AddNpcTask(2, 1);
    AddNpcTask(5, 2);
    Offer(kNpcA, 1);
    Offer(kNpcB, 2);
    Running({Info(kNpcA, 1), Info(kNpcB, 2)});
    Hold(7, 2);
    EXPECT_FALSE(store().IsNpcTaskCanFinish(kNpcA));
    // Hold adds to what is there: 2 and 1 make the 3 that task 1 requires.
    Hold(7, 1);
    EXPECT_TRUE(store().IsNpcTaskCanFinish(kNpcA));
    EXPECT_TRUE(store().IsNpcTaskCanFinish(kNpcB));  // nothing required

    auto own = std::make_shared<app::WorldTroop>();
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    Offer(-20, 5);
    Running({Info(-20, 5, 900)});
    EXPECT_FALSE(store().IsNpcTaskCanFinish(-20));
    // The target may stand anywhere in the captive list; 900 is found behind 899.
    own->ListCaptive = {899, 900};
    EXPECT_TRUE(store().IsNpcTaskCanFinish(-20));
    ASSERT_NE(store().GetNowCaptiveTaskInfo(), nullptr);
    EXPECT_EQ(store().GetNowCaptiveTaskInfo()->targettroopid(), 900);
    ASSERT_NE(store().GetNpcTaskRunningByType(2), nullptr);
    EXPECT_EQ(store().GetNpcTaskRunningByType(2)->id(), 5);
    // A running task without an Npc_task row has no kind and cannot be handed in.
    Offer(-21, 77);
    Running({Info(-21, 77)});
    EXPECT_TRUE(store().IsNpcTaskRuning(-21));
    EXPECT_FALSE(store().IsNpcTaskCanFinish(-21));
}

TEST_F(TaskStoreTest, CaptiveNpcsAreFoundUnderTheAbsoluteIdWithinTheInt32Range) {
    AddNpc(12, 5);
    AddNpc(13, 4);
    // Row 12 has type 5 and counts as captive, row 13 has type 4 and does not, and 14 has no row.
    // INT64_MIN has no positive counterpart in 64 bits, so the range must be checked before the
    // sign is dropped.
    const std::vector<std::pair<std::int64_t, bool>> cases = {
        {-12, true}, {12, true}, {-13, false}, {14, false},
        {(std::int64_t{1} << 32) + 12, false},   // wraps onto 12 as 32 bits
        {-(std::int64_t{1} << 32) - 12, false},
        {INT64_MIN, false},
    };
    for (auto [id, captive] : cases) EXPECT_EQ(TaskInstance::IsCaptive(id), captive) << id;
}

TEST_F(TaskStoreTest, AnswersReplaceTheListAndAnnounceItRefusalsOnlyShowTheirTip) {
    AddNpcTask(1, 2);
    Offer(kNpcA, 1);
    tk::ReceiveDelegationTaskAck refused;
    // The refusal carries a list on purpose: with a code other than 0 it must not be taken over.
    refused.set_code(40);
    *refused.mutable_delegationtasks()->add_runningtasks() = Info(kNpcA, 1);
    server->Inject(MsgCode::Msg_Task_ReceiveDelegationTaskAck, refused);
    EXPECT_EQ(store().PlayerDelegationTaskListInfo(), nullptr);
    EXPECT_TRUE(events.empty());
    Running({Info(kNpcA, 1)});
    EXPECT_EQ(events, std::vector<std::string>{"31078"});

    // A refused hand-in changes nothing and announces nothing.
    tk::FinishDelegationTaskAck handIn;
    handIn.set_code(40);
    server->Inject(MsgCode::Msg_Task_FinishDelegationTaskAck, handIn);
    EXPECT_TRUE(store().IsNpcTaskRuning(kNpcA));
    EXPECT_EQ(events.size(), 1u);
    // One tip for each of the two refusals, the accept and the hand-in.
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"No", "No"}));
    handIn.set_code(0);
    *handIn.mutable_delegationtasks()->add_finishtasks() = Info(kNpcA, 1);
    server->Inject(MsgCode::Msg_Task_FinishDelegationTaskAck, handIn);
    EXPECT_FALSE(store().IsNpcTaskRuning(kNpcA));
    // The task changes from running to finished because the new list has it under finishtasks and
    // no longer under runningtasks.
    EXPECT_TRUE(store().IsNpcTaskFinish(kNpcA));
    EXPECT_EQ(events.back(), "31080");
    handIn.clear_delegationtasks();  // no list: absent, read as empty
    server->Inject(MsgCode::Msg_Task_FinishDelegationTaskAck, handIn);
    EXPECT_EQ(store().PlayerDelegationTaskListInfo(), nullptr);
    EXPECT_FALSE(store().IsNpcTaskFinish(kNpcA));
}

TEST_F(TaskStoreTest, ATraceAnswerSetsTheTracedTaskOrClearsItAndAlwaysAnnounces) {
    Running({Info(kNpcA, 1)});
    // Running has just announced the accept event, which would otherwise lead the list compared at
    // the end.
    events.clear();
    tk::TraceDelegationTaskAck ok;
    *ok.mutable_taskinfo() = Info(kNpcA, 1, 5);
    *ok.mutable_delegationtasks()->add_runningtasks() = Info(kNpcB, 2);
    server->Inject(MsgCode::Msg_Task_TraceDelegationTaskAck, ok);
    ASSERT_NE(store().NowTrackTaskInfo, nullptr);
    EXPECT_EQ(store().NowTrackTaskInfo->targettroopid(), 5);
    EXPECT_EQ(store().PlayerDelegationTaskListInfo()->runningtasks(0).receivenpctroopid(), kNpcB);
    // The copy keeps its task info, so the cleared trace below comes from the code and not from a
    // missing task.
    tk::TraceDelegationTaskAck refused = ok;
    refused.set_code(40);
    refused.clear_delegationtasks();
    server->Inject(MsgCode::Msg_Task_TraceDelegationTaskAck, refused);
    EXPECT_EQ(store().NowTrackTaskInfo, nullptr);
    // This refusal has no list, and the one from the previous answer stays.
    EXPECT_EQ(store().PlayerDelegationTaskListInfo()->runningtasks(0).receivenpctroopid(), kNpcB);
    EXPECT_EQ(events, (std::vector<std::string>{"31079", "31079"}));
    // Code 40 has a tip and the accept and hand-in answers show it, but a refused trace stays
    // silent.
    EXPECT_TRUE(tipRoot->Tips().empty());
}

TEST_F(TaskStoreTest, TrackingSendsATraceOnlyForNpcTasksThatAreNotItemTasks) {
    AddNpcTask(1, 1, {{7, 1}});
    AddNpcTask(2, 2);
    ExcelToProtobuf::Npc_task items;
    items.set_id(1);
    items.set_type(1);
    ExcelToProtobuf::Npc_task captive;
    captive.set_id(2);
    captive.set_type(2);
    ExcelToProtobuf::Chapter_task chapter;
    // Same id as the captive task, so the kind of row passed in has to decide, not the number.
    chapter.set_id(2);
    store().TrackTask(&items);
    store().TrackTask(&chapter);
    store().TrackTask(nullptr);
    EXPECT_TRUE(server->sent().empty());
    store().TrackTask(&captive);
    const auto sent = server->SentOf<tk::TraceDelegationTaskReq>(MsgCode::Msg_Task_TraceDelegationTaskReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->npctaskid(), 2);
    EXPECT_TRUE(sent[0]->dialog());
    EXPECT_FALSE(sent[0]->has_taskinfo());
}

TEST_F(TaskStoreTest, TheCityShowingANeededItemIsTheFirstStoredThatListsIt) {
    AddCity(3, {1, 2});
    AddCity(1, {7});
    AddCity(2, {7});
    ExcelToProtobuf::Npc_task task;
    // No requirement yet, so there is no item to look for and the answer is null, as it is for a
    // null task.
    EXPECT_EQ(TaskInstance::GetCityByNpcTaskNeedItem(&task), nullptr);
    EXPECT_EQ(TaskInstance::GetCityByNpcTaskNeedItem(nullptr), nullptr);
    auto* r = task.add_require();
    r->set_id(7);
    ASSERT_NE(TaskInstance::GetCityByNpcTaskNeedItem(&task), nullptr);
    // Cities were stored as 3, 1, 2. City 3 does not list item 7, and city 1 comes before city 2.
    EXPECT_EQ(TaskInstance::GetCityByNpcTaskNeedItem(&task)->id(), 1);
    // Changes the requirement inside the task; no city lists item 9.
    r->set_id(9);
    EXPECT_EQ(TaskInstance::GetCityByNpcTaskNeedItem(&task), nullptr);
}

TEST_F(TaskStoreTest, AnOrdersNeedIsTheFirstUnmetRequirement) {
    AddTask(1, {});
    AddTask(2, {{10, 5}, {11, 3}});
    AddTask(3, {{12, 0}, {13, -2}});
    using V = std::array<std::int32_t, 3>;
    // One order with the amounts held of items 10 and 11. The missing triple is the amount held,
    // the amount needed and the index of the requirement. For task 2 with 7 and 1 held, item 10 is
    // covered and item 11 has 1 of 3 at index 1, so {1, 3, 1}. Counts of 0 or less are met with
    // nothing held, and index -1 marks an order without a Task row.
    struct Case {
        std::int32_t task;
        std::int64_t heldA, heldB;
        bool met;
        V missing;
    };
    const Case cases[] = {
        {1, 0, 0, true, V{0, 0, 0}},
        {2, 2, 0, false, V{2, 5, 0}},
        {2, 7, 1, false, V{1, 3, 1}},
        {2, 5, 3, true, V{0, 0, 0}},
        {3, 0, 0, true, V{0, 0, 0}},
        {404, 0, 0, false, V{0, 0, -1}},  // no Task row: unmet
    };
    for (const auto& c : cases) {
        // Hold adds up, so items from the case before have to go first.
        features::ItemInstance::Instance().PlayerItems.clear();
        if (c.heldA > 0) Hold(10, c.heldA);
        if (c.heldB > 0) Hold(11, c.heldB);
        EXPECT_EQ(TaskInstance::CheckTaskNeedMet(Order(c.task)), c.met) << c.task << " " << c.heldA;
        EXPECT_EQ(TaskInstance::CheckTaskNeedMissing(Order(c.task)), c.missing) << c.task << " " << c.heldA;
    }
}

TEST_F(TaskStoreTest, AResetInsideTheAcceptEventLeavesTheNextStoreEmpty) {
    // Its address identifies the subscriber; being static, it stays valid after the test returns.
    static int token;
    core::EventManager::Instance().Subscribe(
        core::ReceiveDelegationTask, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &token));
    Running({Info(kNpcA, 1)});
    // The reset runs while the accept answer is still being handled. store() fetches the instance
    // anew, so a list here would mean that the old answer had reached the new store.
    EXPECT_EQ(store().PlayerDelegationTaskListInfo(), nullptr);
}

}  // namespace
