#include <gtest/gtest.h>

#include "nlohmann/json.hpp"
#include "sdk/core/Names.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/UrlCodec.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::SDKGateway;
using sdk::V3SDKManager;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

class GatewayTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        AppInfo();
        sdk::SdkSettings::Instance().bundleIdentifier = "com.test.game";
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("gateway2", "https", "gw.test", "443", "/gw") + "," +
                        ServiceEntry("collector", "https", "col.test", "443", "/col"))));
    }
    void SignIn() {
        auto auth = std::make_shared<sdk::SDKAuthResultInfo>();
        auth->jwt = "account.jwt.token";
        auth->account_id_str = "42";
        V3SDKManager::Instance().SetAuthResultInfo(auth);
    }
    std::string Field(std::size_t request, const std::string& name) {
        for (const auto& [n, v] : http->sent.at(request).fields) {
            if (n == name) return v;
        }
        return "<absent>";
    }
};

TEST_F(GatewayTest, TheEntranceIsAGetWithEncodedQueryAndAUdidHeaderOnlyWhenGiven) {
    http->On("https://gw.test/gw/entrance", 200, R"({"gate_addr":"127.0.0.1:7001","client_ip":"10.0.0.9"})");
    V3SDKManager::Instance().GetEntrance(Record(), "");
    V3SDKManager::Instance().GetEntrance(Record(), "dev-udid");
    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(http->sent[0].url, "https://gw.test/gw/entrance?client_id=1001%3A1.2&bundle_id=com.test.game");
    EXPECT_FALSE(http->sent[0].HasHeader("udid"));
    EXPECT_EQ(http->sent[1].Header("udid"), "dev-udid");
    Frames(2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].content, R"({"gate_addr":"127.0.0.1:7001","client_ip":"10.0.0.9"})");
}

TEST_F(GatewayTest, CharacterListNeedsAnIdOrANameAndSendsTheNameWhenTheIdIsEmpty) {
    SignIn();
    http->On("https://", 200, R"({"characters":[]})");
    SDKGateway::CharacterList("", Record(), "");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message, "AccountID 和 AccountName 不能同时为空,必须有一个参数");
    EXPECT_FALSE(outcomes[0].content.has_value());
    EXPECT_TRUE(http->sent.empty());
    SDKGateway::CharacterList("", Record(), "player one");
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].url, "https://gw.test/gw/characters?client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[0].EncodedForm(), "account_name=player%20one&client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[0].Header("Authorization"), "Bearer account.jwt.token");
}

TEST_F(GatewayTest, CharacterAuthorizeSendsItsFieldsAndStartsTheHeartbeatOnce) {
    SignIn();
    http->On("https://", 200, R"({"jwt":"c.j.t"})");
    // Without the sign-in flow's platform record the device information is empty.
    EXPECT_EQ(SDKGateway::GetLogExtraInfo(), "");
    sdk::SDKAuthInitparameter anonymous;
    anonymous.Platform = sdk::LoginPlatform::Anonymous;
    anonymous.Udid = "device-udid";
    sdk::SDKAuth::RecordInitialedParameter(anonymous);
    SDKGateway::CharacterAuthorize("77", "auth,pay,message", Record(), false, std::nullopt);
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].Header("udid"), "device-udid");
    EXPECT_EQ(Field(0, "current_character_id"), "77");
    EXPECT_EQ(Field(0, "need_character_ids"), "false");
    EXPECT_EQ(Field(0, "device_id"), sdk::Foundation::DeviceUniqueIdentifier());
    EXPECT_EQ(Field(0, "bundle_id"), "com.test.game");
    EXPECT_EQ(Field(0, "client_id"), "1001:1.2");
    const auto extra = nlohmann::ordered_json::parse(Field(0, "extra_info"));
    EXPECT_EQ(extra.begin().key(), "pf_open_udid");
    EXPECT_EQ(extra.at("open_udid"), "device-udid");
    EXPECT_EQ(extra.at("bundle_id"), "com.test.game");
    EXPECT_EQ(extra.at("latitude"), "9999");
    EXPECT_EQ(extra.at("device_state"), "");
    EXPECT_TRUE(http->sent[0].UsesMultipart());
    EXPECT_FALSE(sdk::CommonUtil::Instance().HeartBeatRunning());
    Frames(2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(sdk::CommonUtil::Instance().HeartBeatRunning());
    EXPECT_EQ(sdk::SdkTimers::Instance().Count(), 1u);
    SDKGateway::CharacterAuthorize("77", "auth", Record(), true, std::string("dev"));
    Frames(2);
    EXPECT_EQ(sdk::SdkTimers::Instance().Count(), 1u);  // still one heartbeat timer
}

TEST_F(GatewayTest, TheHeartbeatTicksEveryThirtySecondsOnTheMainThreadAndPausesWithTheApp) {
    V3SDKManager::RegisterUpdate();
    sdk::GlobalUtil::SetCharacterJwtToken("char.jwt.x");
    http->On("https://", 200);
    sdk::CommonUtil::Instance().InitLogHeartBeat();
    AdvanceMs(30000);
    AdvanceMs(30000);
    EXPECT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(http->sent[0].url, "https://gw.test/gw/character/heartbeat?client_id=1001%3A1.2");
    V3SDKManager::Instance().FireEvent(sdk::V3EventType::OnApplicationPause, {true});
    AdvanceMs(90000);
    EXPECT_EQ(http->sent.size(), 2u);
    V3SDKManager::Instance().FireEvent(sdk::V3EventType::OnApplicationPause, {false});
    AdvanceMs(30000);
    EXPECT_EQ(http->sent.size(), 3u);
    V3SDKManager::Instance().FireEvent(sdk::V3EventType::OnApplicationQuit, {});
    AdvanceMs(90000);
    EXPECT_EQ(http->sent.size(), 3u);
}

TEST_F(GatewayTest, TheLogConfigSignCoversTheValuesInNameOrderAndTheSalt) {
    sdk::SdkSettings::Instance().logSecretKey = "abcdefghij_klmnop";
    V3SDKManager::Instance().CharacterInfo().CharacterId = "c9";
    SignIn();
    http->On("https://", 200, "{}");
    SDKGateway::GetLogConfig(Record());
    ASSERT_EQ(http->sent.size(), 1u);
    const std::string device = sdk::Foundation::DeviceUniqueIdentifier();
    const std::string sorted = std::string("42") + "com.test.game" + "c9" + "1001:1.2" + device + "1.2" + V3SDKManager::Version;
    const std::string expected = "https://col.test/col/sdklog/config?client_id=1001%3A1.2&bundle_id=com.test.game&device_id=" +
                                 sdk::UrlCodec::Encode(device) + "&account_id=42&character_id=c9&sdk_version=" +
                                 sdk::UrlCodec::Encode(V3SDKManager::Version) + "&game_version=1.2&sign=" +
                                 sdk::CommonUtil::GetMd5(sorted + "abcdefghij_klmnop");
    EXPECT_EQ(http->sent[0].url, expected);
}

TEST_F(GatewayTest, UploadLogInfoWritesNoneAsNullAndSignsTheBodyAsSent) {
    http->On("https://", 200);
    SDKGateway::UploadLogInfo(std::string("act"), std::string("OK"), std::nullopt, std::string("p"), std::string("{}"), Record());
    ASSERT_EQ(http->sent.size(), 1u);
    const auto& r = http->sent[0];
    ASSERT_TRUE(r.body.has_value());
    EXPECT_EQ(*r.body, R"({"action":"act","code":"OK","msg":null,"platform":"p","common_param":"{}"})");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.url, "https://col.test/col/sdklog/upload?client_id=1001%3A1.2&sign=" +
                         SDKGateway::LogSign("1001:1.2" + *r.body));
}

TEST_F(GatewayTest, LogTextThatIsNotUtf8IsUploadedWithItsBadBytesReplaced) {
    http->On("https://", 200);
    const std::string bad = "reply \xff\xfe end";
    SDKGateway::UploadLogInfo(std::string("act"), std::string("1"), bad, std::string("p"), std::string("{}"), Record());
    SDKGateway::UploadBatchLog({{{"message", bad}}}, Record());
    ASSERT_EQ(http->sent.size(), 2u);
    for (const auto& r : http->sent) {
        ASSERT_TRUE(r.body.has_value());
        EXPECT_NE(r.body->find("reply \xEF\xBF\xBD\xEF\xBF\xBD end"), std::string::npos) << *r.body;
    }
}

TEST_F(GatewayTest, BatchUploadSucceedsOnlyWhenTheReplySaysSo) {
    struct Case {
        std::string reply;
        bool success;
        std::string messagePrefix;
    };
    const Case cases[] = {
        {R"({"success":true})", true, "Request success"},
        {R"({"success":"TRUE"})", true, "Request success"},
        {R"({"success":1})", true, "Request success"},
        {R"({"success":false})", false, "Request success"},
        {R"([true])", false, "Request success"},
        {R"({"ok":true})", false, "HTTPRequest callback has exception:"},
        {R"({"success":"maybe"})", false, "HTTPRequest callback has exception:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        http->On("https://", 200, c.reply).times = 1;
        outcomes.clear();
        SDKGateway::UploadBatchLog({{{"trace_id", "t"}, {"action", "a"}}, {{"trace_id", "t2"}}}, Record());
        Frames(2);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].success, c.success);
        EXPECT_TRUE(outcomes[0].message.starts_with(c.messagePrefix)) << outcomes[0].message;
    }
    EXPECT_EQ(*http->sent[0].body, R"([{"trace_id":"t","action":"a"},{"trace_id":"t2"}])");
    const auto before = http->sent.size();
    SDKGateway::UploadBatchLog({}, Record());
    EXPECT_EQ(http->sent.size(), before);
}

TEST_F(GatewayTest, TheGatewayResultTakesWhatConvertsAndKeepsTheRest) {
    sdk::SDKGateWayResultInfo info;
    info.SetGateway2Info(R"({"jwt":"c.jwt.token","expire_at":"1700000000","id_token":"i","account_id":5})");
    EXPECT_EQ(info.character_jwt_token, "c.jwt.token");
    EXPECT_EQ(sdk::GlobalUtil::sCharacterJwtToken(), "c.jwt.token");
    EXPECT_EQ(info.expire_at, 1700000000);
    EXPECT_EQ(info.device_token_duration, -1);
    EXPECT_EQ(info.account_id, "5");
    info.SetGateway2Info(R"({"jwt":"j2","device_token_duration":"soon","expire_at":null})");
    EXPECT_EQ(info.device_token_duration, -1);
    EXPECT_EQ(info.expire_at, 0);
    EXPECT_TRUE(log->Contains("Error parse device token duration."));
    info.SetGateway2Info(R"({"jwt":"j3","device_token_duration":1e300})");
    EXPECT_EQ(info.device_token_duration, -1);  // out of range: unchanged, no undefined cast
    info.SetGateway2Info("not json");
    EXPECT_EQ(info.character_jwt_token, "j3");
    EXPECT_TRUE(log->Contains("SetAuth2Info is null"));
    EXPECT_EQ(info.ToString().find("j3"), std::string::npos);
}

}  // namespace
