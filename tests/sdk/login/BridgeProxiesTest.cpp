/*
 * Drives the login proxies through SDKLogin while scripted Java classes take the place of the
 * provider SDKs behind JavaBridge. A test scripts a Java method with On, takes the listener out of
 * the call's arguments and has CallBackLater answer it from another thread. The answers gather in
 * proxyAnswers in order of arrival, and frames must be stepped for them to get there: Await does
 * so up to a count, Settle until late ones have landed. Some requests are refused before any Java
 * call, and the tests check those at once, without waiting. The last two tests cover address
 * checking and saved sign-ins and script no Java class of their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/android/JavaBridge.h"
#include "platform/engine/PlayerPrefs.h"
#include "sdk/core/OrnSdk.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/LoginProxy.h"
#include "sdk/login/ProtectedPrefs.h"
#include "sdk/login/SDKAuthImplement.h"
#include "sdk/login/SDKLogin.h"
#include "sdk/login/proxies/AndroidGooglePlayGames.h"
#include "sdk/login/proxies/FBLoginProxy.h"
#include "sdk/login/proxies/LineLoginProxy.h"
#include "sdk/login/proxies/MailboxLoginProxy.h"
#include "sdk/login/proxies/SDKAuthGoogle.h"
#include "sdk/login/proxies/TwitterLogin.h"
#include "tests/sdk/login/LoginFixture.h"
#include "tests/sdk/services/ScriptedJavaClass.h"
#include "tests/support/StateWait.h"

namespace {

using android::JavaArgs;
using android::JavaValue;
using sdk::LoginPlatform;
using sdk::Login::Proxy;
using sdktest::ScriptedJava;

// The codes expected in proxyAnswers: 1 for success, 2 for failure, which includes a cancel by the
// user.
constexpr int OK = 1;
constexpr int Error = 2;

// The proxies that reach the Java side, against scripted Java classes that answer from their own
// threads: at once, late, twice or never.
class BridgeProxiesTest : public sdktest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        sdk::LogUtil::SetInternalLogEnable(true);
        auto player = std::make_shared<ScriptedJava>();
        // Code that asks the player class for its current activity gets an object with nothing
        // scripted on it.
        player->Field("currentActivity", ScriptedJava::Object(std::make_shared<ScriptedJava>()));
        android::JavaBridge::InstallClass(android::JavaBridge::kPlayerClass, player);
    }
    void TearDown() override {
        // The scripted threads are joined before the base fixture is taken down, so no late
        // callback runs into a fixture that is already gone.
        for (auto& j : java) j->Join();
        LoginTest::TearDown();
    }
    // The class is also kept in java, so that Settle and TearDown can join its threads. A scripted
    // object that answers later but is not installed by name has to be added to java by hand, as
    // the Play Games object and the channel instance are.
    std::shared_ptr<ScriptedJava> Install(const std::string& name) {
        auto cls = std::make_shared<ScriptedJava>();
        android::JavaBridge::InstallClass(name, cls);
        java.push_back(cls);
        return cls;
    }
    // Steps frames (the SDK pump runs every 0.1 s) until n proxy answers arrived.
    void Await(std::size_t n) {
        // The count n is the total since proxyAnswers was last cleared, not the number of new
        // answers. Running out of time returns quietly, so callers assert on the size before they
        // index.
        const auto until = std::chrono::steady_clock::now() + testsupport::kStateWait;
        while (proxyAnswers.size() < n && std::chrono::steady_clock::now() < until) {
            // Six frames of 0.02 s make 0.12 s, just over one pump interval, so each round gives
            // the pump a chance to deliver. The short sleep after it lets the Java threads run.
            Frames(6, 0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Lets late answers land, so a second one would show.
    void Settle() {
        // Joining comes first, so the callbacks have been made before the frames run. Twelve
        // frames make 0.24 s, which covers two pump intervals.
        for (auto& j : java) j->Join();
        Frames(12, 0.02f);
    }
    // Gives null when the index is past the end or the argument is of another type. The position
    // differs from method to method: 4 for Twitter's Initialize, 2 for Google's, 1 for the
    // channel's Login.
    static std::shared_ptr<android::AndroidJavaProxy> ListenerArg(const JavaArgs& args, std::size_t i) {
        if (i >= args.size()) return nullptr;
        if (const auto* p = std::get_if<std::shared_ptr<android::AndroidJavaProxy>>(&args[i])) return *p;
        return nullptr;
    }
    // The parameter is taken by value, so after changing a field of its own copy a test has to
    // record it again.
    void Record(sdk::SDKAuthInitparameter p) { sdk::SDKAuth::RecordInitialedParameter(p); }

    std::vector<std::shared_ptr<ScriptedJava>> java;
};

TEST_F(BridgeProxiesTest, TwitterChecksItsKeysAndOnlyTheLastPendingLoginGetsTheLateAnswer) {
    auto twitter = Install(sdk::TwitterLogin::kManagerClass);
    std::shared_ptr<android::AndroidJavaProxy> listener;
    twitter->On("Initialize", [&](const JavaArgs& args) {
        // Twitter gets its listener at Initialize and not at Login, so the test keeps it to send
        // the login answers later.
        listener = ListenerArg(args, 4);
        twitter->CallBackLater(listener, "onInitResult", {true, std::string("ready"), std::string()});
        return JavaValue();
    });
    twitter->On("Login", [](const JavaArgs&) { return JavaValue(); });  // answers later, below

    sdk::SDKAuthInitparameter p;
    p.Platform = LoginPlatform::Twitter;
    p.AppId = "client";
    p.RedirectURL = "cb://x";
    Record(p);
    // The AppKey is still unset, so the refusal comes back within this call and needs no Await.
    // The empty call list below shows that Java was not reached.
    sdk::SDKLogin::Init(LoginPlatform::Twitter, Proxy());
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "Twitter Init error:AppKey(Client Secret) is Null");
    EXPECT_TRUE(twitter->Calls().empty());

    p.AppKey = "client-secret-value";
    Record(p);
    sdk::SDKLogin::Init(LoginPlatform::Twitter, Proxy());
    Await(2);
    ASSERT_EQ(proxyAnswers.size(), 2u);
    EXPECT_EQ(proxyAnswers[1].code, OK);
    EXPECT_EQ(proxyAnswers[1].message, "ready");
    ASSERT_NE(listener, nullptr);

    std::vector<std::string> who;
    // Each callback notes its own tag, so the list shows which login was answered and how often.
    auto tagged = [&](const char* tag) {
        return [&who, tag](sdk::Login::ResultCode, const std::string&, const sdk::Login::Data&) { who.push_back(tag); };
    };
    sdk::SDKLogin::Login(LoginPlatform::Twitter, tagged("first"), false, "");
    // Starts while the first login is still waiting and takes its place, so the first callback is
    // never run.
    sdk::SDKLogin::Login(LoginPlatform::Twitter, tagged("second"), false, "");
    // The delays 20 and 40 put the denial ahead of the success. The denial uses up the pending
    // login, so who holds one entry; the success then has nobody to tell, yet its token is stored,
    // as the checks below show.
    twitter->CallBackLater(listener, "onLoginResult", {false, std::string("denied"), std::string()}, 20);
    twitter->CallBackLater(listener, "onLoginResult", {true, std::string("late twice"), std::string("tw-token-1")}, 40);
    Settle();
    EXPECT_EQ(who, (std::vector<std::string>{"second"}));
    // The failure left the credentials as they were; the second answer found no pending login.
    EXPECT_EQ(Proxy::P(LoginPlatform::Twitter)->Token(), "tw-token-1");
    EXPECT_EQ(Proxy::P(LoginPlatform::Twitter)->UserId(), "AUTH_BY_ACCESS_TOKEN");
    EXPECT_FALSE(LogText().find("client-secret-value") != std::string::npos);
}

TEST_F(BridgeProxiesTest, GoogleSignInMapsItsFailuresAndNeedsPlayServices) {
    auto google = Install(sdk::SDKAuthGoogle::kInterfaceClass);
    std::shared_ptr<android::AndroidJavaProxy> listener;
    google->On("Initialize", [&](const JavaArgs& args) {
        listener = ListenerArg(args, 2);
        return JavaValue();  // never answers the init
    });
    google->On("Login", [&](const JavaArgs&) {
        // The error text travels in the fifth value. The proxy turns it into the message "user
        // canceled" with empty data.
        google->CallBackLater(listener, "onLoginResult",
                              {false, std::string(), std::string(), std::string(), std::string("status: 12501 (cancel)")});
        return JavaValue();
    });
    // Nothing has been initialised yet, so the proxy answers at once, without Java.
    sdk::SDKLogin::Logout(LoginPlatform::GooglePlusV3, Proxy());
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "None initialed.");

    sdk::SDKLogin::Init(LoginPlatform::GooglePlusV3, Proxy(), "oauth-client");
    // Await cannot prove that nothing came, so the test settles and checks that the count is still
    // 1.
    Settle();
    EXPECT_EQ(proxyAnswers.size(), 1u);  // the init answer never came
    // The login goes through although the init was never answered: the listener handed over at
    // Initialize is enough.
    sdk::SDKLogin::Login(LoginPlatform::GooglePlusV3, Proxy(), false, "");
    Await(2);
    ASSERT_EQ(proxyAnswers.size(), 2u);
    EXPECT_EQ(proxyAnswers[1].code, Error);
    EXPECT_EQ(proxyAnswers[1].message, "user canceled");
    EXPECT_EQ(proxyAnswers[1].data, "");

    // With the Play services check on and services missing, no Java login call is made.
    sdk::GlobalUtil::sGooglePlayServiceCheck() = true;
    auto check = Install(sdk::SDKAuthGoogle::kPlayServicesClass);
    check->On("isAvailable", [](const JavaArgs&) { return JavaValue(false); });
    const auto before = google->Calls();
    // The count is compared with itself, before and after, and not with a fixed number. The
    // cancelled login above made one call, so it must still be one after the refusal.
    const auto loginsBefore = std::count(before.begin(), before.end(), "Login");
    sdk::SDKLogin::Login(LoginPlatform::GooglePlusV3, Proxy(), false, "");
    // No Await is needed, as the refusal arrives within the Login call.
    ASSERT_EQ(proxyAnswers.size(), 3u);
    EXPECT_EQ(proxyAnswers[2].message, "Google Service Not Available");
    const auto calls = google->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Login"), loginsBefore);
}

TEST_F(BridgeProxiesTest, PlayGamesAnswersOnTheMainThreadByTheErrorCodes) {
    auto cls = Install(sdk::AndroidGooglePlayGames::kClass);
    auto object = std::make_shared<ScriptedJava>();
    java.push_back(object);
    // The proxy creates its Java object through the constructor, so the script returns the shared
    // object, whose methods are scripted below.
    cls->On("<init>", [object](const JavaArgs&) { return ScriptedJava::Object(object); });
    // The script captures these two by reference and reads them when it is called, so changing
    // them later alters the second login without scripting again.
    int playerCode = 3001;
    std::string playerData = R"({"id":"player-9"})";
    object->On("requestServerSideAccess", [&](const JavaArgs& args) {
        // The first of two steps in a login. It succeeds with 2000 both times, so the outcome
        // hangs on the player step after it.
        object->CallBackLater(ListenerArg(args, 2), "OnAndroidNativeCallback", {2000, std::string("ok"), std::string("auth-code-1")});
        return JavaValue();
    });
    object->On("loadCurrentPlayer", [&](const JavaArgs& args) {
        object->CallBackLater(ListenerArg(args, 1), "OnAndroidNativeCallback", {playerCode, std::string("player"), playerData});
        return JavaValue();
    });
    sdk::SDKLogin::Login(LoginPlatform::GooglePlayGames, Proxy(), false, "");
    Await(1);
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].code, Error);
    // The text says success=True, yet the code is Error: the error code 3001 decides, not the
    // success flag.
    EXPECT_EQ(proxyAnswers[0].message, "success=True errorCode=3001 errMsg=player ");

    playerCode = 2000;
    // A player record without an id still signs in, because the code is 2000. The user id is then
    // empty and the token carries the server auth code from the first step.
    playerData = "{}";
    sdk::SDKLogin::Login(LoginPlatform::GooglePlayGames, Proxy(), false, "");
    Await(2);
    ASSERT_EQ(proxyAnswers.size(), 2u);
    EXPECT_EQ(proxyAnswers[1].code, OK);
    auto* proxy = Proxy::P(LoginPlatform::GooglePlayGames);
    EXPECT_EQ(proxy->UserId(), "");
    EXPECT_EQ(proxy->Token(), R"({"server_auth_code":"auth-code-1"})");
    // Holds when the name is absent from the log: find gives npos, the comparison is true, and
    // true differs from false.
    EXPECT_NE(LogText().find("OnAndroidNativeCallback") == std::string::npos, false);
}

// The Android channel: the channel SDK's instance answers through the listeners from its thread.
class ChannelProxyTest : public BridgeProxiesTest {
protected:
    void SetUp() override {
        BridgeProxiesTest::SetUp();
        auto cls = Install(sdk::OrnSdk::kChannelClass);
        instance = std::make_shared<ScriptedJava>();
        java.push_back(instance);
        // getInstance hands out the same object on each call, so what a test scripts on instance
        // later takes effect for the proxy.
        cls->On("getInstance", [this](const JavaArgs&) { return ScriptedJava::Object(instance); });
        // Read through this at the time of the call, so a test can change ccn after SetUp, as the
        // WeChat test does.
        instance->On("getCcn", [this](const JavaArgs&) { return JavaValue(ccn); });
        instance->On("SetLoginExtraInfo", [](const JavaArgs&) { return JavaValue(); });
    }
    // A Java user record with getToken and getUid.
    JavaValue User(const std::string& token, const std::string& uid) {
        // The closures hold copies of both strings, since the record is used after this function
        // has returned. It makes no callbacks of its own, so it is not added to java.
        auto user = std::make_shared<ScriptedJava>();
        user->On("getToken", [token](const JavaArgs&) { return JavaValue(token); });
        user->On("getUid", [uid](const JavaArgs&) { return JavaValue(uid); });
        return ScriptedJava::Object(user);
    }
    std::shared_ptr<ScriptedJava> instance;
    std::string ccn = "mi";
};

// The ccn "mi" leads to a provider with no proxy of its own, which the log line confirms. The user
// id therefore ends up in the Android proxy itself.
TEST_F(ChannelProxyTest, ASignInOfAProviderWithoutAProxyStaysInTheChannelProxy) {
    instance->On("Login", [this](const JavaArgs& args) {
        instance->CallBackLater(ListenerArg(args, 1), "onSuccess", {User("mi-token", "mi-uid")});
        return JavaValue();
    });
    sdk::SDKLogin::Login(LoginPlatform::Android, Proxy(), false, R"({"k":1})");
    Await(1);
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].code, OK);
    EXPECT_EQ(proxyAnswers[0].message, "login success");
    EXPECT_EQ(Proxy::P(LoginPlatform::Android)->UserId(), "mi-uid");
    EXPECT_TRUE(log->Contains("Proxies has no XiaoMi"));
    const auto calls = instance->Calls();
    // Checks the order of the first two calls: the extra info must reach the channel before Login
    // starts.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"SetLoginExtraInfo", "Login"}));

    // Scripting a method again replaces its earlier answer, so the next login ends in a cancel.
    instance->On("Login", [this](const JavaArgs& args) {
        instance->CallBackLater(ListenerArg(args, 1), "onCancel", {});
        return JavaValue();
    });
    sdk::SDKLogin::Login(LoginPlatform::Android, Proxy(), false, "");
    Await(2);
    ASSERT_EQ(proxyAnswers.size(), 2u);
    EXPECT_EQ(proxyAnswers[1].message, "login cancel");
    EXPECT_EQ(proxyAnswers[1].data, "");

    // A channel that never answers leaves the caller waiting: no answer, no crash.
    instance->On("Logout", [](const JavaArgs&) { return JavaValue(); });
    sdk::SDKLogin::Logout(LoginPlatform::Android, Proxy());
    Settle();
    EXPECT_EQ(proxyAnswers.size(), 2u);
}

TEST_F(ChannelProxyTest, AWechatCodeIsExchangedAndAnEmptyExtInfoObjectFails) {
    ccn = "internal";
    // For this ccn the provider is taken from the login_type in the channel's extra info.
    instance->On("getLoginExtraInfo", [](const JavaArgs&) { return JavaValue(std::string(R"({"login_type":"OpenWeixin"})")); });
    instance->On("Login", [this](const JavaArgs& args) {
        // The channel delivers a code as the token and an empty uid, so the user id has to come
        // from the service's reply.
        instance->CallBackLater(ListenerArg(args, 1), "onSuccess", {User("wx-code", "")});
        return JavaValue();
    });
    auto p = Anonymous("udid-a", "x");
    p.Platform = LoginPlatform::Android;
    Record(p);
    struct Case {
        const char* reply;
        int code;
        const char* openid;
    };
    // The order of the cases matters, because the proxy keeps its user id between rounds. The
    // first fails and leaves it empty, the second sets oid-1, and the third fails and leaves oid-1
    // in place. The ext_info value is itself JSON text inside a string, hence the escaped quotes.
    const Case cases[] = {
        {R"({"account_id":"5","ext_info":"{}"})", Error, ""},
        {R"({"account_id":"5","ext_info":"{\"openid\":\"oid-1\",\"access_token\":\"wx-access\"}"})", OK, "oid-1"},
        {R"({"account_id":"","ext_info":"{}"})", Error, "oid-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Cleared in each round, so Await(1) waits for this round's answer and not an earlier one.
        proxyAnswers.clear();
        // The reply is good for one request, so each round consumes its own.
        http->On(std::string(kAuth) + "/authorize", 200, c.reply).times = 1;
        sdk::SDKLogin::Login(LoginPlatform::Android, Proxy(), false, "");
        Await(1);
        ASSERT_EQ(proxyAnswers.size(), 1u);
        EXPECT_EQ(proxyAnswers[0].code, c.code);
        EXPECT_EQ(Proxy::P(LoginPlatform::Android)->UserId(), c.openid);
    }
    // The login type goes into the user name in lower case, OpenWeixin becoming openweixin, and
    // the code is sent as the password.
    EXPECT_EQ(Field(0, "user"), "openweixin:AUTH_BY_CODE");
    EXPECT_EQ(Field(0, "password"), "wx-code");
}

TEST_F(ChannelProxyTest, AOneClickSignInIsRestoredFromProtectedSettings) {
    // Scripted from the start so that a wrong turn to the channel would be answered and counted;
    // the one-click cases below expect zero calls.
    instance->On("LoginRefreshToken", [this](const JavaArgs& args) {
        instance->CallBackLater(ListenerArg(args, 1), "onTokenRefreshed", {std::string("refreshed-data")});
        return JavaValue();
    });
    auto p = Anonymous("udid-a", "x");
    p.Platform = LoginPlatform::Android;
    p.Args = nlohmann::json{{"login_type", "OneClickLogin"}};
    sdk::SDKAuthImplement::Instance().InitV3(p, nullptr);  // sets the extension to the Args text
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Android, Proxy(), false);
    Await(1);
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "Not Exit Local one click login data");

    // The two halves live in different stores: the address in the plain settings, the password in
    // the protected ones. The address comes back as the user id and the password as the answer's
    // data.
    engine::PlayerPrefs::SetString("one_click_login_last_key_address", "13800138000");
    sdk::ProtectedPrefs::SetString("one_click_login_last_key_password", "one-click-pw");
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Android, Proxy(), false);
    Await(2);
    ASSERT_EQ(proxyAnswers.size(), 2u);
    EXPECT_EQ(proxyAnswers[1].code, OK);
    EXPECT_EQ(proxyAnswers[1].data, "one-click-pw");
    EXPECT_EQ(Proxy::P(LoginPlatform::Android)->UserId(), "13800138000");
    auto calls = instance->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoginRefreshToken"), 0);

    // Any other extension goes to the channel's own refresh.
    p.Args = nlohmann::json{{"login_type", "Phone"}};
    // Changing p alone has no effect on the SDK; InitV3 has to run again to hand over the new
    // login type.
    sdk::SDKAuthImplement::Instance().InitV3(p, nullptr);
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Android, Proxy(), false);
    Await(3);
    ASSERT_EQ(proxyAnswers.size(), 3u);
    EXPECT_EQ(proxyAnswers[2].message, "Token refreshed.");
    EXPECT_EQ(proxyAnswers[2].data, "refreshed-data");
}

TEST_F(BridgeProxiesTest, LineAndTheSocialNetworkReadTheirProviderAnswers) {
    sdk::SDKLogin::Init(LoginPlatform::Line, Proxy());
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].message, "Line SDK channelID is empty.");
    sdk::SDKLogin::Logout(LoginPlatform::Line, Proxy());
    EXPECT_EQ(proxyAnswers.back().message, "None initialed.");

    auto line = Install(sdk::LineLoginProxy::kSdkClass);
    line->On("Setup", [](const JavaArgs&) { return JavaValue(); });
    // The closure holds a raw pointer because the scripted object owns the closure. A shared
    // pointer to itself would form a cycle, and the object would never be freed.
    line->On("Login", [line = line.get()](const JavaArgs& args) {
        line->CallBackLater(ListenerArg(args, 1), "onLoginSuccess",
                            {std::string("plain-id-token"), std::string("line-user"), std::string("Name"), std::string("pic"),
                             std::string("refresh")});
        return JavaValue();
    });
    sdk::SDKAuthInitparameter p;
    p.Platform = LoginPlatform::Line;
    p.AppId = "channel-1";
    Record(p);
    sdk::SDKLogin::Init(LoginPlatform::Line, Proxy());
    // The init answers within the call, as Setup reports nothing back through a listener.
    EXPECT_EQ(proxyAnswers.back().code, OK);
    sdk::SDKLogin::Login(LoginPlatform::Line, Proxy(), false, "");
    // Three answers are already in: the refused init, the refused logout and the successful init.
    // The login makes the fourth.
    Await(4);
    ASSERT_EQ(proxyAnswers.size(), 4u);
    EXPECT_EQ(proxyAnswers[3].message, "success");
    EXPECT_EQ(Proxy::P(LoginPlatform::Line)->Token(), "plain-id-token");

    auto social = Install(sdk::FBLoginProxy::kSdkClass);
    std::string permissions;
    social->On("LogInWithReadPermissions", [&](const JavaArgs& args) {
        // The permissions arrive as the text of a JSON array in the first argument, so the check
        // below compares the exact text, order included.
        permissions = android::ArgText(args, 0);
        social->CallBackLater(ListenerArg(args, 1), "onLoginResult",
                              {std::string(R"({"access_token":"fb-token","user_id":"42"})")});
        return JavaValue();
    });
    social->On("IsLoggedIn", [](const JavaArgs&) { return JavaValue(false); });
    social->On("AppIds", [](const JavaArgs&) { return JavaValue(std::string("A")); });
    sdk::SDKAuthInitparameter fb;
    fb.Platform = LoginPlatform::Facebook;
    // The flag is set by hand, since this test logs in to Facebook without calling Init first.
    fb.InitSuccess = true;
    Record(fb);
    sdk::SDKLogin::Login(LoginPlatform::Facebook, Proxy(), false, "");
    Await(5);
    ASSERT_EQ(proxyAnswers.size(), 5u);
    EXPECT_EQ(permissions, R"(["public_profile","email"])");
    EXPECT_EQ(proxyAnswers[4].message, "FB normal login,Error=");
    EXPECT_EQ(Proxy::P(LoginPlatform::Facebook)->UserId(), "42");
    // With the single app id A the user id above stayed a plain 42. With A;B the ids are appended
    // after a colon and the semicolon becomes an underscore, giving 42:A_B.
    social->On("AppIds", [](const JavaArgs&) { return JavaValue(std::string("A;B")); });
    EXPECT_EQ(sdk::FBLoginProxy::CustomUserId("42"), "42:A_B");
}

TEST_F(BridgeProxiesTest, MailAddressesFollowTheSignInRule) {
    // The accepted ones cover dots and hyphens inside a part, a plus sign and letters outside
    // ASCII. The refused ones have a host without a dot, nothing before the @, two dots in a row,
    // a second @, blanks alone, or a hyphen at the end.
    const std::pair<const char*, bool> cases[] = {
        {"first.last-x@mail-srv.example.com", true}, {"a+b@c.de", true}, {"名前@例え.jp", true},
        {"user@localhost", false},  {"@host.com", false},   {"a..b@c.de", false},
        {"a@b@c.de", false},        {"   ", false},         {"a@b.c-", false},
    };
    for (const auto& [address, valid] : cases) {
        EXPECT_EQ(sdk::MailboxLoginProxy::IsValidAddress(address), valid) << address;
    }
}

TEST_F(BridgeProxiesTest, PhoneAndMailRestoreASavedSignIn) {
    sdk::SDKAuthInitparameter phone;
    phone.Platform = LoginPlatform::Phone;
    phone.Phone = "138";
    Record(phone);
    // The saved number equals the phone recorded above. The restore answers at once and takes the
    // whole JSON text as the token, not the inner password.
    engine::PlayerPrefs::SetString("phone_login_last_key_number", "138");
    sdk::ProtectedPrefs::SetString("phone_login_last_key_password", R"({"password":"pp"})");
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Phone, Proxy(), false);
    ASSERT_EQ(proxyAnswers.size(), 1u);
    EXPECT_EQ(proxyAnswers[0].code, OK);
    EXPECT_EQ(Proxy::P(LoginPlatform::Phone)->Token(), R"({"password":"pp"})");

    sdk::SDKAuthInitparameter mail;
    mail.Platform = LoginPlatform::Email;
    mail.MailAddress = "a@b.cd";
    Record(mail);
    // An address is recorded but no mail sign-in was saved, so the proxy points the caller to a
    // normal login.
    sdk::SDKLogin::RefreshAccessToken(LoginPlatform::Email, Proxy(), false);
    EXPECT_EQ(proxyAnswers.back().message, "email address has already set, please call normal login");

    // A verification reply without the password keeps what was saved.
    mail.Code = "135790";
    mail.InitSuccess = true;
    Record(mail);
    // The account token is set by hand, because no sign-in has run in this test.
    sdk::V3SDKManager::Instance().AuthResultInfo().SetJwt("eyJ.account.mail");
    // Status 200 with well-formed JSON is not enough: without a password field the login ends in
    // Error, and the address is not written to the settings.
    http->On(std::string(kAuth) + "/email/verify/verification/code", 200, R"({"other":1})");
    sdk::SDKLogin::Login(LoginPlatform::Email, Proxy(), false, "");
    Frames(3);
    EXPECT_EQ(proxyAnswers.back().code, Error);
    EXPECT_EQ(engine::PlayerPrefs::GetString("mailbox_login_last_key_address"), "");
}

}  // namespace
