#include <gtest/gtest.h>

#include <thread>

#include "platform/android/AndroidJavaClass.h"
#include "sdk/core/AndroidNativeCallback.h"
#include "sdk/core/AntiAddictionListener.h"
#include "sdk/core/MustUpdateListener.h"
#include "sdk/core/OrnExitGameListener.h"
#include "sdk/core/OrnSdk.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/RejectPrivacyListener.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/ForegroundChangeTool.h"
#include "sdk/device/GoogleAdvertisingId.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/Http2.h"
#include "tests/sdk/services/ScriptedJavaClass.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::LoginPlatform;
using sdk::OrnSdk;
using sdktest::ScriptedJava;

class ChannelBridgeTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        sdk::LogUtil::SetInternalLogEnable(true);
    }
    // Installs a channel SDK whose instance answers getCcn (and getLoginExtraInfo).
    std::shared_ptr<ScriptedJava> Channel(const std::string& ccn, const std::string& extra = "") {
        auto cls = std::make_shared<ScriptedJava>();
        auto instance = std::make_shared<ScriptedJava>();
        instance->On("getCcn", [ccn](const android::JavaArgs&) { return android::JavaValue(ccn); });
        instance->On("getLoginExtraInfo", [extra](const android::JavaArgs&) { return android::JavaValue(extra); });
        cls->On("getInstance", [instance](const android::JavaArgs&) { return ScriptedJava::Object(instance); });
        android::JavaBridge::InstallClass(OrnSdk::kChannelClass, cls);
        return instance;
    }
};

TEST_F(ChannelBridgeTest, WithoutAChannelClassCallsDoNothingAndTheMissingClassIsLoggedOnce) {
    EXPECT_EQ(OrnSdk::GetPlatformFromCcn(LoginPlatform::Oppo), LoginPlatform::Oppo);
    bool called = false;
    OrnSdk::Call(OrnSdk::Action::Login, std::make_shared<sdk::AndroidNativeCallback>(
                                            [&](bool, int, const std::string&, const std::string&) { called = true; }));
    OrnSdk::Call(OrnSdk::Action::SetLoginExtraInfo, "{}");
    OrnSdk::Init();
    EXPECT_FALSE(called);
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message == std::string("Java bridge: no class ") + OrnSdk::kChannelClass;
    EXPECT_EQ(lines, 1);
}

TEST_F(ChannelBridgeTest, TheChannelCodePicksTheLoginPlatform) {
    const struct {
        std::string ccn;
        std::string extra;
        LoginPlatform expected;
    } cases[] = {
        {"mi", "", LoginPlatform::XiaoMi},
        {"huawei", "", LoginPlatform::HuaweiHms},
        {"oppo", "", LoginPlatform::Oppo},
        {"jiuyou", "", LoginPlatform::NineGame},
        {"  ", "", LoginPlatform::Anonymous},  // blank: the default
        {"internal", R"({"login_type":"Anonymous"})", LoginPlatform::Anonymous},
        {"internal", R"({"login_type":"15"})", LoginPlatform::XiaoMi},
        {"internal", "{}", LoginPlatform::Unknown},
        {"internal", "   ", LoginPlatform::Unknown},
        {"internal", "[1]", LoginPlatform::Unknown},
        {"internal", R"({"login_type":"Nobody"})", LoginPlatform::Unknown},
        {"internal", R"({"login_type":"99"})", LoginPlatform::Unknown},
    };
    for (const auto& c : cases) {
        Fresh();
        Channel(c.ccn, c.extra);
        EXPECT_EQ(OrnSdk::GetPlatformFromCcn(LoginPlatform::Anonymous), c.expected) << c.ccn << " " << c.extra;
    }
    Fresh();
    sdk::LogUtil::SetInternalLogEnable(true);
    Channel("nokia");
    EXPECT_EQ(OrnSdk::GetPlatformFromCcn(LoginPlatform::Oppo), LoginPlatform::Oppo);
    EXPECT_TRUE(log->Contains("Fail parser ccn value 2 platform which not defined.nokia"));
}

TEST_F(ChannelBridgeTest, InitCallsTheChannelWithTheActivityAndItsListenerAnswersFromTheChannelThread) {
    auto instance = Channel("mi");
    auto player = std::make_shared<ScriptedJava>();
    auto activity = std::make_shared<ScriptedJava>();
    player->Field("currentActivity", ScriptedJava::Object(activity));
    android::JavaBridge::InstallClass(android::JavaBridge::kPlayerClass, player);
    instance->On("Init", [&](const android::JavaArgs& args) {
        EXPECT_EQ(android::JavaObjectOf(args.at(0))->backend(), activity);
        auto listener = std::get<std::shared_ptr<android::AndroidJavaProxy>>(args.at(1));
        EXPECT_EQ(listener->javaInterface(), "com.cvnorn.listener.IInitListener");
        instance->CallBackLater(listener, "onFailed", {std::string("no network")});
        return android::JavaValue();
    });
    OrnSdk::Init();
    instance->Join();
    EXPECT_TRUE(log->Contains("Android channel sdk init fail.msg=no network"));
}

TEST_F(ChannelBridgeTest, AFailingChannelCallIsLoggedAndAMissingActivityIsRetriedOnTheNextCall) {
    auto instance = Channel("mi");
    instance->On("Logout", [](const android::JavaArgs& args) -> android::JavaValue {
        if (android::IsJavaNull(args.at(0))) throw android::JavaException("IllegalStateException: no activity");
        return android::JavaValue();
    });
    OrnSdk::Call(OrnSdk::Action::Logout, "x");  // no player class yet
    EXPECT_TRUE(log->Contains("OrnSdk.Call Logout failed: IllegalStateException: no activity"));
    auto player = std::make_shared<ScriptedJava>();
    player->Field("currentActivity", ScriptedJava::Object(std::make_shared<ScriptedJava>()));
    android::JavaBridge::InstallClass(android::JavaBridge::kPlayerClass, player);
    log->Clear();
    OrnSdk::Call(OrnSdk::Action::Logout, "x");
    EXPECT_FALSE(log->Contains("failed"));
}

TEST_F(ChannelBridgeTest, ListenersReportOnTheJavaThreadAndTheReceiverHandsWorkToTheMainThread) {
    auto java = std::make_shared<ScriptedJava>();
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> results;
    bool onMain = false;
    auto post = [&](const std::string& text) {
        sdk::OrnThreadMgr::RunInMainThread([&, text] {
            results.push_back(text);
            onMain = std::this_thread::get_id() == mainThread;
        });
    };
    auto exitReason = [&](sdk::LoginResultCode code, const std::string&) { post("exit " + std::to_string(static_cast<int>(code))); };
    java->CallBackLater(std::make_shared<sdk::OrnExitGameListener>(
                            [&](bool ok, const std::string& msg, const std::optional<std::string>&) {
                                post((ok ? "ok " : "fail ") + msg);
                            }),
                        "onFailed", {std::string("busy")}, 1);
    java->Join();
    java->CallBackLater(std::make_shared<sdk::AntiAddictionListener>(exitReason), "onAntiAddiction", {}, 1);
    java->Join();
    java->CallBackLater(std::make_shared<sdk::RejectPrivacyListener>(exitReason), "onRejectPrivacy", {}, 1);
    java->Join();
    java->CallBackLater(std::make_shared<sdk::MustUpdateListener>(exitReason), "onMustUpdate", {}, 1);
    java->Join();
    java->CallBackLater(std::make_shared<sdk::AndroidNativeCallback>(
                            [&](bool ok, int code, const std::string& msg, const std::string& data) {
                                post(std::string(ok ? "native " : "?") + std::to_string(code) + msg + data);
                            }),
                        "OnAndroidNativeCallback", {std::int32_t{7}, std::string("m"), std::string("d")}, 1);
    java->Join();
    EXPECT_TRUE(results.empty());
    sdk::V3SDKManager::PumpOnce();
    EXPECT_EQ(results, (std::vector<std::string>{"fail exit game fail, msg=busy", "exit 3", "exit 4", "exit 5", "native 7md"}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(log->Contains("Android channel sdk exit fail.msg=busy"));
    EXPECT_TRUE(log->Contains("Android channel sdk onMustUpdate."));
}

TEST_F(ChannelBridgeTest, TheNativeAdvertisingIdComesThroughTheBridgeOnTheMainThread) {
    // Absent class: the empty text at once, with the log line.
    std::vector<std::string> ids;
    sdk::GoogleAdvertisingId::LoadAdvertisingId([&](const std::string& id) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<std::string>{""}));
    EXPECT_TRUE(log->Contains("Exception load advertising id.e="));

    platform::StateRegistry::ResetAll();
    sdk::Http2::SetClient(http);
    auto loader = std::make_shared<ScriptedJava>();
    android::JavaArgs passed;
    loader->On("loadAdvertisingId", [&](const android::JavaArgs& args) {
        passed = args;
        auto listener = std::get<std::shared_ptr<android::AndroidJavaProxy>>(args.at(1));
        loader->CallBackLater(listener, "onAdvertisingIdLoad", {std::string("ad-id-7")});
        return android::JavaValue();
    });
    android::JavaBridge::InstallClass(sdk::GoogleAdvertisingId::kClass, loader);
    ids.clear();
    const auto main = std::this_thread::get_id();
    std::thread::id answeredOn;
    sdk::GoogleAdvertisingId::LoadAdvertisingId([&](const std::string& id) {
        ids.push_back(id);
        answeredOn = std::this_thread::get_id();
    });
    loader->Join();
    EXPECT_TRUE(ids.empty());  // the Java thread only queues it
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_EQ(std::get<std::shared_ptr<android::AndroidJavaProxy>>(passed[1])->javaInterface(),
              sdk::AndroidAdvertisingIdListener::kInterface);
    sdk::OrnThreadMgr::FixedUpdate();
    EXPECT_EQ(ids, (std::vector<std::string>{"ad-id-7"}));
    EXPECT_EQ(answeredOn, main);

    // A call that throws answers the empty text at once.
    loader->On("loadAdvertisingId", [](const android::JavaArgs&) -> android::JavaValue {
        throw android::JavaException("java.lang.IllegalStateException: no activity");
    });
    ids.clear();
    sdk::GoogleAdvertisingId::LoadAdvertisingId([&](const std::string& id) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<std::string>{""}));
    android::JavaBridge::RemoveClass(sdk::GoogleAdvertisingId::kClass);
}

TEST_F(ChannelBridgeTest, ForegroundChangesComeFromTheLifecycleListenerThroughTheMainThread) {
    auto cls = std::make_shared<ScriptedJava>();
    auto lifecycle = std::make_shared<ScriptedJava>();
    std::shared_ptr<android::AndroidJavaProxy> listener;
    std::string key;
    lifecycle->On("put", [&](const android::JavaArgs& args) {
        key = android::ArgText(args, 0);
        listener = std::get<std::shared_ptr<android::AndroidJavaProxy>>(args.at(1));
        return android::JavaValue();
    });
    cls->On(android::AndroidJavaClass::kConstructor, [lifecycle](const android::JavaArgs&) { return ScriptedJava::Object(lifecycle); });
    android::JavaBridge::InstallClass(sdk::ForegroundChangeTool::kLifecycleClass, cls);
    sdk::ForegroundChangeTool::BootstrapInit();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(key, "ActivityLifecycleKey");
    EXPECT_EQ(listener->javaInterface(), sdk::ForegroundChangeTool::OnForegroundChange::kInterface);

    std::vector<std::string> events;
    int owner = 0;
    auto& m = sdk::V3SDKManager::Instance();
    m.RegisterEvent(sdk::V3EventType::OnApplicationEnterForeground, [&](const auto&) { events.push_back("fore"); }, &owner);
    m.RegisterEvent(sdk::V3EventType::OnApplicationEnterBackground, [&](const auto&) { events.push_back("back"); }, &owner);
    lifecycle->CallBackLater(listener, "OnForegroundChanged", {false, android::JavaValue()});
    lifecycle->Join();
    lifecycle->CallBackLater(listener, "OnForegroundChanged", {true, android::JavaValue()});
    lifecycle->Join();
    EXPECT_TRUE(events.empty());  // nothing fires on the Java threads
    sdk::OrnThreadMgr::FixedUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"back", "fore"}));
    EXPECT_TRUE(log->Contains("进入--------后台"));
    android::JavaBridge::RemoveClass(sdk::ForegroundChangeTool::kLifecycleClass);
}

}  // namespace
