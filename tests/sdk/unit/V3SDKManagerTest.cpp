/*
 * Exercises V3SDKManager from start-up to logout, with the scripted client standing in for the
 * name service and the log collector. Init gets an app info with the name service's address, a
 * callback for the outcome of each locate attempt, and a second callback that takes one bool.
 * Start-up needs frames to run, since replies are delivered by the client's Poll, and retries need
 * the timer clock to move. The logout and event cases use the manager directly, without Init.
 */
#include <gtest/gtest.h>

#include "sdk/core/Names.h"
#include "sdk/core/ORNRoutineMgr.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::V3SDKManager;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

class V3SDKManagerTest : public sdktest::SdkTest {
protected:
    // Holds the same values as the fixture's AppInfo, but returns the object instead of installing
    // it, so that the tests can see whether Init does so.
    std::shared_ptr<sdk::SDKAppInfo> Info(const std::string& nameAddress) {
        auto info = std::make_shared<sdk::SDKAppInfo>();
        info->GameId = "1001";
        info->GameVersion = "1.2";
        info->ClientKey = "client-key-0123";
        info->NameAddress = nameAddress;
        return info;
    }
    V3SDKManager::ManagerCallback RecordInit() {
        // The callback captures the fixture, so it must not be called after the test object is
        // gone.
        return [this](bool ok, const std::string& message, const std::optional<std::string>& data) {
            outcomes.push_back(sdktest::Outcome{ok, message, data});
        };
    }
};

TEST_F(V3SDKManagerTest, ABlankNameAddressFailsAtOnceAndStartsNothing) {
    std::vector<bool> foundation;
    V3SDKManager::Instance().Init(Info(" \t "), RecordInit(), [&](bool ok) { foundation.push_back(ok); });
    // No frame has run, so Init itself reported the failure before returning.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "Name address 参数为空,请检查并传入合法的地址。");
    EXPECT_FALSE(outcomes[0].content.has_value());
    EXPECT_EQ(foundation, (std::vector<bool>{false}));
    EXPECT_TRUE(log->Contains("Name address invalid,Check and set it into SDKAppInfo."));
    // A refused start leaves no trace: no update hook is registered and no app info is kept.
    EXPECT_FALSE(V3SDKManager::HasRegisterUpdate);
    EXPECT_EQ(V3SDKManager::Instance().appInfo, nullptr);
    Frames(10);
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(V3SDKManagerTest, AnUnreachableNameServiceReportsEmptyFailuresEveryThirtySeconds) {
    // No rule: every locate fails in transport.
    V3SDKManager::Instance().Init(Info("https://names.test"), RecordInit(), nullptr);
    Frames(2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "");
    EXPECT_EQ(outcomes[0].content, "");
    // One attempt per call. The ten frames inside AdvanceMs deliver the failure before the clock
    // moves again, so the count goes from 1 to 2 to 3.
    AdvanceMs(30000);
    AdvanceMs(30000);
    EXPECT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(V3SDKManager::Instance().isInit);
}

TEST_F(V3SDKManagerTest, AUsableReplyInitialisesAndFetchesTheLogConfig) {
    const std::string reply = LocateReply(ServiceEntry("collector", "https", "col.test", "443", "/c"));
    http->On("https://names.test", 200, reply);
    // This URL is the collector entry of the locate reply, host col.test and path /c, plus the
    // config path. It cannot be known until the reply has been read.
    http->On("https://col.test/c/sdklog/config", 200, R"({"info":{"enable_log":true}})");
    std::vector<bool> foundation;
    auto info = Info("https://names.test");
    V3SDKManager::Instance().Init(info, RecordInit(), [&](bool ok) { foundation.push_back(ok); });
    EXPECT_EQ(foundation, (std::vector<bool>{false}));  // no advertising id on this platform
    Frames(3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "Request success");
    // The callback receives the locate reply unchanged, as raw text.
    EXPECT_EQ(outcomes[0].content, reply);
    EXPECT_TRUE(V3SDKManager::Instance().isInit);
    // Compares shared pointers: the manager keeps the caller's object, not a copy.
    EXPECT_EQ(V3SDKManager::Instance().appInfo, info);
    EXPECT_TRUE(V3SDKManager::HasRegisterUpdate);
    EXPECT_FALSE(sdk::GlobalUtil::sDeviceInfo().empty());
    // Further frames let the answer to the log config request arrive; it is sent only after the
    // name service has replied.
    Frames(3);
    EXPECT_TRUE(sdk::UploadLogUtil::Instance().isEnableLog());
    EXPECT_EQ(V3SDKManager::Instance().AccountToken(), "");
}

TEST_F(V3SDKManagerTest, ReadsNeverYieldNoneAndLogoutStartsAfresh) {
    auto& m = V3SDKManager::Instance();
    // Written without Init or a sign-in, so the accessors must supply an object of their own.
    m.CharacterInfo().CharacterId = "9";
    m.CharacterInfo().CharacterLevel = 30;
    m.GateWayResultInfo().character_id_token = "id";
    m.Logout();
    EXPECT_EQ(m.CharacterInfo().CharacterId, "");
    // Logout brings back the default values: level 30 returns to 1, and the token duration below
    // reads -1.
    EXPECT_EQ(m.CharacterInfo().CharacterLevel, 1);
    EXPECT_EQ(m.CharacterIdToken(), "");
    EXPECT_EQ(m.GateWayResultInfo().device_token_duration, -1);
}

TEST_F(V3SDKManagerTest, EventsRunInRegistrationOrderAndAListenerKeepsOneCallback) {
    sdk::LogUtil::SetInternalLogEnable(true);
    auto& m = V3SDKManager::Instance();
    m.FireEvent(sdk::V3EventType::OnApplicationEnterForeground, {});
    EXPECT_TRUE(log->Contains("FireEvent(OnApplicationEnterForeground)not exist!"));
    std::vector<std::string> calls;
    // Only the addresses of a and b matter: they identify the listeners, and their values are not
    // used.
    int a = 0;
    int b = 0;
    m.RegisterEvent(sdk::V3EventType::OnApplicationEnterForeground, [&](const auto&) { calls.push_back("a1"); }, &a);
    m.RegisterEvent(sdk::V3EventType::OnApplicationEnterForeground, [&](const auto&) {
        calls.push_back("b");
        // Registering during the call does not disturb it.
        m.RegisterEvent(sdk::V3EventType::OnApplicationEnterForeground, [&](const auto&) { calls.push_back("late"); }, &calls);
    }, &b);
    m.RegisterEvent(sdk::V3EventType::OnApplicationEnterForeground, [&](const auto&) { calls.push_back("a2"); }, &a);
    m.FireEvent(sdk::V3EventType::OnApplicationEnterForeground, {});
    // Registering again for &a replaced "a1" with "a2" but kept its first place, ahead of "b". The
    // "late" callback was added while the event was running and is not part of that run.
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
}

TEST_F(V3SDKManagerTest, AStartUpCallbackThatThrowsRunsOnceAndIsLogged) {
    const std::string reply = LocateReply(ServiceEntry("collector", "https", "col.test", "443", "/c"));
    // Only the name service has a rule. A request to col.test ends in a transport error, which the
    // checks below do not depend on.
    http->On("https://names.test", 200, reply);
    int calls = 0;
    V3SDKManager::Instance().Init(Info("https://names.test"),
                                  [&](bool, const std::string&, const std::optional<std::string>&) {
                                      ++calls;
                                      throw std::runtime_error("game boot failed");
                                  },
                                  nullptr);
    // More frames than one reply needs, so a repeated call after the exception would show up in
    // the count.
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log->Contains("game boot failed"));
    // The exception comes from the caller's code and does not undo a start-up that succeeded.
    EXPECT_TRUE(V3SDKManager::Instance().isInit);
}

}  // namespace
