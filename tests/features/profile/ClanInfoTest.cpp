/*
 * Checks the clan page and its level strip against a table of sixty levels, from opening through
 * claiming and dragging to closing. Tests put a player into PlayerInfoInstance, directly or
 * through a server notice, open the page and compare what it draws. Page and strip meet in the
 * store's FamilyLevelShow and in events sent through EventManager. Animations advance as a test
 * steps the frame loop, so bar fill and strip position are read after Seconds. A claim takes
 * effect when a test injects its answer.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/mail/ui/MailUiRegistration.h"
#include "features/mail/ui/UIMail.h"
#include "features/profile/ExpandLevelScrollView.h"
#include "features/profile/ProfileRegistration.h"
#include "features/profile/UIClanInfo.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::profile::ExpandLevelNode;
using features::profile::ExpandLevelScrollView;
using features::profile::UIClanInfo;
using Code = msg::MsgCode;

// One macro locates both templates loaded here, so the JSON of UIClanInfo and of UIMail must lie
// under PROFILE_SOURCE_DIR. A missing file gives an empty string.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(PROFILE_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A need of zero or less has to be settled before the division. Clamping alone is not enough: 10 /
// -50 is -0.2, which would clamp to an empty bar where a full one is expected.
TEST(ClanInfoBarTest, RatiosAreClampedAndANeedOfZeroOrLessIsFull) {
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(120, 200), 0.6f);
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(-5, 200), 0.0f);
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(300, 200), 1.0f);
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(0, 0), 1.0f);    // would be NaN
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(10, 0), 1.0f);   // would be infinity
    EXPECT_FLOAT_EQ(UIClanInfo::BarValue(10, -50), 1.0f);
}

// Levels 1 to 60, reached at 75 * (l - 1) up to level 5 (300), then 500 at 6 and 100 more a level; every level rewards item l.
class ClanInfoTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::profile::ProfileRegistration::RegisterAll();
        features::mail::MailUiRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        for (int l = 1; l <= 60; ++l) {
            ExcelToProtobuf::Player_level row;
            row.set_id(l);
            // The table holds running totals, so a level's own need is a difference. A level 5
            // player with 420 has 420 - 300 = 120 towards level 6, which needs 500 - 300 = 200;
            // hence 120/200 and 0.6 in the tests.
            row.set_exp(l <= 5 ? 75 * (l - 1) : 500 + 100 * (l - 6));
            auto* r = row.add_reward();
            r->set_id(l);
            r->set_count(1);
            AddRow("Table_Player_level", tables_test::Entry(l, row));
            ExcelToProtobuf::Item item;
            item.set_icon("icon_" + std::to_string(l));
            AddRow("Table_Item", tables_test::Entry(l, item));
        }
        for (auto [id, key, color] : {std::tuple{1, "white_03", "FFFFFF"}, {2, "red_02", "FF0000"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(id);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(id, row));
        }
        // Each text is its own key, so State returns the key and the checks do not depend on
        // wording.
        for (const char* key : {"ui_player_txt_level_01", "ui_player_txt_level_02", "ui_player_txt_level_03"}) AddText(key, key);
        SetRows({{"UIClanInfo", 0, false}, {"UIMail", 0, false}, {"UIReward", 1, false}, {"UIBirthSelection", 1, false},
                 {"UICountry", 1, false}});
        for (const char* name : {"UIClanInfo", "UIMail"}) {
            const std::string json = Shipped(name);
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        AddScreen("UIReward");
        AddScreen("UIBirthSelection");
        AddScreen("UICountry");
        RegisterScreens({"UIReward", "UIBirthSelection", "UICountry"});
        UsePack();
        features::RewardInstance::Instance().hooks().showOnScreen =
            [this](const std::shared_ptr<engine::GameObject>&, const features::RewardInstance::RewardList& list) {
                rewards.push_back(list.size());
            };
        Listen(core::RefreshRedPoint);
    }
    // Writes the store without an event, so call it before OpenInfo. claimed is the highest level
    // whose reward was taken. FamilyLevelShow is left alone because opening the page sets it.
    void Player(std::int32_t level, std::int64_t exp, std::int32_t claimed) {
        auto& p = app::PlayerInfoInstance::Instance();
        p.FamilyLevel = level;
        p.FamilyExp = exp;
        p.FamilyLevelRewardGeted = claimed;
        p.PlayerName = "Ann";
        p.FamilyPower = 1234;
    }
    void OpenInfo() {
        app::UIManager::Instance().ShowUIAsync(UIClanInfo::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            screenGo = go;
            if (auto s = go ? go->GetComponent<UIClanInfo>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        ASSERT_NE(screenGo, nullptr);
        info = screenGo->GetComponent<UIClanInfo>();
        ASSERT_NE(info, nullptr);
    }
    // The event has no argument: subscribers find the level in FamilyLevelShow, so it must be set
    // before the publish.
    void ShowLevel(std::int32_t level) {
        app::PlayerInfoInstance::Instance().FamilyLevelShow = level;
        core::EventManager::Instance().Publish(core::PlayerFamilyLevelShow);
    }
    // An active claim button decides the state; otherwise the limit text, which holds one of the
    // level keys, names it.
    std::string State() const {
        if (info->mConfimBtn->gameObject()->activeSelf()) return "claim";
        return info->mLimitText->text();
    }
    // Runs the loop in frames of 0.02 s, so 0.5 s is about 25 frames and movements pass through
    // their middle positions instead of jumping to the end.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.02f); }

    std::shared_ptr<engine::GameObject> screenGo;
    std::shared_ptr<UIClanInfo> info;
    std::vector<std::size_t> rewards;
};

TEST_F(ClanInfoTest, TheResourceBarShowsCoinAndDiamondsWhileThePageIsShown) {
    Player(5, 120, 4);
    OpenInfo();
    const auto bar = screenGo->transform()->Find("Root/mTopResource");
    ASSERT_NE(bar, nullptr);
    auto shown = [&](const char* group) { return bar->Find(group)->gameObject()->activeSelf(); };
    EXPECT_TRUE(shown("mCoin"));
    EXPECT_TRUE(shown("mDiamond"));
    EXPECT_FALSE(shown("mPhysical"));
    EXPECT_EQ(bar->Find("mCoin/mCoinText")->gameObject()->GetComponent<engine::Text>()->text(), "0");
    info->OnHide();
}

TEST_F(ClanInfoTest, ALevelFivePlayerSeesLevelSixWithTheBarAtSixTenths) {
    Player(5, 420, 5);
    OpenInfo();
    EXPECT_EQ(server->SentOf<msg::player::FamilyInfoReq>(Code::Msg_Player_FamilyInfoReq).size(), 1u);
    // The page opens on the level after the player's own, 5 + 1, and not on the next reward to
    // claim: with 3 claimed, the tap test finds 6 as well.
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 6);
    EXPECT_EQ(info->mMiddleLevelText->text(), "6");
    EXPECT_EQ(info->mMiddleLevelNum->text(), "120/200");
    // barTarget is known as soon as the level is shown, while the slider's fill moves towards it
    // over the next frames and is read half a second later.
    EXPECT_FLOAT_EQ(info->barTarget, 0.6f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(info->mMiddleLevelSlider->fillAmount(), 0.6f);
    EXPECT_EQ(State(), "ui_player_txt_level_02");
    EXPECT_EQ(info->mClanName->text(), "Ann");
    EXPECT_EQ(info->mAttackText->text(), "1234");
    // No main hero: the image stays clear.
    EXPECT_EQ(info->mHeroImg0->color().a, 0.0f);
    // Level 6's one reward is drawn as a cell of the panel's list.
    auto content = screenGo->transform()->Find("Root/Level/mRewardListScrollView/Viewport/Content");
    ASSERT_NE(content, nullptr);
    std::vector<std::pair<std::string, std::string>> cells;
    for (std::int32_t i = 0; i < content->childCount(); ++i) {
        auto cell = content->GetChild(i);
        if (!cell->gameObject()->activeSelf()) continue;
        cells.emplace_back(cell->Find("mRewardItem/mIcon")->gameObject()->GetComponent<engine::Image>()->sprite(),
                           cell->Find("mRewardItem/NumBG/mNum")->gameObject()->GetComponent<engine::Text>()->text());
    }
    EXPECT_EQ(cells, (std::vector<std::pair<std::string, std::string>>{{"icon_6", "1"}}));
}

TEST_F(ClanInfoTest, TheClaimStateOfEachLevelFollowsTheClaimedAndReachedLevels) {
    Player(5, 420, 3);
    OpenInfo();
    struct Case {
        std::int32_t level;
        const char* state;
        const char* numbers;
    };
    // With level 5 reached and 3 claimed, 2 and 3 are taken, 4 is next, 5 must wait for 4, and 6
    // and 7 lie above the player. A reached level shows its full need, 6 shows progress and 7 no
    // numbers. Keep 7 last: the checks after the loop read the page as it leaves it.
    const Case cases[] = {
        {2, "ui_player_txt_level_01", "75/75"}, {3, "ui_player_txt_level_01", "75/75"}, {4, "claim", "75/75"},
        {5, "ui_player_txt_level_03", "75/75"}, {6, "ui_player_txt_level_02", "120/200"}, {7, "ui_player_txt_level_02", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ShowLevel(c.level);
        EXPECT_EQ(State(), c.state);
        EXPECT_EQ(info->mMiddleLevelNum->text(), c.numbers);
    }
    // Two above the player: grey number and an empty bar at once.
    EXPECT_EQ(info->mMiddleLevelText->color(), engine::Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f));
    EXPECT_EQ(info->mMiddleLevelSlider->fillAmount(), 0.0f);
    // Claiming out of order is refused with a tip and a move to the next level to claim.
    std::vector<std::int32_t> clicks;
    core::EventManager::Instance().Subscribe(core::PlayerFamilyLevelClick,
                                             core::MyEventAction<std::int32_t>::FromClosure([&](std::int32_t l) { clicks.push_back(l); }, this));
    // Level 7 is still on show and its claim button is hidden, so the handler is called directly.
    // The click event that follows names 4, the first level after the claimed 3.
    info->OnButtonClick_mConfimBtn();
    EXPECT_EQ(clicks, (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(server->SentOf<msg::player::ReceiveLevelRewardReq>(Code::Msg_Player_ReceiveLevelRewardReq).empty());
}

TEST_F(ClanInfoTest, ClaimingLevelFourMovesTheStripToFive) {
    Player(5, 420, 3);
    OpenInfo();
    Seconds(0.5f);
    // The page opened on 6, where there is nothing to claim; the button appears once level 4 is on
    // show.
    ShowLevel(4);
    info->mConfimBtn->Click();
    EXPECT_EQ(server->SentOf<msg::player::ReceiveLevelRewardReq>(Code::Msg_Player_ReceiveLevelRewardReq).size(), 1u);
    msg::player::ReceiveLevelRewardAck ack;
    // With 4 claimed, the next reward is that of level 5, which the player has reached, so the
    // page offers a claim again after the move.
    ack.set_havereceivelevel(4);
    auto* item = ack.add_items();
    item->set_cfgid(4);
    item->set_count(1);
    server->Inject(Code::Msg_Player_ReceiveLevelRewardAck, ack);
    Step(2);
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelRewardGeted, 4);
    EXPECT_EQ(rewards, (std::vector<std::size_t>{1}));
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(core::RefreshRedPoint)}));
    Seconds(1.5f);  // the strip glides to level 5 and makes it the shown level
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 5);
    EXPECT_EQ(State(), "claim");
}

// Extreme numbers of the player notice and the two answers reach the open screen and its level
// strip; every sum and difference on them stops at the ends instead of overflowing.
TEST_F(ClanInfoTest, ExtremeServerNumbersGiveADefinedScreen) {
    constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int32_t level;
        std::int64_t exp;
        std::int64_t power;
        std::int32_t claimed;
    };
    // The rows set the ends of the ranges against each other. At these values level + 1, or exp
    // less a level's total, would leave the range of its type, and signed overflow is undefined in
    // C++.
    const Case cases[] = {{kMax32, kMin64, kMin64, kMax32}, {kMin32, kMax64, kMax64, kMin32},
                          {kMax32, kMax64, kMax64, kMin32}, {1, kMin64, 0, kMax32}};
    app::PlayerInfoInstance::Instance().Init();  // the store takes the notice
    OpenInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        msg::player::PlayerBasicNtf ntf;
        ntf.set_level(c.level);
        ntf.set_exp(c.exp);
        ntf.set_power(c.power);
        ntf.set_havereceivelevel(c.claimed);
        server->Inject(Code::Msg_Player_PlayerBasicNtf, ntf);
        Step(2);
        EXPECT_EQ(info->mAttackText->text(), std::to_string(c.power));
        // Showing the open page again runs its opening logic on the extreme values, on top of the
        // update made by the notice.
        info->OnShow(app::UIComponent::NoData());
        Seconds(0.5f);
        info->OnButtonClick_mConfimBtn();
        msg::player::ReceiveLevelRewardAck reward;
        reward.set_havereceivelevel(c.claimed);
        server->Inject(Code::Msg_Player_ReceiveLevelRewardAck, reward);
        msg::player::PlayerLevelUpAck up;
        up.set_level(c.level);
        up.set_exp(c.exp);
        server->Inject(Code::Msg_Player_PlayerLevelUpAck, up);
        Step(2);
        Seconds(1.0f);
        // The level is stored as received; the limits belong to the arithmetic and not to the
        // stored value.
        EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevel, c.level);
    }
}

TEST_F(ClanInfoTest, AtTheTopLevelThePanelShowsMaxAndClaimingTheLastLevelRedraws) {
    Player(60, 99999, 59);
    OpenInfo();
    // There is no level 61, so the shown level stops at 60 instead of going one above the player,
    // and with nothing further to reach the bar is full.
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 60);
    EXPECT_EQ(info->mMiddleLevelText->text(), "Max");
    EXPECT_EQ(info->mMiddleLevelNum->text(), "");
    EXPECT_FLOAT_EQ(info->barTarget, 1.0f);
    EXPECT_EQ(State(), "claim");
    msg::player::ReceiveLevelRewardAck ack;
    ack.set_havereceivelevel(60);
    // The shown level is 60 before and after, so the redraw has to come from the answer itself. It
    // is checked without a step in between.
    server->Inject(Code::Msg_Player_ReceiveLevelRewardAck, ack);
    EXPECT_EQ(State(), "ui_player_txt_level_01");
}

TEST_F(ClanInfoTest, TheStripListsLevelsTwoToSixtyBetweenSpacersAndFadesUnreachedLevels) {
    Player(5, 420, 3);
    OpenInfo();
    auto strip = info->mExpandLevelScrollView;
    ASSERT_NE(strip, nullptr);
    // Levels 2 to 60 are 59 entries, and two spacers at each end make 63. The spacers let levels 2
    // and 60 reach the middle of the five visible places, and they make a level's index equal to
    // its number.
    ASSERT_EQ(strip->dataList.size(), 63u);
    EXPECT_EQ(strip->dataList[0].id(), 0);
    EXPECT_EQ(strip->dataList[2].id(), 2);
    EXPECT_EQ(strip->dataList[60].id(), 60);
    EXPECT_EQ(strip->dataList[62].id(), 0);
    EXPECT_EQ(strip->visibleCount, 5);
    // 58 is the 63 entries less the 5 visible. Level l is centred at (l - 2) / 58: 0 for level 2,
    // 18 / 58 for level 20 and 1 for level 60.
    EXPECT_EQ(strip->Divisor(), 58);
    Seconds(0.5f);
    // The nodes in use: checks up to 3, red dots on 4 and 5, faded from 6.
    for (const auto& rect : strip->nodeList) {
        auto node = rect->gameObject()->GetComponent<ExpandLevelNode>();
        // Index 0 marks a spacer, hidden by its zero scale, so its images and dots are not
        // checked.
        if (node->Index == 0) {
            EXPECT_EQ(rect->transform()->localScale(), engine::Vector3(0, 0, 0));
            continue;
        }
        SCOPED_TRACE(node->Index);
        EXPECT_EQ(node->mCheckImg[0]->activeSelf(), node->Index <= 3);
        EXPECT_EQ(node->mRedDot[1]->activeSelf(), node->Index == 4 || node->Index == 5);
        EXPECT_FLOAT_EQ(node->group->alpha(), node->Index > 5 ? 0.35f : 1.0f);
        EXPECT_EQ(node->mType[0]->activeSelf(), node->Index == app::PlayerInfoInstance::Instance().FamilyLevelShow);
        EXPECT_FALSE(node->mType[2]->activeSelf());
    }
}

TEST_F(ClanInfoTest, TapsAreIgnoredWhileTheOpeningScrollRunsAndATapCentresALevel) {
    Player(5, 420, 3);
    OpenInfo();
    auto strip = info->mExpandLevelScrollView;
    EXPECT_TRUE(strip->firstMoveing);
    // This tap must be dropped and not queued: a second later the page is still on 6. The same
    // event sent after the scroll has ended moves it to 20.
    core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, 20);
    Seconds(1.0f);
    EXPECT_FALSE(strip->firstMoveing);
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 6);  // the tap went unanswered
    core::EventManager::Instance().Publish(core::PlayerFamilyLevelClick, 20);
    Seconds(1.5f);
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 20);
    EXPECT_NEAR(strip->scrollRect()->horizontalNormalizedPosition(), 18.0f / 58.0f, 1e-4);
    EXPECT_EQ(info->mMiddleLevelText->text(), "20");
}

TEST_F(ClanInfoTest, AfterADragTheStripSnapsTheShownLevelToTheMiddle) {
    Player(5, 420, 3);
    OpenInfo();
    Seconds(1.0f);
    auto strip = info->mExpandLevelScrollView;
    // A finger drag, frame by frame, that stops between levels.
    for (float p = 4.0f; p <= 10.4f; p += 0.2f) {
        strip->scrollRect()->SetHorizontalNormalizedPosition(p / 58.0f);
        Step(1);
    }
    Seconds(1.5f);
    EXPECT_FALSE(strip->Draging);
    EXPECT_EQ(app::PlayerInfoInstance::Instance().FamilyLevelShow, 12);
    EXPECT_NEAR(strip->scrollRect()->horizontalNormalizedPosition(), 10.0f / 58.0f, 1e-4);
}

TEST_F(ClanInfoTest, TheMailButtonClosesTheScreenFromItsOwnButtonAndOpensTheMail) {
    Player(5, 420, 3);
    OpenInfo();
    // The click closes the page that owns the button, so the button must outlast its own handler.
    // The steps let the close and the opening of UIMail finish before both are looked up.
    info->mMailBtn->Click();
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIClanInfo::kName), nullptr);
    EXPECT_NE(app::UIManager::Instance().FindOpen(features::mail::UIMail::kName), nullptr);
    // Player events after the close reach nothing of it.
    core::EventManager::Instance().Publish(core::PlayerFamilyInfo);
    // No expectation follows: the check is that both events return normally while info and
    // screenGo still refer to the closed page.
    core::EventManager::Instance().Publish(core::PlayerFamilyLevelShow);
}

TEST_F(ClanInfoTest, TheKingdomButtonOpensTheChoiceWithoutAKingdomAndTheTerritoryButtonATip) {
    Player(5, 420, 3);
    OpenInfo();
    // Nothing here gives the player a kingdom, which is why the button leads to UIBirthSelection.
    info->mGuildBtn->Click();
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIBirthSelection"), nullptr);
    info->mTerritoryBtn->Click();
    EXPECT_NE(app::UIManager::Instance().FindOpen(UIClanInfo::kName), nullptr);
}

}  // namespace
