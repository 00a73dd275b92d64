#include <gtest/gtest.h>

#include "sdk/core/Names.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::Redactor;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

TEST(Redactor, MasksSecretMembersAndRegisteredSecretsAsWords) {
    platform::StateRegistry::ResetAll();
    Redactor::AddSecret("hunter22");
    Redactor::AddSecret("123456");
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {R"({"jwt":"a.b.c","user":"u"})", R"({"jwt":"***","user":"u"})"},
        {R"(data: {"password" : "x\"y", "n":1})", R"(data: {"password" : "***", "n":1})"},
        {R"({\"client_key\":\"k\"})", R"({\"client_key\":\"***\"})"},
        {R"({"device_token":"t0k","device_token_duration":1440})", R"({"device_token":"***","device_token_duration":1440})"},
        {"key hunter22 here", "key *** here"},
        {"pin=123456;", "pin=***;"},
        {"timestamp 1700123456789", "timestamp 1700123456789"},  // not a word of its own
        {"nothing secret", "nothing secret"},
    };
    for (const auto& c : cases) EXPECT_EQ(Redactor::Redact(c.in), c.out) << c.in;
    platform::StateRegistry::ResetAll();
}

// Every SDK callback that writes data to a log line or an upload leaves the secrets out.
class RedactionTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        sdk::LogUtil::SetInternalLogEnable(true);
        AppInfo();
        sdk::SdkSettings::Instance().logSecretKey = "abcdefghij_klmnop";
        Redactor::AddSecret(sdk::V3SDKManager::Instance().appInfo->ClientKey);
        Redactor::AddSecret(sdk::SdkSettings::Instance().logSecretKey);
        sdk::GlobalUtil::SetCharacterJwtToken("eyJ.character.token");
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("gateway2", "https", "gw.test", "443", "/gw") + "," +
                        ServiceEntry("collector", "https", "col.test", "443", "/c"))));
    }
    void ExpectNoSecret(const std::string& where) {
        for (const std::string secret : {"client-key-0123", "abcdefghij_klmnop", "eyJ.character.token", "eyJ.account.token"}) {
            EXPECT_EQ(LogText().find(secret), std::string::npos) << where << ": " << secret << "\n" << LogText();
            for (const auto& r : http->sent) {
                EXPECT_EQ(r.body.value_or("").find(secret), std::string::npos) << where << " upload: " << secret;
            }
        }
    }
};

TEST_F(RedactionTest, NameServiceCollectorAndGatewayCallbacksLogNoSecret) {
    const std::string leaky = R"({"jwt":"eyJ.account.token","client_key":"client-key-0123","info":{"enable_log":true}})";
    http->On("https://", 200, leaky);
    sdk::Names::SharedInstance().Init("1001", "1.2", sdk::Names::Env::gold, [](bool, const std::string&) {},
                                      "https://names.test");
    sdk::UploadLogUtil::Instance().SetLogConfig(false);
    auto auth = std::make_shared<sdk::SDKAuthResultInfo>();
    auth->jwt = "eyJ.account.token";
    sdk::V3SDKManager::Instance().SetAuthResultInfo(auth);
    sdk::SDKGateway::CharacterAuthorize("1", "auth", [](bool, const std::string&, const std::optional<std::string>&) {},
                                        false, std::nullopt);
    Frames(3);
    ASSERT_TRUE(sdk::UploadLogUtil::Instance().isEnableLog());
    // A sign-in step reports its reply (with its token) to the event log.
    sdk::UploadLogUtil::Instance().UploadCallback("orn_login", "OK", "success: True, data: " + leaky, "Anonymous", std::nullopt);
    sdk::SDKGateway::UploadBatchLog({{{"message", "password=client-key-0123 " + leaky}}}, nullptr);
    Frames(3);
    EXPECT_TRUE(log->Contains("GetLogConfig success:True"));
    EXPECT_TRUE(log->Contains("Names init finished"));
    EXPECT_TRUE(log->Contains("UploadCallback success:True"));
    ExpectNoSecret("callbacks");
    sdk::SDKGateWayResultInfo info;
    info.SetGateway2Info(R"({"jwt":"eyJ.character.token2"})");
    sdk::LogUtil::EngineLog("token " + info.character_jwt_token);
    EXPECT_FALSE(log->Contains("eyJ.character.token2"));
}

}  // namespace
