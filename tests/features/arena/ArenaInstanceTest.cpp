#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "core/GameEventID.h"
#include "features/arena/ArenaInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/player.pb.h"
#include "tables/combat/Arena.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::ArenaInstance;
using msg::MsgCode;

class ArenaStoreTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ArenaInstance::InstallHooks();
        app::PlayerInfoInstance::Instance().Init();
        store().Init();
        store().Init();  // once subscribed, however often
        store().hooks().showReward = [this](const std::map<std::int32_t, std::int32_t>& r) { shownRewards.push_back(r); };
        Listen(core::GuideUINewPlayerMove);
        Listen(core::ArenaRewardLevelShow);
    }
    static ArenaInstance& store() { return ArenaInstance::Instance(); }

    // Id = order * 10; level = order / 3 + 1, stage = order % 3 + 1; rank and grade follow the order.
    void AddArena(std::int32_t order, std::vector<std::pair<std::int32_t, std::int32_t>> rewards = {},
                  std::int32_t id = 0) {
        ExcelToProtobuf::Arena row;
        row.set_id(id != 0 ? id : order * 10);
        row.set_order(order);
        row.set_level(order / 3 + 1);
        row.set_stage(order % 3 + 1);
        row.set_rank(order);
        row.set_grade(order + 10);
        for (auto [item, count] : rewards) {
            auto* r = row.add_rankstar_reward();
            r->set_id(item);
            r->set_count(count);
        }
        AddRow("Table_Arena", tables_test::Entry(row.id(), row));
    }
    void StandAt(std::int32_t order) {
        store().SetArenaLevel(order / 3 + 1);
        store().SetArenaStage(order % 3 + 1);
    }
    void Claimed(std::vector<std::int32_t> ids) {
        msg::city::ArenaRewardInfoNtf ntf;
        for (auto id : ids) ntf.add_arenacfgids(id);
        server->Inject(MsgCode::Msg_City_ArenaRewardInfoNtf, ntf);
    }

    std::vector<std::map<std::int32_t, std::int32_t>> shownRewards;
};

TEST_F(ArenaStoreTest, ShowPowerWritesThousandsAndMillionsWithOneTruncatedDecimal) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {9999, "9999"},      {10000, "10K"},   {10099, "10K"},         {12345, "12.3K"},
        {999999, "999.9K"},  {1000000, "1M"},  {1099999, "1M"},        {1250000, "1.2M"},
        {5000000000, "5000M"}, {-5, "-5"},     {INT64_MIN, std::to_string(INT64_MIN)},
        {INT64_MAX, "9223372036854.7M"},
    };
    for (const auto& [power, text] : cases) EXPECT_EQ(ArenaInstance::ShowPower(power), text) << power;
}

TEST_F(ArenaStoreTest, TheStageSetterPicksTheRowOfTheLevelAlreadySet) {
    AddArena(1);
    AddArena(4);
    store().SetArenaLevel(2);  // order 4: level 2, stage 2
    store().SetArenaStage(2);
    ASSERT_NE(store().NowArena, nullptr);
    EXPECT_EQ(store().NowArena->order(), 4);
    store().SetArenaStage(2);  // stage alone keeps level 2
    EXPECT_EQ(store().NowArena->order(), 4);
    store().SetArenaLevel(1);
    EXPECT_EQ(store().NowArena->order(), 4);  // the level alone changes nothing
    store().SetArenaStage(2);                 // (1, 2): order 1
    EXPECT_EQ(store().NowArena->order(), 1);
    store().SetArenaStage(3);
    EXPECT_EQ(store().NowArena, nullptr);
}

TEST_F(ArenaStoreTest, TheCurrentRankIsTheNearestPassedRewardRow) {
    AddText("ui_arena_only_level_txt_02", "Bronze");
    AddText("ui_arena_stage_txt_12", "II");
    AddArena(1);
    AddArena(2, {{7, 1}});
    AddArena(3);
    AddArena(4);
    AddArena(5);
    StandAt(5);
    ASSERT_NE(store().findCurrentArena(), nullptr);
    EXPECT_EQ(store().findCurrentArena()->order(), 2);
    EXPECT_EQ(store().GetArenaNowRank(), "Bronze");
    EXPECT_EQ(store().GetArenaNowGrade(), "II");
    // The HUD's rank texts come from the store.
    EXPECT_EQ(ui::UIKitHooks::Current().arenaNowRank(), "Bronze");
    EXPECT_EQ(ui::UIKitHooks::Current().arenaNowGrade(), "II");

    StandAt(1);  // nothing passed
    EXPECT_EQ(store().findCurrentArena(), nullptr);
    EXPECT_EQ(store().GetArenaNowRank(), "");
    EXPECT_FALSE(store().hasRewardGet());
    StandAt(9);  // no row
    EXPECT_EQ(store().findCurrentArena(), nullptr);
    EXPECT_FALSE(store().CheckRewardCanGet(2));
}

TEST_F(ArenaStoreTest, APassedRowOfOrderZeroEndsTheWalkWithoutRewards) {
    AddArena(0);
    AddArena(1);
    AddArena(2);
    StandAt(2);
    ASSERT_NE(store().findCurrentArena(), nullptr);
    EXPECT_EQ(store().findCurrentArena()->order(), 0);
}

TEST_F(ArenaStoreTest, UnclaimedPassedRewardsCanBeClaimedUntilTheServerListsThem) {
    AddArena(1);
    AddArena(2, {{7, 1}});
    AddArena(3);
    AddArena(4);
    AddArena(5, {{8, 1}});
    StandAt(5);
    EXPECT_TRUE(store().hasRewardGet());
    EXPECT_TRUE(store().CheckRewardCanGet(2));
    EXPECT_FALSE(store().CheckRewardCanGet(5));  // not yet passed
    EXPECT_FALSE(store().CheckRewardCanGet(3));  // no reward
    Claimed({20});
    EXPECT_FALSE(store().hasRewardGet());
    EXPECT_FALSE(store().CheckRewardCanGet(2));
}

TEST_F(ArenaStoreTest, AClaimAnswerReplacesTheListAnnouncesItAndShowsTheRowsRewardsSummed) {
    AddTip(31, "tips_refused");
    AddText("tips_refused", "Refused");
    AddArena(2, {{7, 1}, {9, 4}, {7, 2}});
    Claimed({5});

    msg::city::ArenaRewardGetAck refused;
    refused.set_code(31);
    refused.add_arenacfgids(20);
    refused.set_arenacfgid(20);
    server->Inject(MsgCode::Msg_City_ArenaRewardGetAck, refused);
    EXPECT_EQ(tipRoot->Tips(), std::vector<std::string>{"Refused"});
    EXPECT_EQ(store().arenaCfgIds, std::vector<std::int32_t>{5});
    EXPECT_TRUE(events.empty());

    msg::city::ArenaRewardGetAck ok = refused;
    ok.set_code(0);
    server->Inject(MsgCode::Msg_City_ArenaRewardGetAck, ok);
    EXPECT_EQ(store().arenaCfgIds, std::vector<std::int32_t>{20});
    EXPECT_EQ(events, std::vector<std::string>{"31065"});
    ASSERT_EQ(shownRewards.size(), 1u);
    EXPECT_EQ(shownRewards[0], (std::map<std::int32_t, std::int32_t>{{7, 3}, {9, 4}}));

    ok.set_arenacfgid(999);  // no such row: list and event, no pop-up
    ok.clear_arenacfgids();
    server->Inject(MsgCode::Msg_City_ArenaRewardGetAck, ok);
    EXPECT_TRUE(store().arenaCfgIds.empty());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(shownRewards.size(), 1u);
}

TEST_F(ArenaStoreTest, TheEntryAnswerSignalsTheGuideThenSetsLevelAndStage) {
    AddArena(4);
    std::int32_t levelSeen = -1;
    core::EventManager::Instance().Subscribe(
        core::GuideUINewPlayerMove,
        core::MyEventAction<>::FromClosure([&levelSeen] { levelSeen = ArenaInstance::Instance().ArenaLevel(); }, &levelSeen));
    msg::city::EnterArenaAck ack;
    ack.set_level(2);
    ack.set_stage(2);
    server->Inject(MsgCode::Msg_City_EnterArenaAck, ack);
    EXPECT_EQ(levelSeen, 0);
    EXPECT_EQ(store().ArenaLevel(), 2);
    EXPECT_EQ(store().ArenaStage(), 2);
    ASSERT_NE(store().NowArena, nullptr);
    EXPECT_EQ(store().NowArena->order(), 4);
}

TEST_F(ArenaStoreTest, AResetInsideTheEntrySignalLeavesTheNextStoreUntouched) {
    static int token;
    core::EventManager::Instance().Subscribe(
        core::GuideUINewPlayerMove, core::MyEventAction<>::FromClosure([] { platform::StateRegistry::ResetAll(); }, &token));
    msg::city::EnterArenaAck ack;
    ack.set_level(3);
    ack.set_stage(1);
    server->Inject(MsgCode::Msg_City_EnterArenaAck, ack);
    EXPECT_EQ(store().ArenaLevel(), 0);
}

TEST_F(ArenaStoreTest, ThePlayerNoticeWritesLevelThenStage) {
    AddArena(4);
    msg::player::PlayerBasicNtf ntf;
    ntf.set_arenalevel(2);
    ntf.set_arenastage(2);
    server->Inject(MsgCode::Msg_Player_PlayerBasicNtf, ntf);
    EXPECT_EQ(store().ArenaLevel(), 2);
    ASSERT_NE(store().NowArena, nullptr);
    EXPECT_EQ(store().NowArena->order(), 4);
}

TEST_F(ArenaStoreTest, ArenaNamesJoinTheLevelAndStageTextsWithTwoDigitKeys) {
    AddText("ui_arena_level_txt_03", "Silver");
    AddText("ui_arena_stage_txt_12", "XII");
    EXPECT_EQ(ArenaInstance::GetArenaName(3, 12), "Silver XII");
    ExcelToProtobuf::Arena row;
    row.set_rank(3);
    row.set_grade(12);
    EXPECT_EQ(ArenaInstance::GetArenaName(row), "Silver XII");
}

}  // namespace
