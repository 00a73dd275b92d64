/*
 * Boots the game against a server running one scripted scenario, then checks the state of the
 * arena, city, guide, chapter and task singletons. The first half reads what the server's notices
 * left in them; the second half sends requests and waits for each answer to change the matching
 * store. The steps build on each other: a task must be received before it is tracked and finished.
 * The closing checks read the server's own log of received requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableRows.h"
#include "features/arena/ArenaInstance.h"
#include "features/city/CityInstance.h"
#include "features/shop/ShopInstance.h"
#include "features/tasks/ChapterTaskInstance.h"
#include "features/tasks/GuideInstance.h"
#include "features/tasks/TaskInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/task.pb.h"
#include "tables/city/City.pb.h"
#include "tables/task/Npc_task.pb.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using msg::MsgCode;

// The sign-in road of the "stores" scenario on the built pack: the feature stores fill from the
// server's notices, and the requests they and their screens send are answered.
class StoresRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        // The hooks go in before the test body starts the realm and boots, so the stores are
        // already listening when the first notices arrive.
        features::ArenaInstance::InstallHooks();
        features::CityInstance::InstallHooks();
        features::TaskInstance::InstallHooks();
        features::ChapterTaskInstance::InstallHooks();
        features::GuideInstance::InstallHooks();
        features::shop::ShopInstance::InstallHooks();
    }
    // Reads the region from the city table so that the expectation follows the table data; a city
    // without a row gives -1.
    static std::int32_t RegionOf(std::int32_t cityId) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_City>(cityId);
        return row == nullptr ? -1 : row->region();
    }
    // T cannot be deduced from a lambda, so callers name it. The fields are filled before the
    // message is handed to the sender.
    template <class T>
    static void Send(std::int32_t code, std::function<void(T&)> fill) {
        auto m = std::make_shared<T>();
        fill(*m);
        app::MessageSender::Send(code, m);
    }
};

TEST_F(StoresRoadTest, EveryStoreHoldsWhatTheNoticesSaidAndTheAnswersComeBack) {
    StartRealm({"--scenario", "stores"});
    Boot();
    ASSERT_TRUE(RunUntil(OnWorldMap)) << Steps();
    auto& arena = features::ArenaInstance::Instance();
    auto& city = features::CityInstance::Instance();
    auto& guide = features::GuideInstance::Instance();
    auto& chapters = features::ChapterTaskInstance::Instance();
    auto& tasks = features::TaskInstance::Instance();
    // Reaching the world map does not mean the notices have all been handled, so the test also
    // waits for a task entry and a revive city.
    ASSERT_TRUE(RunUntil([&] { return !tasks.DicNpcTask.empty() && city.ReviveCityID != 0; })) << Steps();

    EXPECT_EQ(arena.ArenaLevel(), 2);
    EXPECT_EQ(arena.ArenaStage(), 1);
    ASSERT_NE(arena.NowArena, nullptr);
    EXPECT_EQ(arena.NowArena->id(), 100201);
    EXPECT_EQ(arena.arenaCfgIds, std::vector<std::int32_t>{100101});

    EXPECT_EQ(city.ReviveCityID, 1001);
    EXPECT_EQ(city.VisitCityList, (std::vector<std::int32_t>{1001, 1002}));
    EXPECT_EQ(city.AirdropCityList, std::vector<std::int32_t>{2002});
    EXPECT_EQ(city.GetCityOwner(2002), 101);
    EXPECT_EQ(city.GetAllRegionIDInKingdom(101), (std::vector<std::int32_t>{11, RegionOf(2002)}));
    EXPECT_EQ(app::GameInstance::Instance().curShowCityCfgID(), 1001);  // the main troop's city entry

    EXPECT_EQ(guide.guideFinishMap.at(1), 1);
    EXPECT_EQ(guide.GetNewPlayerNowGuideId(), 4);  // stage 1 finished: its last step's next

    EXPECT_EQ(chapters.NowChapterNumber, 1);
    EXPECT_EQ(chapters.RunTasks.at(10102), 1);
    EXPECT_TRUE(chapters.FinishTasks.at(10101));

    ASSERT_NE(tasks.PlayerDelegationTaskListInfo(), nullptr);
    EXPECT_EQ(tasks.PlayerDelegationTaskListInfo()->runningtasks_size(), 1);
    EXPECT_EQ(tasks.DicNpcTask.at(-7)->taskid(), 22);
    // The entry for -7 exists with task 22 but has not been accepted yet; the receive request
    // below changes that.
    EXPECT_FALSE(tasks.IsNpcTaskRuning(-7));

    // The requests of the stores and their screens, answered by the server.
    Send<msg::city::ArenaRewardGetReq>(MsgCode::Msg_City_ArenaRewardGetReq, [](auto& m) { m.set_arenacfgid(100102); });
    // Waits on the size alone, then compares the whole list, so a wrong or misplaced id shows up
    // in the failure text.
    ASSERT_TRUE(RunUntil([&] { return arena.arenaCfgIds.size() == 2; })) << Steps();
    EXPECT_EQ(arena.arenaCfgIds, (std::vector<std::int32_t>{100101, 100102}));

    Send<msg::task::ChapterTaskGetRewardReq>(MsgCode::Msg_Task_ChapterTaskGetRewardReq, [](auto& m) { m.set_taskcfgid(10102); });
    // The key is awaited first because at() throws on a missing one.
    ASSERT_TRUE(RunUntil([&] { return chapters.FinishTasks.count(10102) > 0; })) << Steps();
    EXPECT_TRUE(chapters.FinishTasks.at(10102));

    Send<msg::task::ReceiveDelegationTaskReq>(MsgCode::Msg_Task_ReceiveDelegationTaskReq, [](auto& m) { m.set_npcspriteid(-7); });
    ASSERT_TRUE(RunUntil([&] { return tasks.IsNpcTaskRuning(-7); })) << Steps();
    ASSERT_NE(tasks.GetNowCaptiveTaskInfo(), nullptr);
    EXPECT_EQ(tasks.GetNowCaptiveTaskInfo()->targettroopid(), 30001);

    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Npc_task>(22);
    ASSERT_NE(row, nullptr);
    tasks.TrackTask(row);
    ASSERT_TRUE(RunUntil([&] { return tasks.NowTrackTaskInfo != nullptr; })) << Steps();
    EXPECT_EQ(tasks.NowTrackTaskInfo->targetposx(), 800.0f);

    // Finishing names the task id 22, while receiving named the sprite -7; both act on the entry
    // read under -7.
    Send<msg::task::FinishDelegationTaskReq>(MsgCode::Msg_Task_FinishDelegationTaskReq, [](auto& m) { m.set_npctaskid(22); });
    ASSERT_TRUE(RunUntil([&] { return tasks.IsNpcTaskFinish(-7); })) << Steps();
    EXPECT_FALSE(tasks.IsNpcTaskRuning(-7));

    // Static storage lets the closure use the counter without a capture and keeps both addresses
    // valid after the body returns, as the subscription is not removed here. The reset matters
    // when the test is repeated in one process.
    static int token;
    static int soldAnswers;
    soldAnswers = 0;
    // Subscribed before the request is sent, so the answer cannot slip past the counter.
    core::EventManager::Instance().Subscribe(core::SellItemAck1, core::MyEventAction<>::FromClosure([] { ++soldAnswers; }, &token));
    Send<msg::city::SellItemReq>(MsgCode::Msg_City_SellItemReq, [](auto& m) {
        m.set_citycfgid(1001);
        m.set_itemuid(77);
    });
    EXPECT_TRUE(game->WaitFor("RECV 1740 msg.city.SellItemReq cityCfgId: 1001 itemUid: 77"));
    ASSERT_TRUE(RunUntil([] { return soldAnswers == 1; })) << Steps();  // the shop store passes 1741 on
    // The trailing space stops a longer code that begins with the same digits from matching.
    // Exactly one entry each also rules out a request sent twice.
    for (const char* request : {"RECV 1716 ", "RECV 2302 ", "RECV 2305 ", "RECV 2307 ", "RECV 2309 "}) {
        EXPECT_EQ(game->Untaken(request).size(), 1u) << request;
    }
    EXPECT_TRUE(game->Untaken("ERROR").empty());
}

}  // namespace
