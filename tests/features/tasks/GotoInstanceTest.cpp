/*
 * Follows a task from SendGoto to its end in the goto store. Tasks with a button chain go to the
 * guide store's showBtnGuide hook, which the fixture replaces with a recorder, while the others
 * send GoToTaskReq, and an injected GoToTaskAck then fills in the target. The two tests check this
 * choice first, then how steering and the clear hook undo a target. The stores are shared
 * instances, so hooks and Init must be in place before a test body runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GotoInstance.h"
#include "features/tasks/GuideInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/map.pb.h"
#include "tables/task/Chapter_task.pb.h"
#include "tests/features/tasks/TasksFixture.h"

namespace {

using features::GotoInstance;

class GotoStoreTest : public taskstest::TasksFixture {
protected:
    void SetUp() override {
        TasksFixture::SetUp();
        GotoInstance::InstallHooks();
        features::GuideInstance::Instance().hooks().showBtnGuide = [this](const std::vector<std::int32_t>& ids) {
            chains.push_back(ids);
        };
        AddSwitch(1, "task_auto_finish", true, true);
        store().Init();
        store().Init();  // a second entry of the login scene subscribes nothing twice
    }
    void Task(std::int32_t id, std::int32_t type) {
        ExcelToProtobuf::Chapter_task row;
        row.set_id(id);
        row.set_type(type);
        AddRow("Table_Chapter_task", tables_test::Entry(id, row));
    }
    std::vector<std::int32_t> Requested() const {
        std::vector<std::int32_t> ids;
        // Ids come back in sending order, so a test can compare the whole list.
        for (const auto& r : server->SentOf<msg::map::GoToTaskReq>(msg::MsgCode::Msg_Map_GoToTaskReq)) ids.push_back(r->taskid());
        return ids;
    }
    // The answer carries task id 1 whatever was asked for. The second test asks for 9 and still
    // gets its target, so the store does not match answers to requests by task id.
    void Answer(std::int64_t sprite, float x, float z, std::int32_t city) {
        msg::map::GoToTaskAck ack;
        ack.set_taskid(1);
        ack.set_spriteid(sprite);
        ack.set_posx(x);
        ack.set_posz(z);
        ack.set_citycfgid(city);
        server->Inject(msg::MsgCode::Msg_Map_GoToTaskAck, ack);
    }
    static GotoInstance& store() { return GotoInstance::Instance(); }
    std::vector<std::vector<std::int32_t>> chains;
};

TEST_F(GotoStoreTest, ScreenTasksStartTheirButtonChainAndOthersAskTheServer) {
    Task(7, 7403);
    Task(8, 4102);
    Task(9, 102);
    EXPECT_TRUE(store().AutoInteractive);
    store().SendGoto(7);
    EXPECT_EQ(chains, (std::vector<std::vector<std::int32_t>>{{2009, 5002}}));
    EXPECT_FALSE(store().ReadyToGoto);  // the chain took it
    EXPECT_EQ(store().GotoTaskId, 0);
    store().SendGoto(8);
    // Button 12001 comes twice in this chain, so repeated ids have to be kept.
    EXPECT_EQ(chains.back(), (std::vector<std::int32_t>{2004, 12001, 12002, 12001}));
    EXPECT_EQ(features::heroes::TroopInstance::Instance().showTaskId, 8);
    EXPECT_TRUE(Requested().empty());

    store().SendGoto(9);
    store().SendGoto(404);  // no row: asked for like any task led on the map
    EXPECT_EQ(Requested(), (std::vector<std::int32_t>{9, 404}));
    EXPECT_EQ(store().GotoTaskId, 404);
    EXPECT_TRUE(store().ReadyToGoto);
    // Still the two chains of tasks 7 and 8: the requests for 9 and 404 started none.
    EXPECT_EQ(chains.size(), 2u);
}

TEST_F(GotoStoreTest, TheAnswerSetsTheTargetSteeringDropsOnlyTheActionAndClearEndsIt) {
    Task(9, 102);
    store().SendGoto(9);
    Answer(0, 1, 2, 0);
    EXPECT_EQ(store().TargetSpriteId_Show, 0);  // nothing to lead to
    Answer(77, 12.5f, -3.0f, 1001);
    EXPECT_EQ(store().TargetSpriteId, 77);
    EXPECT_EQ(store().TargetSpriteId_Show, 77);
    EXPECT_EQ(store().CityCfgId, 1001);
    EXPECT_FLOAT_EQ(store().TargetPosX, 12.5f);
    EXPECT_FLOAT_EQ(store().TargetPosZ, -3.0f);

    store().AutoGoing = true;
    // SetUp ran Init twice, so a count of 2 here would mean that one stick movement is handled
    // twice.
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::JoystickMove), 1u);
    core::EventManager::Instance().Publish(core::JoystickMove);
    EXPECT_EQ(store().TargetSpriteId, 0);
    EXPECT_FALSE(store().AutoGoing);
    EXPECT_EQ(store().TargetSpriteId_Show, 77);  // the locator stays

    // A chapter reward ends the goto through the chapter store's hook.
    store().IsMoving = true;
    // Called through the hook and not on the goto store, so the wiring between the two stores is
    // checked as well.
    features::ChapterTaskInstance::Instance().hooks().gotoClear();
    EXPECT_EQ(store().TargetSpriteId_Show, 0);
    EXPECT_EQ(store().GotoTaskId, 0);
    EXPECT_EQ(store().CityCfgId, 0);
    EXPECT_FALSE(store().IsMoving);
}

}  // namespace
