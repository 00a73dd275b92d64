/*
 * Follows the duel's result screen from the reported rank through its star animation to the
 * countdown and the exit. ShowRank opens the screen with a rank, which sends the report at once;
 * UntilWaiting then steps to the point where the countdown runs. Star and title checks are made
 * before and after that point, since a win changes them on the way. The later tests examine the
 * two ways out, leaving the arena or going on to the next duel, and what happens when they
 * overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "arena/screens/UIDuelSettlement.h"
#include "core/GameEventID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tests/arena_screens/lobby/ArenaScreensFixture.h"

namespace {

using arena::screens::UIDuelSettlement;
using msg::MsgCode;

// Two grades of three stages: orders 1 to 3 (level 1, stars 1 to 3) and 4 to 6 (level 2, stars 1
// to 3), then order 7. Orders 99999 to 100001 (level 9) stand beside them.
class ResultScreenTest : public arenascreenstest::ArenaScreensFixture {
protected:
    void SetUp() override {
        ArenaScreensFixture::SetUp();
        // Integer division groups the orders in threes: order 5 becomes level 2, stage 2, grade 2
        // with two stars, and order 7 starts level 3.
        for (int o = 1; o <= 7; ++o) AddArena({100 + o, o, (o - 1) / 3 + 1, (o - 1) % 3 + 1, 1, (o - 1) / 3 + 1, (o - 1) % 3 + 1});
        // s = 1 gives order 99999 and s = 2 gives order 100000, the two sides of the limit for the
        // next-duel button.
        for (int s = 1; s <= 3; ++s) AddArena({900 + s, 99998 + s, 9, s, 9, 1, s});
        AddText("ui_arena_txt_03", "Defeat");
        AddText("ui_arena_txt_04", "Victory");
        AddText("ui_arena_reward_txt_05", "Closing in {0}s");
        UseShipped({"UIDuelSettlement"});
    }
    std::shared_ptr<UIDuelSettlement> ShowRank(std::int32_t rank) {
        return OpenWith<UIDuelSettlement>(UIDuelSettlement::kName, core::BoxedValue::From<std::int32_t>(rank));
    }
    // Steps until the close button has grown in and the countdown runs.
    static void UntilWaiting(const std::shared_ptr<UIDuelSettlement>& s) {
        // Stops after 400 frames, so a screen that never starts its countdown fails the test
        // instead of hanging it. The assertion leaves only this helper; the caller continues after
        // a failure.
        for (int i = 0; i < 400 && s->auto_time <= 0.0f; ++i) Frames(1);
        ASSERT_GT(s->auto_time, 0.0f);
    }
    static bool Lit(const std::shared_ptr<engine::GameObject>& star) {
        auto s = star ? star->transform()->Find("Star") : nullptr;
        // A star grows in, so it counts as lit only when it is practically at full size. A missing
        // star counts as unlit.
        return s && s->localScale().x > 0.99f;
    }
    // Gives one entry for each star the screen holds, so comparing the result checks the number of
    // stars as well as which are lit.
    static std::vector<bool> Stars(const std::shared_ptr<UIDuelSettlement>& s) {
        std::vector<bool> lit;
        for (const auto& [k, star] : s->DicStarGa) lit.push_back(Lit(star));
        return lit;
    }
    // Asks for the common base type, so messages can be counted by code without naming their
    // class.
    std::size_t Sent(std::int32_t code) const { return server->SentOf<google::protobuf::Message>(code).size(); }
};

TEST_F(ResultScreenTest, TheRankIsReportedWithItsTitle) {
    struct Case {
        std::int32_t rank;
        const char* title;
        float red, green, blue;
    };
    StandAt(1, 3);
    for (const Case& c : {Case{1, "Victory", 1.0f, 0.8509804f, 0.15294118f}, Case{2, "Defeat", 0.7058824f, 0.15294118f, 0.0f},
                          Case{10, "Defeat", 0.7058824f, 0.15294118f, 0.0f}}) {
        SCOPED_TRACE(c.rank);
        // Earlier reports are dropped so that each case can expect exactly one.
        server->ClearSent();
        auto s = ShowRank(c.rank);
        const auto sent = server->SentOf<msg::city::FinishArenaReq>(MsgCode::Msg_City_FinishArenaReq);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->rank(), c.rank);
        EXPECT_EQ(s->isWin, c.rank == 1);
        EXPECT_EQ(s->mRankText0->text(), c.title);
        EXPECT_FLOAT_EQ(s->mRankText0->color().r, c.red);
        EXPECT_FLOAT_EQ(s->mRankText0->color().g, c.green);
        EXPECT_FLOAT_EQ(s->mRankText0->color().b, c.blue);
        EXPECT_EQ(s->mNumber->text(), std::to_string(c.rank));
        app::UIManager::Instance().CloseUI(UIDuelSettlement::kName);
        // Lets the closed screen go before the next case opens another one under the same name.
        Step(2);
    }
}

TEST_F(ResultScreenTest, AWinLightsTheNextStarAndALossKeepsTheStars) {
    StandAt(1, 3);  // held: order 2, two of three stars
    auto win = ShowRank(1);
    Seconds(1.5f);  // the title has arrived: three stars, two lit
    EXPECT_EQ(Stars(win), (std::vector<bool>{true, true, false}));
    // The grade has three stages, so the third star still fits and no promotion follows.
    EXPECT_EQ(win->NewStar, 3);
    EXPECT_FALSE(win->NextGrage);
    UntilWaiting(win);
    EXPECT_EQ(Stars(win), (std::vector<bool>{true, true, true}));
    EXPECT_FLOAT_EQ(ScaleOf(win->mCloseBtn->transform()), 1.0f);
    EXPECT_EQ(store().ArenaLevel(), 1);
    EXPECT_EQ(store().ArenaStage(), 3);
    app::UIManager::Instance().CloseUI(UIDuelSettlement::kName);
    Step(2);

    // The win left the stored pair at level 1, stage 3, so this screen starts from order 2 with
    // two stars again.
    auto loss = ShowRank(4);
    UntilWaiting(loss);
    EXPECT_EQ(Stars(loss), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Shown(loss->mNextLevelBtn->transform()));
}

TEST_F(ResultScreenTest, AWinWithEveryStarOfTheGradePromotesToTheNextTitle) {
    StandAt(2, 1);  // held: order 3, three of three stars
    auto s = ShowRank(1);
    Seconds(1.5f);
    EXPECT_TRUE(s->NextGrage);
    // The old title is still on display at this moment with its full set of stars; the swap to the
    // next title comes before the countdown starts.
    EXPECT_EQ(Stars(s), (std::vector<bool>{true, true, true}));
    UntilWaiting(s);
    // The next title (order 4, grade 2): its three stars, the first lit; the pair stored again.
    EXPECT_EQ(Stars(s), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s->mMedal->sprite(), "medal_104");
    EXPECT_EQ(store().ArenaLevel(), 2);
    EXPECT_EQ(store().ArenaStage(), 1);
    EXPECT_EQ(store().NowArena ? store().NowArena->id() : 0, 104);
}

TEST_F(ResultScreenTest, TheAnswerShowsTheFirstCountOfEachRewardList) {
    StandAt(1, 3);
    auto s = ShowRank(2);
    msg::city::FinishArenaAck ack;
    // Only the pass list is filled. The first reward block must therefore stay hidden while the
    // second shows the count.
    auto* pass = ack.add_passreward();
    pass->set_itemcfgid(7);
    pass->set_count(50);
    server->Inject(MsgCode::Msg_City_FinishArenaAck, ack);
    EXPECT_FALSE(Shown(s->mRewardNew1));
    EXPECT_TRUE(Shown(s->mRewardNew2));
    EXPECT_EQ(s->mNum2->text(), "+50");
    UntilWaiting(s);
    // The block is active as soon as the answer arrives but is only required to have reached full
    // size once the countdown runs.
    EXPECT_FLOAT_EQ(ScaleOf(s->mRewardNew2), 1.0f);
}

TEST_F(ResultScreenTest, TheCountdownShowsTheWholeSecondsAndClosesTheScreen) {
    StandAt(1, 3);
    auto s = ShowRank(3);
    UntilWaiting(s);
    Frames(1);
    EXPECT_EQ(s->mExitCountDown->text(), "Closing in 29s");
    EXPECT_TRUE(Shown(s->mExitCountDown->transform()));
    EXPECT_EQ(Sent(MsgCode::Msg_City_LeaveArenaReq), 0u);
    // The two waits bracket the end of the countdown: the screen must still be open after 29 s and
    // gone 1.5 s later, and the leave request may go out only with the close.
    Seconds(29.0f);
    EXPECT_TRUE(app::UIManager::Instance().FindOpen(UIDuelSettlement::kName));
    Seconds(1.5f);
    EXPECT_FALSE(app::UIManager::Instance().FindOpen(UIDuelSettlement::kName));
    EXPECT_EQ(Sent(MsgCode::Msg_City_LeaveArenaReq), 1u);
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"cloud:0%"}));
    // An answer after the screen went is not handled.
    server->Inject(MsgCode::Msg_City_FinishArenaAck, msg::city::FinishArenaAck());
    Step(2);
}

TEST_F(ResultScreenTest, TheNextDuelButtonComesOnlyAboveOrder99999) {
    struct Case {
        std::int32_t stage;
        std::int32_t rank;
        bool shown;
    };
    // The first and third cases share order 100000 and differ in rank, so the button needs a win
    // as well as a high enough order.
    for (const Case& c : {Case{2, 1, true}, Case{1, 1, false}, Case{2, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.stage) + " rank " + std::to_string(c.rank));
        StandAt(9, c.stage);  // stage 2 is order 100000, stage 1 order 99999
        auto s = ShowRank(c.rank);
        UntilWaiting(s);
        EXPECT_EQ(Shown(s->mNextLevelBtn->transform()), c.shown);
        app::UIManager::Instance().CloseUI(UIDuelSettlement::kName);
        Step(2);
    }
}

TEST_F(ResultScreenTest, TheCountdownEndingDuringTheNextDuelsCloudRunsNoSecondExit) {
    StandAt(9, 2);
    auto s = ShowRank(1);
    UntilWaiting(s);
    // With this set, the action behind the cloud cover is stored in heldActions, which keeps the
    // transition open for as long as the test needs.
    tipRoot->holdCovers = true;
    Seconds(29.5f);
    ASSERT_TRUE(s->mNextLevelBtn->Click());
    // The countdown runs out while the clouds close.
    Seconds(1.0f);
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{"cloud:0%"}));
    // One stored action and one cloud mean that the expired countdown started no exit of its own
    // beside the one already under way.
    ASSERT_EQ(tipRoot->heldActions.size(), 1u);
    EXPECT_TRUE(app::UIManager::Instance().FindOpen(UIDuelSettlement::kName));
    tipRoot->holdCovers = false;
    // The action is copied out first, so running it does not depend on the vector staying
    // unchanged.
    auto follow = tipRoot->heldActions[0];
    follow();
    EXPECT_FALSE(app::UIManager::Instance().FindOpen(UIDuelSettlement::kName));
    Seconds(1.0f);
    // The next duel is entered directly, so there is one enter request and no leave request.
    EXPECT_EQ(Sent(MsgCode::Msg_City_EnterArenaReq), 1u);
    EXPECT_EQ(Sent(MsgCode::Msg_City_LeaveArenaReq), 0u);
}

}  // namespace
