/*
 * Drives the lobby's game page, its switch to the reward page, the start of a duel and the guide
 * steps that go with them. A test places the player, opens the lobby and acts on its buttons or
 * shows the page again. Results are read from the page's nodes, the event log, the fake server and
 * the list of guide calls. Several expectations depend on elapsed time, because buttons pop in,
 * the reward button pulses and entering the arena waits for an animation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "arena/screens/GameArenaPage.h"
#include "arena/screens/GiftArenaPage.h"
#include "arena/screens/UIArenaMain.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tests/arena_screens/lobby/ArenaScreensFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using arena::screens::GameArenaPage;
using arena::screens::UIArenaMain;
using arenascreenstest::ArenaRow;
using msg::MsgCode;

// Rank 1, grade 1 has four stages (orders 1 to 4, stars 0 to 3); the next duel is order 5.
class LobbyTest : public arenascreenstest::ArenaScreensFixture {
protected:
    void SetUp() override {
        ArenaScreensFixture::SetUp();
        // For s = 2 this gives id 12, order 2, level 1, stage 2 and one star, and it is the one
        // row with a reward. The needed power is 100 here and 800 at order 5, so the number on the
        // page tells which row it was read from.
        for (int s = 1; s <= 4; ++s) AddArena({10 + s, s, 1, s, 1, 1, s - 1, s == 2 ? RewardList{{7, 10}} : RewardList{}, 100});
        AddArena({21, 5, 2, 1, 1, 2, 0, {}, 800});
        AddText("ui_arena_star_btn", "Start");
        AddText("ui_arena_star_title", "Arena");
        UseShipped({"UIArenaMain"});
        Listen(core::GuideUINewPlayerMove);
        // Counts how often the lobby asks for the unlock check, which the tests expect on closing
        // but not on a return from the reward page.
        ui::UIKitHooks::Current().nextCheckBtnState = [this] { ++unlockChecks; };
    }
    using RewardList = std::vector<std::pair<std::int32_t, std::int32_t>>;

    std::shared_ptr<UIArenaMain> OpenLobby() { return OpenWith<UIArenaMain>(UIArenaMain::kName, app::UIComponent::NoData()); }
    std::size_t Count(const std::string& id) const { return static_cast<std::size_t>(std::count(events.begin(), events.end(), id)); }
    // Looks at the star inside the slot, whether or not the slot itself is shown, so the two
    // states can be checked separately.
    static bool Filled(const std::shared_ptr<engine::Transform>& slot) {
        return slot && slot->Find("ArenaStarRoot/Star") && slot->Find("ArenaStarRoot/Star")->gameObject()->activeSelf();
    }

    int unlockChecks = 0;
};

TEST_F(LobbyTest, StarSlotsFollowTheStagesOfTheGrade) {
    struct Case {
        int stages;
        int star;
        std::set<int> shown;
        std::set<int> filled;
    };
    // The number of stages selects which slots are used, and the stars fill those from the left.
    // With four stages the slots are 1, 2, 4 and 5, so three stars fill 1, 2 and 4.
    const Case cases[] = {
        {1, 1, {3}, {3}},
        {2, 1, {2, 4}, {2}},
        {3, 2, {2, 3, 4}, {2, 3}},
        {4, 3, {1, 2, 4, 5}, {1, 2, 4}},
        {5, 5, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {5, 0, {1, 2, 3, 4, 5}, {}},
        // Six stages have no layout: every slot is emptied and none is shown anew.
        {6, 3, {1, 2, 3, 4, 5}, {}},
    };
    StandAt(2, 1);
    auto lobby = OpenLobby();
    auto page = lobby->GetGameArenaPage();
    ASSERT_TRUE(page);
    int rank = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE("stages " + std::to_string(c.stages) + " star " + std::to_string(c.star));
        // A fresh rank for each case keeps the rows of earlier cases out of the current grade. The
        // first case uses rank 51 and id 511.
        ++rank;
        ExcelToProtobuf::Arena held;
        for (int s = 1; s <= c.stages; ++s) {
            AddArena({rank * 10 + s, rank * 10 + s, rank, s, rank, 1, s});
            // held gets rank, grade and star but no number of stages; that has to come from the
            // table rows of the same rank and grade.
            if (s == 1) {
                held.set_rank(rank);
                held.set_grade(1);
            }
        }
        held.set_star(c.star);
        // All slots are switched on first, so a slot expected to be hidden must be switched off by
        // the call. It also explains the six-stage case, where the slots stay shown although no
        // layout applies.
        for (auto& slot : page->mStar) slot->gameObject()->SetActive(true);
        page->OnShowStr(held);
        for (int k = 1; k <= 5; ++k) {
            const auto& slot = page->mStar[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(Shown(slot), c.shown.count(k) == 1) << "slot " << k;
            EXPECT_EQ(Filled(slot), c.filled.count(k) == 1) << "slot " << k;
        }
    }
}

TEST_F(LobbyTest, TheGamePageShowsTheHeldRankAndThePowerBackground) {
    struct Case {
        std::int64_t power;
        const char* background;
    };
    StandAt(2, 1);
    auto lobby = OpenLobby();
    auto page = lobby->GetGameArenaPage();
    // The needed power is 800, and the values on both sides of it show that reaching it exactly
    // already counts as enough.
    for (const Case& c : {Case{799, "UI_current_bg02"}, Case{800, "UI_current_bg01"}, Case{801, "UI_current_bg01"}}) {
        features::heroes::TroopInstance::Instance().Power = c.power;
        page->OnShow(app::UIComponent::NoData());
        EXPECT_EQ(page->mBG1->sprite(), c.background) << c.power;
        EXPECT_EQ(page->mNum1->text(), std::to_string(c.power));
        EXPECT_EQ(page->mPowerNum->text(), "800");
    }
    // The held rank is order 4: the last stage of a four-stage grade with three stars.
    EXPECT_EQ(page->mMedal->sprite(), "medal_14");
    EXPECT_EQ(page->mStartBtnText->text(), "Start");
    for (int k : {1, 2, 4}) EXPECT_TRUE(Filled(page->mStar[static_cast<std::size_t>(k - 1)])) << k;
    EXPECT_FALSE(Filled(page->mStar[4]));
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(page->mStartBtn->transform()), 1.0f);
}

TEST_F(LobbyTest, BeforeTheFirstDuelTheRankBlockStaysEmptyAndTheButtonsPopIn) {
    // This points at order 1, which has no order below it, so no rank is held. The needed power
    // still comes from order 1 and reads 100.
    StandAt(1, 1);
    auto lobby = OpenLobby();
    auto page = lobby->GetGameArenaPage();
    EXPECT_EQ(page->mLevelName->text(), "");
    EXPECT_EQ(page->mMedal->sprite(), "");
    for (const auto& slot : page->mStar) EXPECT_FALSE(Shown(slot));
    EXPECT_EQ(page->mPowerNum->text(), "100");
    EXPECT_FLOAT_EQ(ScaleOf(page->mStartBtn->transform()), 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(page->mStartBtn->transform()), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(page->mLevel), 1.0f);
}

TEST_F(LobbyTest, TheRewardButtonPulsesWhileARewardWaitsAndStandsStillOnceClaimed) {
    StandAt(2, 1);  // order 2 (id 12) is passed and bears an unclaimed reward
    auto lobby = OpenLobby();
    auto page = lobby->GetGameArenaPage();
    auto gift = page->mLevelGift->transform();
    EXPECT_TRUE(Shown(page->mReddot));
    Seconds(0.2f);
    EXPECT_GT(ScaleOf(gift), 1.0f);
    EXPECT_LE(ScaleOf(gift), 1.1f);
    Seconds(0.25f);  // back again
    // Being strictly below the peak shows that the button is moving back and has not stopped at
    // its largest size.
    EXPECT_LT(ScaleOf(gift), 1.1f);

    msg::city::ArenaRewardInfoNtf claimed;
    claimed.add_arenacfgids(12);
    server->Inject(MsgCode::Msg_City_ArenaRewardInfoNtf, claimed);
    // The page is shown again so that it picks up the claim just announced by the server.
    page->OnShow(app::UIComponent::NoData());
    EXPECT_FALSE(Shown(page->mReddot));
    EXPECT_FLOAT_EQ(ScaleOf(gift), 1.0f);
    // A scale of 1 could also be a passing moment of the pulse, so it is checked again after a
    // wait.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(ScaleOf(gift), 1.0f);
}

TEST_F(LobbyTest, BackReturnsFromTheRewardPageAndClosesTheLobbyFromTheGamePage) {
    StandAt(2, 1);
    auto lobby = OpenLobby();
    EXPECT_EQ(UIArenaMain::inst(), lobby);
    auto page = lobby->GetGameArenaPage();
    ASSERT_TRUE(page->mLevelGift->Click());
    EXPECT_EQ(lobby->selectNum, 1);
    EXPECT_TRUE(lobby->mGiftArenaPage->gameObject()->activeSelf());
    EXPECT_FALSE(page->gameObject()->activeSelf());

    ASSERT_TRUE(lobby->mReturnBtn->Click());
    EXPECT_EQ(lobby->selectNum, 0);
    EXPECT_FALSE(lobby->mGiftArenaPage->gameObject()->activeSelf());
    EXPECT_TRUE(page->gameObject()->activeSelf());
    EXPECT_TRUE(app::UIManager::Instance().FindOpen(UIArenaMain::kName));
    EXPECT_EQ(unlockChecks, 0);

    // The lobby closes itself from its own button.
    ASSERT_TRUE(lobby->mReturnBtn->Click());
    EXPECT_FALSE(app::UIManager::Instance().FindOpen(UIArenaMain::kName));
    // The test still holds the lobby, so inst() has to be cleared by the close itself and not by
    // the object's destruction.
    EXPECT_EQ(UIArenaMain::inst(), nullptr);
    EXPECT_EQ(unlockChecks, 1);
    EXPECT_EQ(Count(std::to_string(core::GuideUINewPlayerMove)), 3u);  // reward page, back, back
    Step(2);
    // The closed lobby hears its reward event no more.
    core::EventManager::Instance().Publish(core::ArenaShowReward_UI);
    EXPECT_EQ(Count(std::to_string(core::GuideUINewPlayerMove)), 3u);
}

TEST_F(LobbyTest, StartPlaysTheAnimationAndEntersTheArenaOnceHoweverOftenPressed) {
    StandAt(2, 1);
    auto lobby = OpenLobby();
    auto page = lobby->GetGameArenaPage();
    auto animator = lobby->gameObject()->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_FLOAT_EQ(animator->speed(), 0.0f);
    Seconds(1.0f);  // the start button has popped in
    ASSERT_TRUE(page->mStartBtn->Click());
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    Seconds(1.5f);
    ASSERT_TRUE(page->mStartBtn->Click());  // ignored: the wait is under way
    // It is now 2.5 s after the first press and the lobby must still be open; at 3.5 s it must be
    // gone. A wait restarted by the second press at 1.5 s would still be running then.
    Seconds(1.0f);
    EXPECT_TRUE(app::UIManager::Instance().FindOpen(UIArenaMain::kName));
    Seconds(1.0f);
    EXPECT_FALSE(app::UIManager::Instance().FindOpen(UIArenaMain::kName));
    // Covers the time in which a second wait, begun at 1.5 s, would have ended and sent another
    // request.
    Seconds(4.0f);
    EXPECT_EQ(server->SentOf<msg::city::EnterArenaReq>(MsgCode::Msg_City_EnterArenaReq).size(), 1u);
    EXPECT_EQ(Count(std::to_string(core::GuideUINewPlayerMove)), 1u);
}

TEST_F(LobbyTest, GuideStepsGetTheirDialogueAndHand) {
    Listen(core::GuideArenaPlayerTalkSet);
    guide.step = true;
    // The two group numbers differ so that the logged "dialogue 7" proves the group came from
    // stepDialogue and not from talkGroup.
    guide.talkGroup = 1;
    guide.dialogueGroup = 7;
    StandAt(2, 1);
    auto lobby = OpenLobby();
    ASSERT_EQ(guide.calls, (std::vector<std::string>{"open", "dialogue 7"}));
    // The dialogue's end raises the talk tip and tells the arena; no hand step is current.
    guide.calls.clear();
    ASSERT_TRUE(guide.dialogueDone);
    guide.dialogueDone();
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"talk tip on"}));
    EXPECT_EQ(Count(std::to_string(core::GuideArenaPlayerTalkSet)), 1u);

    // A hand step moves the hand from the reward button and from the back button.
    guide.handMove = true;
    guide.calls.clear();
    lobby->GetGameArenaPage()->OnButtonClick_mLevelGift();
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"open", "hand"}));
    guide.calls.clear();
    lobby->OnButtonClick_mReturnBtn();
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"open", "hand"}));

    // A step that does not open shows nothing.
    guide.handMove = false;
    // The guide still logs the attempt as "open" but answers false, so neither a dialogue nor a
    // hand may follow.
    guide.opens = false;
    guide.calls.clear();
    lobby->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(guide.calls, (std::vector<std::string>{"open"}));
}

}  // namespace
