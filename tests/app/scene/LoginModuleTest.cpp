/*
 * Drives the login and city modules through scene travels and injected login answers, and looks at
 * the effects on screens, player id, SDK and event bus. Travel starts a scene change and Settle
 * lets it finish, so what is checked between the two has happened on leaving the old scene. The
 * fixture installs a counting SDK and a store initialiser that counts its calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/scene/LoginModule.h"
#include "app/state/GameInstance.h"
#include "core/EventManager.h"
#include "protocol/MsgCode.h"
#include "protocol/login.pb.h"
#include "tests/app/scene/SceneFixture.h"

namespace {

class CountingSdk : public app::GameBootSdk {
public:
    int logons = 0;
    void AccountLogonSuccess() override { ++logons; }
};

class LoginModuleTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sdk = std::make_shared<CountingSdk>();
        app::GameBoot::SetSdk(sdk);
        // The closure writes to this fixture, so it must not be called after the test object is
        // gone.
        app::GameInstance::Instance().SetStoreInit(app::GameInstance::Store::ChatManager, [this] { ++inits; });
    }

    // Puts an answer on the bus as if the server had sent it, so a test chooses the code and
    // player id freely.
    static void Ack(std::int32_t code, std::int64_t pid) {
        msg::login::LoginAck ack;
        ack.set_code(code);
        ack.set_pid(pid);
        testsupport::BusServer().Inject(msg::MsgCode::Msg_Login_LoginAck, ack);
    }

    std::shared_ptr<CountingSdk> sdk;
    int inits = 0;
};

TEST_F(LoginModuleTest, EntryOpensTheTipRootThenTheLoginScreenAndInitialisesTheStores) {
    Travel("LoginScene", true);
    Settle();
    EXPECT_EQ(inits, 1);
    std::vector<std::string> shows;
    // Other events are filtered out, so the comparison covers only which screens were shown and in
    // what order.
    for (const auto& e : uitest::Events()) {
        if (e.find(":OnShow") != std::string::npos) shows.push_back(e);
    }
    EXPECT_EQ(shows, (std::vector<std::string>{"UITipRoot(Clone):OnShow 0", "UILogin(Clone):OnShow 0"}));
    EXPECT_EQ(ui().uiTipMap().count("UITipRoot"), 1u);
    EXPECT_EQ(ui().uiMap().count("UILogin"), 1u);

    // Each entry of the login scene initialises the stores again.
    Travel("LoginScene");
    Settle();
    EXPECT_EQ(inits, 2);
}

TEST_F(LoginModuleTest, OnlyALoginAnswerWithCodeZeroOpensTheLoadingScreenOnce) {
    Travel("LoginScene");
    Settle();
    int otherHandler = 0;
    core::EventManager::Instance().Subscribe(
        msg::MsgCode::Msg_Login_LoginAck, core::MyEventAction<std::shared_ptr<google::protobuf::Message>>::FromClosure(
                 [&otherHandler](const std::shared_ptr<google::protobuf::Message>&) { ++otherHandler; }, this));

    // One failure code lies on each side of zero, so a check for only positive or only negative
    // codes would not pass.
    for (std::int32_t failure : {5, -3}) {
        Ack(failure, 9);
        EXPECT_EQ(ui().FindOpen("UILoading"), nullptr) << failure;
        EXPECT_EQ(app::GameInstance::Instance().mPID, 0) << failure;
    }
    Ack(0, 4242);
    EXPECT_EQ(app::GameInstance::Instance().mPID, 4242);
    EXPECT_EQ(app::GameBoot::CharacterId, 4242);
    EXPECT_EQ(sdk->logons, 1);
    EXPECT_NE(ui().FindOpen("UILoading"), nullptr);
    // The successful answer takes every handler of the code off the bus at once, the other one
    // (behind the login module's) included, so that one saw only the two failures.
    EXPECT_EQ(otherHandler, 2);
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(msg::MsgCode::Msg_Login_LoginAck), 0u);  // the login screens' too

    // With no subscribers left, a second successful answer changes nothing: the id stays 4242
    // rather than 5, and the SDK is not told again.
    Ack(0, 5);
    EXPECT_EQ(app::GameInstance::Instance().mPID, 4242);
    EXPECT_EQ(sdk->logons, 1);
    EXPECT_EQ(otherHandler, 2);
}

TEST_F(LoginModuleTest, ExitClosesTheLoginScreenAndEmptiesTheLists) {
    Travel("LoginScene");
    Settle();
    // This shared pointer keeps the module alive after the switcher drops it, so its lists can
    // still be read. It also keeps the address in use, which makes the comparison with the new
    // module at the end reliable.
    auto login = switcher().LoginModule();
    login->ListServerInfo.emplace_back();
    login->ListCharacter.emplace_back();
    Travel("TheWorld");
    EXPECT_EQ(ui().FindOpen("UILogin"), nullptr);
    EXPECT_TRUE(login->ListServerInfo.empty());
    EXPECT_TRUE(login->ListCharacter.empty());
    EXPECT_EQ(switcher().LoginModule(), nullptr);
    Settle();
    Travel("LoginScene");
    EXPECT_NE(switcher().LoginModule(), login);  // a new one with empty lists
}

TEST_F(LoginModuleTest, InCityModuleOpensTheCityScreen) {
    Travel("InCityScene");
    Settle();
    auto city = ui().FindOpen("UIInCity");
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(Screen(city)->lastData, "0");
}

}  // namespace
