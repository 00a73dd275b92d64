#include <gtest/gtest.h>

#include "nlohmann/json.hpp"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/MemorySettingsStore.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/Names.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/FirebasePushProxy.h"
#include "sdk/services/SDKPush.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::PushMode;
using sdk::PushResultCode;
using sdk::SDKPush;

// Push registration on a scripted push platform that reports tokens when told.
class PushTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        prefs = std::make_shared<engine::MemorySettingsStore>();
        engine::PlayerPrefs::UseStore(prefs);
        engine::DeviceClock::SetUtcNow(platform::DateTime::UnixEpoch());
        engine::DeviceClock::SetLocalOffset(platform::TimeSpan(0));
        engine::DeviceClock::Advance(platform::TimeSpan::FromMinutes(1000000));
        AppInfo();
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(sdktest::LocateReply(
            sdktest::ServiceEntry("message", "https", "msg.test", "443", "/m"))));
        sdk::GlobalUtil::SetCharacterJwtToken("char.jwt.t");
        auto& m = sdk::V3SDKManager::Instance();
        m.CharacterInfo().CharacterId = "c1";
        m.AuthResultInfo().account_id_str = "a1";
        sdk::FirebasePushProxy::SetPlatform(sdk::FirebasePushProxy::Platform{
            [](auto done) { done("Available"); }, [] {}});
        proxy = sdk::FirebasePushProxy::BootstrapInit();
        http->On("https://msg.test/m/device/register/aws", 200, R"({"status":true})");
    }
    void Start(std::int64_t duration) {
        sdk::V3SDKManager::Instance().GateWayResultInfo().device_token_duration = duration;
        std::vector<PushResultCode> codes;
        SDKPush::Init(PushMode::FCM, std::nullopt, [&](PushResultCode c, const std::string&, const std::optional<std::string>&) {
            codes.push_back(c);
        }, std::nullopt, std::nullopt, false);
        sdk::V3SDKManager::PumpOnce();  // the platform's check comes back through the main-thread queue
        ASSERT_EQ(codes, (std::vector<PushResultCode>{PushResultCode::OK}));
    }
    void Token(const std::string& token) {
        proxy->OnPlatformToken(token);
        sdk::V3SDKManager::PumpOnce();
        Frames(2);
    }
    void Cache(const std::string& role, const std::string& token, std::int64_t minutesAgo) {
        nlohmann::json cache{{"roleKey", role}, {token, std::to_string(SDKPush::LocalMinutes() - minutesAgo)}};
        engine::PlayerPrefs::SetString(SDKPush::kCacheKey, cache.dump());
    }
    std::shared_ptr<engine::MemorySettingsStore> prefs;
    std::shared_ptr<sdk::FirebasePushProxy> proxy;
};

TEST_F(PushTest, ATokenIsRegisteredWithItsFieldsAndTheCacheIsSavedAtOnce) {
    Start(1440);
    Token("tok-1");
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].EncodedForm(),
              "device_type=fcm&device_token=tok-1&user_id=c1&for_user=a1&user_name=c1&language=" +
                  sdk::Foundation::LocaleLanguageCode() + "&appID=" + sdk::Foundation::BundleIdentifier() +
                  "&client_id=1001%3A1.2");
    EXPECT_EQ(http->sent[0].Header("Authorization"), "Bearer char.jwt.t");
    const auto saved = prefs->Read();
    ASSERT_EQ(saved.count(SDKPush::kCacheKey), 1u);
    const auto cache = nlohmann::json::parse(std::get<std::string>(saved.at(SDKPush::kCacheKey)));
    EXPECT_EQ(cache.at("roleKey"), "c1");
    EXPECT_EQ(cache.at("tok-1"), std::to_string(SDKPush::LocalMinutes()));
}

TEST_F(PushTest, TheCacheDecidesWhetherTheSameTokenIsSentAgain) {
    struct Case {
        std::string role;
        std::int64_t minutesAgo;
        std::int64_t duration;
        bool sent;
    };
    const Case cases[] = {
        {"c1", 30, 1440, false},  // within the window
        {"c1", 0, 1440, true},    // the same minute counts as not uploaded
        {"c1", 30, 0, true},      // duration 0: never consulted
        {"c1", 30, -5, false},    // negative: 1440
        {"c1", 1500, -5, true},
        {"other", 30, 1440, true},  // another character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minutesAgo) + " " + std::to_string(c.duration) + " " + c.role);
        Fresh();
        Start(c.duration);
        Cache(c.role, "tok", c.minutesAgo);
        Token("tok");
        EXPECT_EQ(http->sent.size(), c.sent ? 1u : 0u);
    }
}

TEST_F(PushTest, TheSameTokenTwiceIsPassedOnOnceUntilTheNextInit) {
    Start(0);
    Token("same");
    Token("same");
    EXPECT_EQ(http->sent.size(), 1u);
    Start(0);
    Token("same");
    EXPECT_EQ(http->sent.size(), 2u);
}

TEST_F(PushTest, ARefusedRegistrationReportsTheReplysReason) {
    std::vector<std::pair<PushResultCode, std::string>> results;
    sdk::DeviceRegisterSNSArgs args;
    args.DeviceToken = "t";
    // A client of its own: the fixture's answers every registration with success.
    http = std::make_shared<sdktest::ScriptedHttpClient>();
    sdk::Http2::SetClient(http);
    http->On("https://msg.test/m/device/register/aws", 200, R"({"status":false,"error_msg":"banned"})");
    SDKPush::RegisterPushTokenToSNS(args, [&](PushResultCode c, const std::string& m, const std::optional<std::string>&) {
        results.emplace_back(c, m);
    });
    Frames(2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, PushResultCode::Error);
    EXPECT_EQ(results[0].second, "banned");
}

TEST_F(PushTest, MessageValuesAreDecodedFromBase64WhereTheyAreBase64) {
    std::map<std::string, std::string> got;
    proxy->SetMessageReceived([&](const void*, const auto& args) { got = args.Message; });
    proxy->OnPlatformMessage({{"title", "aGVsbG8="}, {"plain", "not base64!"}});
    EXPECT_TRUE(got.empty());  // handed to the main thread first
    sdk::V3SDKManager::PumpOnce();
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"title", "hello"}, {"plain", "not base64!"}}));
}

TEST_F(PushTest, ModesWithoutAProxyOrACharacterAreRefused) {
    EXPECT_FALSE(SDKPush::AutoUploadToken(PushMode::APNS, sdk::DeviceRegisterSNSArgs{}));
    EXPECT_FALSE(SDKPush::AutoUploadToken(PushMode::FCM, sdk::DeviceRegisterSNSArgs{}));  // no character id
    sdk::V3SDKManager::Instance().CharacterInfo().CharacterId.clear();
    std::vector<std::string> messages;
    SDKPush::Init(PushMode::FCM, std::nullopt, [&](PushResultCode, const std::string& m, const std::optional<std::string>&) {
        messages.push_back(m);
    }, std::nullopt, std::nullopt, false);
    EXPECT_EQ(messages, (std::vector<std::string>{"userID is null or empty error"}));
}

}  // namespace
