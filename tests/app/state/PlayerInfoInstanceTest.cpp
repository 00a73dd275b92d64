/*
 * Feeds the player info singleton with injected server notices and direct field writes, then
 * checks what it stores, publishes and passes to its hooks. The fixture turns each event into a
 * line of text and each hook call into a field, so a test can check the order of events as well as
 * their content. A notice is judged against the values kept from the one before, so the test of
 * gains sends a first notice as a baseline and clears the recorded events before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/PlayerInfoInstance.h"
#include "app/state/WorldObject.h"
#include "core/GameEventID.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using app::PlayerInfoInstance;

// Overrides the refresh with a counter, so a test can tell a notice that touched the troop from
// one that left it alone.
class CountingTroop : public app::WorldTroop {
public:
    int refreshes = 0;
    void ShowRefresh() override { ++refreshes; }
};

class PlayerInfoTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        info().Init();
        info().Init();  // a second Init adds no second handler
        for (std::int32_t id : {core::PlayerNameChange, core::PlayerFamilyInfo, core::RefreshRedPoint}) Listen(id);
        // This event carries four values, so it gets its own handler that writes old level, new
        // level, old experience and new experience after the number.
        core::EventManager::Instance().Subscribe(
            core::GetClanExpTip,
            core::MyEventAction<std::int32_t, std::int32_t, std::int64_t, std::int64_t>::FromClosure(
                [this](std::int32_t a, std::int32_t b, std::int64_t c, std::int64_t d) {
                    events.push_back("31086:" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) +
                                     "," + std::to_string(d));
                },
                this));
        info().hooks().arena = [this](std::int32_t level, std::int32_t stage) {
            arena = std::to_string(level) + "/" + std::to_string(stage);
        };
        info().hooks().reviveCity = [this](std::int32_t id) { reviveCity = id; };
    }

    static PlayerInfoInstance& info() { return PlayerInfoInstance::Instance(); }

    // The remaining fields are derived from the level: level 4 gives city 44, claimed reward level
    // 3, arena 3/4 and, being even, free hang-out.
    void Notice(std::int32_t level, std::int64_t exp, std::int64_t power, const std::string& name = "Ann") {
        msg::player::PlayerBasicNtf ntf;
        ntf.set_level(level);
        ntf.set_exp(exp);
        ntf.set_power(power);
        ntf.set_playername(name);
        ntf.set_maincityid(40 + level);
        ntf.set_havereceivelevel(level - 1);
        ntf.set_arenalevel(3);
        ntf.set_arenastage(level);
        ntf.set_canfreehangout(level % 2 == 0);
        server->Inject(msg::MsgCode::Msg_Player_PlayerBasicNtf, ntf);
    }

    std::string arena;
    std::int32_t reviveCity = 0;
};

TEST_F(PlayerInfoTest, FirstNoticeOnlyStoresTheValues) {
    Notice(4, 1000, 500);
    EXPECT_EQ(info().FamilyLevel, 4);
    EXPECT_EQ(info().FamilyExp, 1000);
    EXPECT_EQ(info().FamilyPower, 500);
    EXPECT_EQ(info().FamilyLevelRewardGeted, 3);
    EXPECT_EQ(info().PlayerName, "Ann");
    EXPECT_TRUE(info().CanFreeHangOut);
    EXPECT_EQ(arena, "3/4");
    EXPECT_EQ(reviveCity, 44);
    EXPECT_TRUE(tipRoot->shown.empty());  // no power-up toast from 0
    EXPECT_EQ(events, (std::vector<std::string>{"31083", "31058"}));
}

TEST_F(PlayerInfoTest, LaterNoticesRaiseTheOwnTroopAnnounceExperienceAndShowPowerGains) {
    auto own = std::make_shared<CountingTroop>();
    own->id = 1;
    own->type = msg::enums::playerTroop;
    own->level = 4;
    app::GameInstance::Instance().allWorldObjDics[1] = own;
    app::GameInstance::Instance().SetOwnPlayerTroopData(own);
    Notice(4, 1000, 500);
    events.clear();

    Notice(5, 1200, 800);  // new level, more power
    EXPECT_EQ(own->level, 5);
    // The counter is not reset between notices, so 1 covers both: the first finds the troop
    // already at level 4, the second lifts it to 5.
    EXPECT_EQ(own->refreshes, 1);
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"powerup:500->800"}));
    EXPECT_EQ(events, (std::vector<std::string>{"31086:4,5,1000,1200", "31083", "31058"}));

    events.clear();
    tipRoot->shown.clear();
    Notice(5, 1300, 700, "Bea");  // same level, less power, new name
    EXPECT_EQ(own->refreshes, 1);
    EXPECT_TRUE(tipRoot->shown.empty());
    // The name event comes before the others, and experience is announced even though the level
    // stays at 5.
    EXPECT_EQ(events, (std::vector<std::string>{"31081", "31086:5,5,1200,1300", "31083", "31058"}));
    EXPECT_EQ(info().PlayerName, "Bea");
}

TEST_F(PlayerInfoTest, LevelLookupsReadThePlayerLevelTable) {
    AddLevel(1, 0, 1);
    AddLevel(2, 100, 1);
    AddLevel(3, 350, 2);
    AddLevel(4, 900, 4);
    // The second column is total experience, so level 2 needs 350 - 100 = 250 to reach level 3.
    EXPECT_EQ(info().GetFamilyExpNeed(2), 250);
    EXPECT_EQ(info().GetFamilyExpNeed(4), 0);  // top level
    EXPECT_EQ(info().GetFamilyMaxLevel(), 4);
    EXPECT_EQ(info().GetEquipNeedLevel(2), 3);
    // No level has exactly 3 in the last column; level 4 is the first to reach it, with 4.
    EXPECT_EQ(info().GetEquipNeedLevel(3), 4);
    EXPECT_EQ(info().GetEquipNeedLevel(5), 0);
    info().FamilyLevel = 3;
    info().FamilyExp = 400;
    EXPECT_EQ(info().GetFamilyExpNow(), 50);

    engine::LogCapture log;
    EXPECT_EQ(info().GetFamilyExpNeed(9), 0);  // no such level
    info().FamilyLevel = 9;
    EXPECT_EQ(info().GetFamilyExpNow(), 0);
    EXPECT_FALSE(log.Entries().empty());
}

}  // namespace
