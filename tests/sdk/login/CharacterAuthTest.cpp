#include <gtest/gtest.h>

#include "platform/engine/DeviceClock.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/SDKAuthRefreshManager.h"
#include "tests/sdk/login/LoginFixture.h"

namespace {

using sdk::SDKAuth;
using sdk::SDKAuthRefreshManager;
using sdk::V3SDKManager;
using sdktest::LoginTest;

constexpr std::int64_t kNow = 1700000000;
constexpr std::int64_t kHourMs = 3600000;

class CharacterAuthTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::DeviceClock::SetUtcNow(platform::DateTime(platform::DateTime::UnixEpochTicks + kNow * 10000000LL,
                                                          platform::DateTimeKind::Utc));
        auto& auth = V3SDKManager::Instance().AuthResultInfo();
        auth.SetJwt("eyJ.account.one");
        auth.expire_at = kNow + 3600;
    }
    void TearDown() override {
        LoginTest::TearDown();
        engine::DeviceClock::UseSystemClock();
    }
    static sdk::SDKCharacterInfo Character(const std::string& id) {
        sdk::SDKCharacterInfo c;
        c.CharacterId = id;
        c.ServerId = "3";
        return c;
    }
    int Count(const std::string& path) const {
        int n = 0;
        for (const auto& p : Paths()) n += p == path ? 1 : 0;
        return n;
    }
    static constexpr const char* kCharacterReply =
        R"({"jwt":"eyJ.character.one","id_token":"id-1","account_id":"100001","expire_at":1700003600})";
};

TEST_F(CharacterAuthTest, ABlankCharacterIsRefusedWithoutARequest) {
    SDKAuth::SetCharacterInfo(Character("   "), Auth());
    ASSERT_EQ(authAnswers.size(), 1u);
    EXPECT_EQ(authAnswers[0].code, 7);
    EXPECT_EQ(authAnswers[0].message, "ORN SDK Error: SetCharacterInfo character is empty!");
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(CharacterAuthTest, AGatewayRefusalIsBannedOnlyForTheExactForbiddenAnswer) {
    struct Case {
        const char* body;
        int code;
    };
    const Case cases[] = {
        {R"({"error_code":5003,"error_msg":"character is forbidden"})", 5003},
        {R"({"error_code":5003,"error_msg":"other"})", 7},
        {R"({"error_code":"5003","error_msg":"character is forbidden"})", 7},
        {"not json", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        authAnswers.clear();
        http->On(std::string(kGate) + "/authorize/character", 403, c.body).times = 1;
        SDKAuth::SetCharacterInfo(Character("42"), Auth());
        Frames(2);
        ASSERT_EQ(authAnswers.size(), 1u);
        EXPECT_EQ(authAnswers[0].code, c.code);
        EXPECT_FALSE(SDKAuthRefreshManager::Instance().Running());
    }
}

TEST_F(CharacterAuthTest, ASuccessStartsOneRefreshTimerPushAndOneLogConfigFetch) {
    http->On(std::string(kGate) + "/authorize/character", 200, kCharacterReply);
    SDKAuth::SetCharacterInfo(Character("42"), Auth());
    Frames(2);
    SDKAuth::SetCharacterInfo(Character("43"), Auth());
    Frames(2);
    ASSERT_EQ(authAnswers.size(), 2u);
    EXPECT_EQ(authAnswers[1].code, 6);
    EXPECT_EQ(sdk::GlobalUtil::sCharacterJwtToken(), "eyJ.character.one");
    EXPECT_EQ(V3SDKManager::Instance().CharacterInfo().CharacterId, "43");
    EXPECT_TRUE(SDKAuthRefreshManager::Instance().Running());
    EXPECT_EQ(Count("/orn/collector/sdklog/config"), 2);
    // One timer: an hour later exactly one refresh goes out.
    http->sent.clear();
    http->On(std::string(kAuth) + "/refresh/token", 200, R"({"jwt":"eyJ.account.two","expire_at":1700007200})");
    AdvanceMs(kHourMs);
    EXPECT_EQ(Count("/orn/auth2/refresh/token"), 1);
    EXPECT_EQ(V3SDKManager::Instance().AccountToken(), "eyJ.account.two");
    EXPECT_EQ(Count("/orn/gateway2/authorize/character"), 1);
    auto found = std::find_if(http->sent.begin(), http->sent.end(),
                              [](const auto& r) { return r.url.find("/refresh/token") != std::string::npos; });
    ASSERT_NE(found, http->sent.end());
    const auto& refresh = *found;
    EXPECT_NE(refresh.url.find("/refresh/token?client_id=1001%3A1.2&scopes=auth%2Cpay%2Cmessage"), std::string::npos)
        << refresh.url;
    EXPECT_EQ(refresh.Header("Authorization"), "Bearer eyJ.account.one");
}

TEST_F(CharacterAuthTest, TheRefreshTimerOnlyPostsToTheMainThread) {
    auto& refresh = SDKAuthRefreshManager::Instance();
    refresh.Stop();  // before any Init: nothing happens
    refresh.Init();
    const auto queued = sdk::OrnThreadMgr::Count();
    sdk::SdkTimers::Instance().Advance(kHourMs);
    EXPECT_EQ(sdk::OrnThreadMgr::Count(), queued + 1);
    EXPECT_TRUE(http->sent.empty());
    V3SDKManager::Instance().AuthResultInfo().SetJwt("");
    Frames(10, 0.02f);
    EXPECT_TRUE(log->Contains("RefreshAccountToken but AccountToken is empty") || !sdk::LogUtil::GetInternalLogEnable());
    EXPECT_TRUE(http->sent.empty());
    // The named quit event stops it.
    V3SDKManager::Instance().FireEvent("OnApplicationQuit", {});
    EXPECT_FALSE(refresh.Running());
}

TEST_F(CharacterAuthTest, RefreshRepliesUpdateWhatTheyCarryAndGateTheCharacterRequest) {
    V3SDKManager::Instance().CharacterInfo().CharacterId = "42";
    auto& refresh = SDKAuthRefreshManager::Instance();
    struct Case {
        const char* name;
        const char* body;
        const char* jwt;
        std::int64_t expireAt;
        int characterRequests;
    };
    const Case cases[] = {
        {"expiry only", R"({"expire_at":"1700009999"})", "eyJ.account.one", 1700009999, 1},
        {"expiry not a number", R"({"jwt":"eyJ.account.new","expire_at":"later"})", "eyJ.account.new", kNow + 3600, 0},
        {"expired token", R"({"expire_at":1600000000})", "eyJ.account.one", 1600000000, 0},
        {"no object", "[1]", "eyJ.account.one", kNow + 3600, 1},
        {"no json", "{", "eyJ.account.one", kNow + 3600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& auth = V3SDKManager::Instance().AuthResultInfo();
        auth.SetJwt("eyJ.account.one");
        auth.expire_at = kNow + 3600;
        http->sent.clear();
        refresh.RefreshAccountTokenCallback(true, "Request success", std::string(c.body));
        EXPECT_EQ(auth.jwt, c.jwt);
        EXPECT_EQ(auth.expire_at, c.expireAt);
        EXPECT_EQ(Count("/orn/gateway2/authorize/character"), c.characterRequests);
    }
    EXPECT_TRUE(log->Contains("Account token expire_at 1600000000!"));
    V3SDKManager::Instance().CharacterInfo().CharacterId.clear();
    refresh.RefreshCharacterToken();
    EXPECT_TRUE(log->Contains("characterId is empty!"));
}

TEST_F(CharacterAuthTest, AMalformedSuccessfulReplyLeavesTheHeldGatewayResultAsItWas) {
    http->On(std::string(kGate) + "/authorize/character", 200, kCharacterReply);
    SDKAuth::SetCharacterInfo(Character("42"), Auth());
    Frames(2);
    auto& held = V3SDKManager::Instance().GateWayResultInfo();
    ASSERT_EQ(held.character_jwt_token, "eyJ.character.one");
    // The hourly refresh and a second authorisation both get a 200 that is not an object.
    for (const char* body : {"[1]", "{"}) {
        SCOPED_TRACE(body);
        SDKAuthRefreshManager::Instance().RefreshCharacterTokenCallback(true, "Request success", std::string(body));
        auto& after = V3SDKManager::Instance().GateWayResultInfo();
        EXPECT_EQ(&after, &held);
        EXPECT_EQ(after.character_jwt_token, "eyJ.character.one");
        EXPECT_EQ(after.character_id_token, "id-1");
        EXPECT_EQ(after.account_id, "100001");
        EXPECT_EQ(after.expire_at, 1700003600);
    }
    http->On(std::string(kGate) + "/authorize/character", 200, "[]");
    SDKAuth::SetCharacterInfo(Character("42"), Auth());
    Frames(2);
    EXPECT_EQ(V3SDKManager::Instance().GateWayResultInfo().character_id_token, "id-1");
    EXPECT_EQ(V3SDKManager::Instance().GateWayResultInfo().account_id, "100001");
    EXPECT_EQ(sdk::GlobalUtil::sCharacterJwtToken(), "eyJ.character.one");
}

}  // namespace
