/*
 * Drives the login screens against a scripted game server: the loading bar, the choice of server
 * and character, the server list panel and the opening video. A test first scripts which message
 * the server answers with what, then boots, steps frames until a screen is open, and clicks its
 * buttons. Results are read from the screens' public fields, the choice held in GameBoot, the
 * saved preferences and the requests the server received. The scripted answers must be in place
 * before Boot(), since the first request goes out during the boot.
 */
#include <gtest/gtest.h>

#include "app/boot/GameBoot.h"
#include "app/boot/GameBootSdk.h"
#include "app/scene/LoginModule.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/login/ServerInfoListPanel.h"
#include "features/login/ServerLists.h"
#include "features/login/UILoading.h"
#include "features/login/UIOpenAnim_Video.h"
#include "features/login/OpeningVideoPlayer.h"
#include "features/login/UILogin.h"
#include "features/login/UILoginChoose.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Slider.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using app::GameBoot;
using features::login::UILoading;

TEST(UILoadingText, PercentRoundedToTwoDecimals) {
    EXPECT_EQ(UILoading::PercentText(0.0f), "0%");
    EXPECT_EQ(UILoading::PercentText(0.3f), "30%");
    EXPECT_EQ(UILoading::PercentText(0.4567f), "45.67%");
    EXPECT_EQ(UILoading::PercentText(1.0f), "100%");
}

class LoginScreensTest : public roadtest::RoadFixture {
protected:
    template <class T>
    static std::shared_ptr<T> Screen(const std::string& name) {
        // Gives null both when the screen is not open and when it lacks the component, so tests
        // can poll it until the screen is there.
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

TEST_F(LoginScreensTest, TheLoadingBarCreepsToEightyPercentThenToTheEndOnceTheMapHasLoaded) {
    StartRealm({"--scenario", "idle"});
    features::login::LoginSettings::Instance().forceAutoLogin = false;
    Boot();
    ASSERT_TRUE(RunUntil([] { return Open("UILogin"); }));
    app::UIManager::Instance().ShowUIAsync(UILoading::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<UILoading>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    ASSERT_TRUE(RunUntil([] { return Screen<UILoading>(UILoading::kName) != nullptr; }));
    auto loading = Screen<UILoading>(UILoading::kName);
    // The steps are more than the bar needs to reach 0.8, so the check also shows that it stops
    // there.
    Step(60);
    EXPECT_FLOAT_EQ(loading->progress, 0.8f);
    EXPECT_EQ(loading->step, 1);
    auto& bus = core::EventManager::Instance();
    // The published value replaces the progress, even downwards from 0.8 to 0. The five steps that
    // follow would show any creeping as a value above 0.
    bus.Publish(core::MapLoadingProgress, 0.0f);  // phase 1 does not creep
    Step(5);
    EXPECT_FLOAT_EQ(loading->progress, 0.0f);
    bus.Publish(core::MapLoadingProgress, 1.0f);
    // Full progress and the completion event are both published before the bar is expected in step
    // 3 with the title at 100%.
    bus.Publish(core::WorldMapLoadCompleted);
    Step(2);
    EXPECT_EQ(loading->step, 3);
    EXPECT_EQ(loading->mTitle->text(), "100%");
    // The last step is reached only with time, with no further event.
    StepSeconds(5.5f);
    EXPECT_EQ(loading->step, 4);
}

TEST_F(LoginScreensTest, TheChoiceScreenListsServersAndTheLastTwoCharactersAndNewLogsInTheCreatedOne) {
    StartRealm({"--scenario", "idle"});
    // The answer to message 101 holds three servers, the second offline, and three characters, all
    // on server 1.
    game->Command("on 101 send 102 server { id: 1 online: true } server { id: 2 online: false } "
                  "server { id: 3 online: true } "
                  "character { id: 11 sid: 1 } character { id: 12 sid: 1 } character { id: 13 sid: 1 }");
    // The placeholder {sid} is filled in from the request, so the new character belongs to the
    // server it was asked for.
    game->Command("on 103 send 104 character { id: 14 sid: {sid} }");
    // Makes sure that the server has taken in the script before the client connects.
    ASSERT_TRUE(game->Sync());
    features::login::LoginSettings::Instance().forceAutoLogin = false;
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("AuthAck"); })) << Steps();
    // The device's first account answer leaves the choice empty; the choice screen fills it.
    EXPECT_EQ(GameBoot::ServerId, 0);
    auto login = Screen<features::login::UILogin>("UILogin");
    ASSERT_NE(login, nullptr);
    login->mChooseBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<features::login::UILoginChoose>("UILoginChoose") != nullptr; }));
    auto choose = Screen<features::login::UILoginChoose>("UILoginChoose");
    // Opening the screen makes the choice: server 1, and character 13, the last one listed for it.
    EXPECT_EQ(GameBoot::ServerId, 1);
    EXPECT_EQ(GameBoot::CharacterId, 13);
    ASSERT_NE(choose->mServiceScrollView, nullptr);
    ASSERT_NE(choose->mPlayerScrollView, nullptr);
    // The list holds positions in the server list and not server ids: 0, 1 and 2 stand for servers
    // 1, 2 and 3.
    EXPECT_EQ(choose->mServiceScrollView->dataList, (std::vector<std::int32_t>{0, 1, 2}));
    // These are positions too, newest first. Position 0, character 11, is left out because only
    // two are shown.
    EXPECT_EQ(choose->mPlayerScrollView->dataList, (std::vector<std::int64_t>{2, 1}));  // 13, then 12
    // The character grid is 6 by 4 at every showing: one row here.
    EXPECT_EQ(choose->mPlayerScrollView->xVisibleCount, 6);
    EXPECT_EQ(choose->mPlayerScrollView->yVisibleCount, 4);
    EXPECT_EQ(choose->mPlayerScrollView->rowCount, 1);
    // Caption and state colours: the chosen server, an offline one, another online one.
    {
        const engine::Color black(0, 0, 0, 1), white(1, 1, 1, 1), red(1, 0, 0, 1);
        const engine::Color chosenOnline(0.5f, 0.5f, 0, 1), otherOnline(1, 0.92156863f, 0.015686275f, 1);
        // Both arrays follow the order of the servers: a black caption marks the chosen one, and
        // red marks the offline one.
        const engine::Color caption[] = {black, white, white};
        const engine::Color state[] = {chosenOnline, red, otherOnline};
        // A fatal check, because the loop and the clicks below index into the nodes.
        ASSERT_EQ(choose->mServiceScrollView->nodeList.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            auto node = choose->mServiceScrollView->nodeList.at(i)->gameObject()->GetComponent<features::login::ServiceNode>();
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->mNameText->color(), caption[i]);
            EXPECT_EQ(node->mStateText->color(), state[i]);
        }
    }
    // The screen keeps its own canvas's sorting override on, every frame.
    {
        auto canvas = choose->gameObject()->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->overrideSorting());
        // Switched off by hand so that the next frame has something to restore; without this the
        // check would pass on a value set just once.
        canvas->SetOverrideSorting(false);
        Step(1);
        EXPECT_TRUE(canvas->overrideSorting());
    }
    // An offline server's entry changes nothing.
    auto offline = choose->mServiceScrollView->nodeList.at(1)->gameObject()->GetComponent<features::login::ServiceNode>();
    ASSERT_NE(offline, nullptr);
    offline->mButton->Click();
    EXPECT_EQ(GameBoot::ServerId, 1);
    // A character click makes it current and stores it.
    auto older = choose->mPlayerScrollView->nodeList.at(1)->gameObject()->GetComponent<features::login::PlayerNode>();
    ASSERT_NE(older, nullptr);
    older->mPlayerBtn->Click();
    EXPECT_EQ(GameBoot::CharacterId, 12);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Save_PlayerID"), "12");
    // New: the created character is listed first, marked, and logged in at once.
    choose->mNewBtn->Click();
    // The request carries the chosen server 1, which the click on the offline entry left in place.
    ASSERT_TRUE(game->WaitFor("RECV 103 msg.login.CreateCharacterReq sid: 1"));
    ASSERT_TRUE(RunUntil([this] { return Saw("logging in character 14"); })) << Steps();
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 14 sid: 1"));
    // The created character 14 took position 3, so the last two are now 14 and 13. Character 12
    // drops out although it was the current one.
    EXPECT_EQ(choose->mPlayerScrollView->dataList, (std::vector<std::int64_t>{3, 2}));
    ASSERT_FALSE(choose->mPlayerScrollView->nodeList.empty());
    auto createdNode = choose->mPlayerScrollView->nodeList.at(0)->gameObject();
    ASSERT_NE(createdNode, nullptr);
    auto created = createdNode->GetComponent<features::login::PlayerNode>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->mItemText2->text(), "New");
    // Choose closes the screen.
    choose->mChooseBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open("UILoginChoose"); }));
}

TEST_F(LoginScreensTest, ACharacterCreatedWithNewLogsInAndTheLoadingBarLeavesTheChoiceScreenOpen) {
    StartRealm({"--scenario", "idle"});
    game->Command("on 101 send 102 server { id: 1 online: true }");
    game->Command("on 103 send 104 character { id: 14 sid: {sid} }");
    // Unlike the test before, this one also answers the login request, echoing its ids, so that
    // the login can go on to the loading bar.
    game->Command("on 105 send 106 pid: {pid} sid: {sid}");
    ASSERT_TRUE(game->Sync());
    features::login::LoginSettings::Instance().forceAutoLogin = false;
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("AuthAck"); })) << Steps();
    auto login = Screen<features::login::UILogin>("UILogin");
    ASSERT_NE(login, nullptr);
    login->mChooseBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<features::login::UILoginChoose>("UILoginChoose") != nullptr; }));
    // Kept so that the later check can tell the same screen object from a newly opened one.
    auto chooseObject = app::UIManager::Instance().FindOpen("UILoginChoose");
    Screen<features::login::UILoginChoose>("UILoginChoose")->mNewBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Open("UILoading"); })) << Steps();
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 14 sid: 1"));
    Step(5);
    // Hidden beneath the loading bar, the same choice screen is still open, and so is the login screen.
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UILoginChoose"), chooseObject);
    EXPECT_FALSE(chooseObject->activeSelf());
    EXPECT_TRUE(Open("UILogin"));
    // The HUD, which follows the loading bar, clears what is left of the login screens.
    app::UIManager::Instance().ShowUI("UIMain");
    EXPECT_FALSE(Open("UILoginChoose"));
    EXPECT_FALSE(Open("UILoading"));
}

TEST_F(LoginScreensTest, TheServerListPanelKeepsItsOwnChoiceUntilItsChooseButtonLogsIn) {
    StartRealm({"--scenario", "idle"});
    // Server 2 is given without the online field and so counts as offline. The last character's
    // id, 5000000000, is above 4294967295, the largest unsigned 32-bit value.
    game->Command("on 101 send 102 server { id: 1 name: \"A\" online: true } server { id: 2 name: \"B\" } "
                  "server { id: 3 name: \"C\" online: true } character { id: 11 sid: 1 } character { id: 12 sid: 3 } "
                  "character { id: 5000000000 sid: 3 }");
    ASSERT_TRUE(game->Sync());
    features::login::LoginSettings::Instance().forceAutoLogin = false;
    // Character 12 lives on server 3, the server the panel picks by default, so the saved id can
    // take effect.
    engine::PlayerPrefs::SetString("Save_PlayerID", "12");
    Boot();
    ASSERT_TRUE(RunUntil([this] { return Saw("AuthAck"); })) << Steps();
    using features::login::ServerInfoListPanel;
    app::UIManager::Instance().ShowUIAsync(ServerInfoListPanel::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<ServerInfoListPanel>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    ASSERT_TRUE(RunUntil([] { return Screen<ServerInfoListPanel>(ServerInfoListPanel::kName) != nullptr; }));
    auto panel = Screen<ServerInfoListPanel>(ServerInfoListPanel::kName);
    // The last online server by default; the saved character of it over its last one.
    EXPECT_EQ(panel->ChooseServerID, 3);
    EXPECT_EQ(panel->ListPlayerBtn.size(), 2u);
    EXPECT_EQ(panel->ChoosePlayerID, 12);
    ASSERT_EQ(panel->ListServerBtn.size(), 3u);
    // The button object is named after the server's id, not its position or its display name.
    EXPECT_EQ(panel->ListServerBtn[0]->GetName(), "1");
    // A character id beyond 32 bits is chosen by its button's name.
    panel->ListPlayerBtn[1]->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(panel->ChoosePlayerID, 5000000000);
    // An offline server: its characters (none), both buttons hidden, the character kept.
    panel->ListServerBtn[1]->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(panel->ChooseServerID, 2);
    EXPECT_FALSE(panel->mButtonChoose->gameObject()->activeSelf());
    EXPECT_TRUE(panel->ListPlayerBtn.empty());
    EXPECT_EQ(panel->ChoosePlayerID, 5000000000);
    // Server 1 has a single character, so switching to it replaces the kept choice with 11.
    panel->ListServerBtn[0]->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(panel->ChoosePlayerID, 11);
    EXPECT_EQ(GameBoot::ServerId, 0);  // nothing chosen for the road yet
    panel->mButtonChoose->Click();
    // The request carries the panel's own choice, server 1 and character 11, although GameBoot's
    // server was still 0 just before the click.
    EXPECT_TRUE(game->WaitFor("RECV 105 msg.login.LoginReq pid: 11 sid: 1"));
}

// Counts the character logins; every other step only logs.
class CountingSdk : public app::GameBootSdk {
public:
    int logins = 0;
    // Does not call the base method, so here the character login has no effect beyond the count.
    void CharacterLogin() override { ++logins; }
};

TEST_F(LoginScreensTest, TheOpeningVideoEndsOnceBySkipOrAfterItsLengthWithTheCharacterLogin) {
    using features::login::UIOpenAnim_Video;
    // Both endings run in one test, so the fixture is torn down and set up again by hand to give
    // each round a fresh start. The calls stay paired with the ones the test framework makes
    // itself.
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "played to its end");
        TearDown();
        SetUp();
        auto sdk = std::make_shared<CountingSdk>();
        // Installed after the new SetUp and before Boot(), so the whole round runs with the
        // counting one.
        GameBoot::SetSdk(sdk);
        Boot();
        ASSERT_TRUE(RunUntil([] { return Open("UILogin"); }));
        app::UIManager::Instance().ShowUIAsync(UIOpenAnim_Video::kName, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<UIOpenAnim_Video>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        ASSERT_TRUE(RunUntil([] { return Screen<UIOpenAnim_Video>(UIOpenAnim_Video::kName) != nullptr; }));
        auto video = Screen<UIOpenAnim_Video>(UIOpenAnim_Video::kName);
        ASSERT_NE(video->videoPlayer, nullptr);
        EXPECT_TRUE(video->videoPlayer->playing);
        EXPECT_EQ(video->videoPlayer->target.width, 1920);
        if (skip) {
            video->mSkipBtn->Click();
        } else {
            // After 144 seconds the video must still be open, and 2 seconds later it must be gone,
            // which places its end between 144 and 146 seconds.
            StepSeconds(144.0f);
            EXPECT_TRUE(Open(UIOpenAnim_Video::kName));
            EXPECT_EQ(sdk->logins, 0);
            StepSeconds(2.0f);
        }
        EXPECT_FALSE(Open(UIOpenAnim_Video::kName));
        // The default passed here is 1, so reading 0 proves that the preference was really
        // written.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameBoot::SHOW_Opening_Animation, 1), 0);
        // The wait is longer than the whole video, so after a skip a timer still running would
        // show up as a second login in the count below.
        StepSeconds(150.0f);  // the other ending never follows
        EXPECT_EQ(sdk->logins, 1);
    }
}

}  // namespace
