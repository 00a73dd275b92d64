#include <gtest/gtest.h>

#include "platform/engine/PlayerPrefs.h"
#include "platform/keystore/KeyStore.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/login/AuthAccountInfo.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/login/proxies/AMLoginProxy.h"
#include "tests/sdk/login/LoginFixture.h"

namespace {

using sdk::LoginPlatform;
using sdk::SDKAuth;
using Code = sdk::SDKAuth::AuthV3CallbackCode;
using sdktest::LoginTest;

constexpr int OK = 1;
constexpr int Error = 2;

const char* kAnonymousReply = R"({"jwt":"eyJhbGciOiJub25lIn0.acc1.sig","account_id_str":"100001","account_id":100001})";

class SignInFlowTest : public LoginTest {
protected:
    void Record(const sdk::SDKAuthInitparameter& p) { sdk::SDKAuth::RecordInitialedParameter(p); }
    sdk::AMLoginProxy& Am() { return *dynamic_cast<sdk::AMLoginProxy*>(sdk::Login::Proxy::P(LoginPlatform::Anonymous)); }
    void SignIn() {
        sdk::V3SDKManager::Instance().isInit = true;
        SDKAuth::InitAndLoginV3(Anonymous(), Auth(), true);
        Frames(3);
    }
};

TEST_F(SignInFlowTest, AnonymousInitChecksItsConfigurationInOrder) {
    struct Case {
        const char* name;
        std::function<void(sdk::SDKAuthInitparameter&, sdk::SDKAppInfo&)> change;
        bool record;
        const char* message;
    };
    const Case cases[] = {
        {"no parameters", nullptr, false, "Anonymous init, config is empty."},
        {"account", [](auto& p, auto&) { p.Account.clear(); }, true, "Anonymous init, account empty."},
        {"password", [](auto& p, auto&) { p.Password.clear(); }, true, "Anonymous init, password is empty."},
        {"game id", [](auto&, auto& i) { i.GameId.clear(); }, true, "Anonymous init, game id is empty.Forgot init?"},
        {"version", [](auto&, auto& i) { i.GameVersion.clear(); }, true, "Anonymous init, game version is empty.Forgot init?"},
        {"client key", [](auto&, auto& i) { i.ClientKey.clear(); }, true, "Anonymous init, client key is empty."},
        {"udid", [](auto& p, auto&) { p.Udid.clear(); }, true, "Anonymous init, uuid is empty."},
        {"white space password passes", [](auto& p, auto&) { p.Password = "   "; }, true, "Success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto p = Anonymous();
        if (c.change) c.change(p, *sdk::V3SDKManager::Instance().appInfo);
        if (c.record) Record(p);
        proxyAnswers.clear();
        sdk::SDKLogin::Init(LoginPlatform::Anonymous, Proxy());
        ASSERT_EQ(proxyAnswers.size(), 1u);
        EXPECT_EQ(proxyAnswers[0].message, c.message);
        EXPECT_EQ(proxyAnswers[0].code, std::string(c.message) == "Success" ? OK : Error);
    }
}

TEST_F(SignInFlowTest, RefreshRestoresOnlyAMatchingStoredSignIn) {
    auto p = Anonymous();
    Record(p);
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "Not matched");
    EXPECT_EQ(Am().UserInfo, nullptr);

    // A stored token that is not the digest of the configured password, or another user.
    engine::PlayerPrefs::SetString("login_last_key_user", p.Account);
    engine::PlayerPrefs::SetString("login_last_key_token", platform::KeyStore::Sha256Hex("other"));
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().message, "Not matched");
    engine::PlayerPrefs::SetString("login_last_key_user", "someone-else");
    engine::PlayerPrefs::SetString("login_last_key_token", platform::KeyStore::Sha256Hex(p.Password));
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().message, "Not matched");

    engine::PlayerPrefs::SetString("login_last_key_user", p.Account);
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().code, OK);
    EXPECT_EQ(Am().UserId(), p.Account);
    EXPECT_EQ(Am().Token(), p.Password);

    // A white-space password that matches its stored digest answers "Token is empty".
    p.Password = "  ";
    Record(p);
    engine::PlayerPrefs::SetString("login_last_key_token", platform::KeyStore::Sha256Hex("  "));
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().message, "Token is empty");
}

TEST_F(SignInFlowTest, AnonymousLoginStoresTheAccountOnlyForAReplyWithAToken) {
    auto p = Anonymous();
    p.InitSuccess = true;
    Record(p);
    const char* bodies[] = {"[1,2]", R"({"account_id":"1"})", R"({"jwt":""})", "not json"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        http->On(std::string(kAuth) + "/authorize/anonymous", 200, body).times = 1;
        sdk::SDKLogin::Login(LoginPlatform::Anonymous, Proxy(), false, "");
        Frames(2);
        ASSERT_FALSE(proxyAnswers.empty());
        EXPECT_EQ(proxyAnswers.back().code, Error);
        EXPECT_EQ(proxyAnswers.back().message, "ORN Request error Request success");
        EXPECT_EQ(proxyAnswers.back().data, body);
        EXPECT_TRUE(engine::PlayerPrefs::GetString("login_last_key_user").empty());
    }
    http->On(std::string(kAuth) + "/authorize/anonymous", 500, "{}").times = 1;
    sdk::SDKLogin::Login(LoginPlatform::Anonymous, Proxy(), false, "");
    Frames(2);
    EXPECT_EQ(proxyAnswers.back().message, "HTTP Error Request failed: Status 500");

    http->On(std::string(kAuth) + "/authorize/anonymous", 200, kAnonymousReply);
    sdk::SDKLogin::Login(LoginPlatform::Anonymous, Proxy(), false, "");
    Frames(2);
    EXPECT_EQ(proxyAnswers.back().code, OK);
    EXPECT_EQ(proxyAnswers.back().message, "success Request success");
    const auto& sent = http->sent.back();
    EXPECT_NE(sent.url.find("/authorize/anonymous?client_id=1001:1.2"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& [k, v] : sent.fields) names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"client_id", "client_key", "device_id", "user", "password", "scope", "udid",
                                               "bundle_id"}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("login_last_key_user"), p.Account);
    EXPECT_EQ(engine::PlayerPrefs::GetString("login_last_key_token"), platform::KeyStore::Sha256Hex(p.Password));

    // The next start restores it; a log-out forgets it.
    proxyAnswers.clear();
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().code, OK);
    EXPECT_EQ(proxyAnswers.back().message, "");
    sdk::SDKLogin::Logout(LoginPlatform::Anonymous, Proxy());
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().message, "Not matched");
    EXPECT_EQ(Am().Token(), "");
}

TEST_F(SignInFlowTest, WithoutSdkInitTheSignInFailsAtOnceWithoutARequest) {
    SDKAuth::InitAndLoginV3(Anonymous(), Auth(), true);
    ASSERT_EQ(authAnswers.size(), 1u);
    EXPECT_EQ(authAnswers[0].code, static_cast<int>(Code::AUTH_UNKNOWN_ERROR));
    EXPECT_EQ(authAnswers[0].message, "Fail InitAndLoginV3,None init?");
    EXPECT_FALSE(authAnswers[0].data.has_value());
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(SignInFlowTest, FirstStartSignsInAnonymouslyThenAuthorizesAndTheNextStartSkipsTheAnonymousRequest) {
    http->On(std::string(kAuth) + "/authorize/anonymous", 200, kAnonymousReply);
    http->On(std::string(kAuth) + "/authorize", 200, kAnonymousReply);
    SignIn();
    ASSERT_EQ(authAnswers.size(), 1u);
    EXPECT_EQ(authAnswers[0].code, 0) << authAnswers[0].message;
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/orn/auth2/authorize/anonymous", "/orn/auth2/authorize"}));
    EXPECT_EQ(Field(1, "user"), "anonymous:udid-0001");
    EXPECT_EQ(Field(1, "password"), "pw-setting");
    EXPECT_EQ(Field(1, "scope"), "auth,pay,message");
    EXPECT_EQ(sdk::V3SDKManager::Instance().AccountToken(), "eyJhbGciOiJub25lIn0.acc1.sig");
    EXPECT_EQ(sdk::V3SDKManager::Instance().AccountId(), "100001");

    // The second sign-in of the run initialises again (anonymous is re-initialised) and restores.
    http->sent.clear();
    authAnswers.clear();
    SignIn();
    ASSERT_EQ(authAnswers.size(), 1u);
    EXPECT_EQ(authAnswers[0].code, 0);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/orn/auth2/authorize"}));
}

TEST_F(SignInFlowTest, ARejectedAuthorizationAnswersFromTheLastAccountReply) {
    struct Case {
        const char* authorizeBody;
        int code;
    };
    const Case cases[] = {
        {R"({"jwt":"x","error_code":9006})", 9006},
        {R"({"jwt":"","error_code":9011})", 9011},
        {R"({"jwt":"","error_code":6014})", 1},  // the anonymous platform takes the general failure
        {R"({"error_code":"42"})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.authorizeBody);
        Fresh();
        authAnswers.clear();
        http->On(std::string(kAuth) + "/authorize/anonymous", 200, kAnonymousReply);
        http->On(std::string(kAuth) + "/authorize", 200, c.authorizeBody);
        SignIn();
        ASSERT_EQ(authAnswers.size(), 1u);
        EXPECT_EQ(authAnswers[0].code, c.code);
    }
}

TEST_F(SignInFlowTest, ACharacterListDecidesTheResultOfAChannelSignIn) {
    sdk::V3SDKManager::Instance().AuthResultInfo().SetJwt("eyJ.account.token");
    struct Case {
        int status;
        const char* body;
        int code;
        const char* prefix;
    };
    const Case cases[] = {
        {200, R"({"characters":[{"character_id":"7"}]})", 0, "Has character! message="},
        {200, R"({"characters":[]})", 3, "Character list is empty! message="},
        {200, R"({"characters":null})", 3, "Character list is empty! message="},
        {200, R"({"other":1})", 1, "Get Character list error! message="},
        {200, "[]", 1, "Get Character list error! message="},
        {500, "", 1, "Character list fail! message="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        authAnswers.clear();
        http->On(std::string(kGate) + "/characters", c.status, c.body).times = 1;
        sdk::SDKAuthImplement::Instance().CheckTheAccountHasCharacter("100001", Auth());
        Frames(2);
        ASSERT_EQ(authAnswers.size(), 1u);
        EXPECT_EQ(authAnswers[0].code, c.code);
        EXPECT_TRUE(authAnswers[0].message.starts_with(c.prefix)) << authAnswers[0].message;
    }
}

TEST_F(SignInFlowTest, ErrorCodeMatchingReadsTheCodeAsText) {
    using Impl = sdk::SDKAuthImplement;
    EXPECT_TRUE(Impl::IsErrorCodeMatched(R"({"error_code":5006})", {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH}));
    EXPECT_TRUE(Impl::IsErrorCodeMatched(R"({"error_code":"5005"})", {Code::AUTH_PHONE_LOGIN_ACCOUNT_NOT_EXIST}));
    EXPECT_FALSE(Impl::IsErrorCodeMatched(R"({"error_code":5006})", {}));
    EXPECT_FALSE(Impl::IsErrorCodeMatched("  ", {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH}));
    EXPECT_FALSE(Impl::IsErrorCodeMatched("{oops", {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH}));
    EXPECT_FALSE(Impl::IsErrorCodeMatched(R"({"code":5006})", {Code::AUTH_PHONE_LOGIN_CODE_NOT_MATCH}));
}

TEST_F(SignInFlowTest, ThePhonePlatformWithNothingSavedFailsItsInit) {
    sdk::V3SDKManager::Instance().isInit = true;
    sdk::SDKAuthInitparameter p;
    p.Platform = LoginPlatform::Phone;
    p.Phone = " ";
    SDKAuth::InitAndLoginV3(p, Auth(), true);
    ASSERT_EQ(authAnswers.size(), 1u);
    EXPECT_EQ(authAnswers[0].code, 111);
    EXPECT_EQ(authAnswers[0].message, "Init Platform:Phone.phone is empty and none saved phone");
}

TEST_F(SignInFlowTest, BindAuthorizeRefusesAnyEmptyInputWithoutARequest) {
    const std::vector<std::vector<std::string>> inputs = {
        {"", "u", "p", "d"}, {"c", "", "p", "d"}, {"c", "u", "", "d"}, {"c", "u", "p", ""}};
    for (const auto& in : inputs) {
        std::vector<std::tuple<bool, std::string, std::optional<std::string>>> got;
        sdk::SDKAuthImplement::Instance().BindAuthorize(
            in[0], in[1], in[2], in[3], LoginPlatform::OpenWeixin,
            [&](bool ok, const std::string& m, const std::optional<std::string>& d) { got.emplace_back(ok, m, d); }, std::nullopt);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(std::get<1>(got[0]), "param error");
        EXPECT_EQ(std::get<2>(got[0]), "");
    }
    EXPECT_TRUE(http->sent.empty());
}

TEST_F(SignInFlowTest, TheDispatcherAnswersAMissingProxyAndUploadsOnlyTheErrorsThatMatter) {
    sdk::UploadLogUtil::Instance().ApplyConfig(true, std::string(R"({"info":{"enable_log":true}})"));
    sdk::SDKLogin::Login(LoginPlatform::Apple, Proxy(), false, "");
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].code, Error);
    EXPECT_EQ(proxyAnswers[0].message, "SDKLogin third sdk platform:Apple Login error:method does not exist");
    ASSERT_EQ(http->sent.size(), 1u);
    const auto upload = nlohmann::json::parse(http->sent[0].body.value_or("{}"));
    EXPECT_EQ(upload["action"], "channel_login");
    EXPECT_EQ(upload["code"], "Error");
    EXPECT_EQ(upload["platform"], "Apple");

    // "Not matched" from the anonymous refresh is expected on a first start: no event.
    Record(Anonymous());
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, nullptr, false);
    EXPECT_EQ(http->sent.size(), 1u);
    auto p = Anonymous();
    p.Password = " ";
    Record(p);
    engine::PlayerPrefs::SetString("login_last_key_user", p.Account);
    engine::PlayerPrefs::SetString("login_last_key_token", platform::KeyStore::Sha256Hex(" "));
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Anonymous, nullptr, false);
    ASSERT_EQ(http->sent.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(http->sent[1].body.value_or("{}"))["msg"], "Token is empty");
}

// A proxy that answers twice; the dispatcher passes on the first answer only.
class TwiceProxy : public sdk::Login::Proxy {
public:
    TwiceProxy() : Proxy(LoginPlatform::Default) {}
    void Login(sdk::Login::LoginCallBack callback, bool, const std::string&) override {
        callback(sdk::Login::ResultCode::OK, "first", std::string());
        callback(sdk::Login::ResultCode::Error, "second", std::string());
    }
};

TEST_F(SignInFlowTest, AProxyAnsweringTwiceReachesTheCallerOnce) {
    ASSERT_TRUE(sdk::Login::Proxy::Register(std::make_shared<TwiceProxy>()));
    EXPECT_FALSE(sdk::Login::Proxy::Register(std::make_shared<TwiceProxy>()));
    sdk::SDKLogin::Login(LoginPlatform::Default, Proxy(), false, "");
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "first");
}

}  // namespace
