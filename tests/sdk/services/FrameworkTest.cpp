/*
 * Drives the SDK's static entry points (module registry, settings, sharing, analytics and help)
 * and checks what comes out through journals, recorded callbacks and captured log lines. These
 * entry points keep process-wide state, so the fixture resets that state around every test and a
 * test may assume a fresh start. The tests for sharing, analytics and help run the startup hooks
 * to register the modules, then put a scripted provider behind them. Calls then go from the static
 * class to the provider, and the answer returns through the callback. Without a provider a call
 * may go unanswered, while editor mode answers by itself.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/framework/AnalyticsProxy.h"
#include "sdk/framework/FrameworkHooks.h"
#include "sdk/framework/HelperProxy.h"
#include "sdk/framework/SDKAnalytics.h"
#include "sdk/framework/SDKHelper.h"
#include "sdk/framework/SDKMgr.h"
#include "sdk/framework/SDKPlatform.h"
#include "sdk/framework/SDKSettings.h"
#include "sdk/framework/SDKShare.h"
#include "sdk/framework/ShareProxy.h"
#include "sdk/framework/SocialShareSdk.h"

namespace {

using namespace kmw;

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first, so the capture starts with no modules, settings or providers left by
        // an earlier test.
        platform::StateRegistry::ResetAll();
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // The capture ends before the reset, in the reverse of the order in SetUp.
        log.reset();
        platform::StateRegistry::ResetAll();
    }
    std::unique_ptr<engine::LogCapture> log;
};

// A module that records its passes in a shared journal.
class Journaled : public SDKBase {
public:
    // The journal is borrowed, not owned: it must be alive whenever a pass reaches the module.
    // Null is acceptable only for a module that gets no pass.
    Journaled(int order, std::vector<std::string>* journal) : journal_(journal) {
        _Order = order;
        // The name follows from the order, so order 8 gives "M8" and two modules of equal order
        // share a name.
        _IdentifyID = "M" + std::to_string(order);
    }
    void SDKInit() override { journal_->push_back("init " + IdentifyID()); }
    void SDKUpdate() override { journal_->push_back("update " + IdentifyID()); }
    void SDKRelease() override { journal_->push_back("release " + IdentifyID()); }
    void SDKAppPauseChange(bool p) override { journal_->push_back(std::string(p ? "pause " : "resume ") + IdentifyID()); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(FrameworkTest, ModulesInitialiseByOrderAndReleaseInReverse) {
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<SDKBase>> modules;
    // The orders are unsorted on purpose: registration order (8, 1, 6, 4) must differ from sorted
    // order (1, 4, 6, 8), or the checks below could not tell them apart.
    for (int order : {8, 1, 6, 4}) modules.push_back(std::make_shared<Journaled>(order, &journal));
    for (auto& m : modules) EXPECT_TRUE(SDKMgr::RegisterSDK(m));
    // A duplicate is judged by object, not by name: the same pointer is refused, while a second M8
    // is accepted below, which makes 4 + 1 = 5 entries.
    EXPECT_FALSE(SDKMgr::RegisterSDK(modules[0]));
    EXPECT_TRUE(log->Contains("RegisterSDK BaseSDK [M8] Aready Registered!"));
    EXPECT_TRUE(SDKMgr::RegisterSDK(std::make_shared<Journaled>(8, &journal)));  // same name, other module
    EXPECT_EQ(SDKMgr::Modules().size(), 5u);
    // The extra M8 was registered last and so sits at the back. Removing it leaves the four
    // modules that the journals below expect.
    EXPECT_TRUE(SDKMgr::UnRegisterSDK(SDKMgr::Modules().back()));

    SDKMgr::Release();  // before Init: reverse registration order
    EXPECT_EQ(journal, (std::vector<std::string>{"release M4", "release M6", "release M1", "release M8"}));
    journal.clear();
    // The Release above left the modules registered, so Init still finds all four. After Init,
    // Release goes backwards through the sorted order instead of the registration order.
    SDKMgr::Init();
    SDKMgr::Release();
    EXPECT_EQ(journal, (std::vector<std::string>{"init M1", "init M4", "init M6", "init M8", "release M8", "release M6",
                                                 "release M4", "release M1"}));
}

TEST_F(FrameworkTest, AnEmptyRegistryIgnoresEveryPass) {
    SDKMgr::Init();
    SDKMgr::Update();
    SDKMgr::AppFocusChange(true);
    SDKMgr::AppPauseChange(true);
    SDKMgr::Release();
    EXPECT_FALSE(SDKMgr::HasList());
    // The null journal is harmless here, because removing an unknown module returns false without
    // running any of its passes.
    EXPECT_FALSE(SDKMgr::UnRegisterSDK(std::make_shared<Journaled>(1, nullptr)));
}

TEST_F(FrameworkTest, TheRootObjectPassesFramesAndRunsActionsQueuedFromOtherThreads) {
    std::vector<std::string> journal;
    SDKMgr::RegisterSDK(std::make_shared<Journaled>(1, &journal));
    SDKMgr::Init();
    ASSERT_TRUE(SDKMgr::RootObject());
    EXPECT_EQ(SDKMgr::RootObject()->GetName(), "SDKRoot");
    const auto mainThread = std::this_thread::get_id();
    bool ranOnMain = false;
    int nested = 0;
    std::thread other([&] {
        // The lambdas capture locals by reference. That holds because both run inside the Step
        // call below, while this test body is still active.
        SDKMgr::RunOnMainThread(SDKAction([&](const std::shared_ptr<platform::Object>&) {
            ranOnMain = std::this_thread::get_id() == mainThread;
            SDKMgr::RunOnMainThread(SDKAction([&](const auto&) { ++nested; }, nullptr));
        }, nullptr));
        SDKMgr::RunOnMainThread(SDKAction(nullptr, nullptr));  // no action: dropped
    });
    other.join();
    // The two are the outer action and the empty one, which is counted until the pass drops it.
    // The nested action is not queued yet, since the outer one has not run.
    EXPECT_EQ(SDKMgr::PendingActions(), 2u);
    engine::FrameLoop::Instance().Step(1.0f / 60.0f);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(nested, 1);  // queued inside the pass, run in it
    EXPECT_EQ(SDKMgr::PendingActions(), 0u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "update M1"), journal.end());
    SDKMgr::AppPauseChange(true);
    // The pause reaches the module inside the call itself; no further frame step is needed.
    EXPECT_EQ(journal.back(), "pause M1");
}

TEST_F(FrameworkTest, SettingsAreMadeOnceAndNotifyOnlyRealChangesAndNotFromInsideANotification) {
    auto first = SDKSettings::Instance();
    EXPECT_EQ(SDKSettings::Instance(), first);
    // Each matching entry adds 1, so this counts how often the instance was created: two Instance
    // calls must leave one line.
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message == "SDKSettings Instance instance == null.";
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(first->mMacroNodeList->empty());

    int calls = 0;
    // The listener makes a change of its own while being notified. If that change notified again,
    // the listener could call itself without end, because each call stores a newly made list. The
    // shared pointer is kept because the same one is needed to unregister.
    auto listener = std::make_shared<const std::function<void()>>([&] {
        ++calls;
        SDKSettings::SetMacroNodeList(std::make_shared<std::vector<SDKMacroSettingNode>>());
    });
    SDKSettings::RegisterChangeEventCallback(listener);
    SDKSettings::SetApplyMacroAfterChange(false);  // unchanged
    EXPECT_EQ(calls, 0);
    // Both lists are empty, so the later comparison is of pointers. Holding the old list here also
    // keeps its address from being reused by the new one.
    const auto before = SDKSettings::MacroNodeList();
    SDKSettings::SetApplyMacroAfterChange(true);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(SDKSettings::MacroNodeList(), before);  // stored without a second notification
    SDKSettings::UnregisterChangeEventCallback(listener);
    // This is a real change, from true back to false, so the unchanged count shows that the
    // listener is gone.
    SDKSettings::SetApplyMacroAfterChange(false);
    EXPECT_EQ(calls, 1);
}

// A fake social network SDK that ends each share later, as the user cancels.
struct FakeSocial : SocialShareSdk {
    // Completions are held here instead of being run, so the test decides when a share ends.
    std::vector<Done> pending;
    std::string lastMediaSource;
    void ShareLink(const std::string&, const std::string&, const std::string&, const std::string&, Done done) override {
        pending.push_back(std::move(done));
    }
    void FeedShare(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&, const std::string& mediaSource, Done done) override {
        lastMediaSource = mediaSource;
        pending.push_back(std::move(done));
    }
};

TEST_F(FrameworkTest, SharingAnswersByModuleEditorAndProvider) {
    std::vector<std::pair<SDKShare::ResultCode, std::string>> results;
    auto cb = [&](SDKShare::ResultCode code, const std::string& msg) { results.emplace_back(code, msg); };
    // The startup hooks have not run yet, so the error arrives during the call itself.
    SDKShare::ShareText(SDKShare::Platform::Facebook, "t", "d", false, cb, "", "", "");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(SDKShare::ResultCode::Error, std::string("SDKShare Not Support!")));

    FrameworkHooks::RunStartupHooks();
    EXPECT_EQ(SDKMgr::Modules().size(), 4u);
    auto social = std::make_shared<FakeSocial>();
    SocialShareSdk::Install(social);
    results.clear();
    // Of these three calls only the link share reaches the provider. The text share and the
    // friends list give no answer, so one completion is pending and the results stay empty.
    SDKShare::ShareText(SDKShare::Platform::Facebook, "t", "d", false, cb, "", "", "");
    SDKShare::GetFriendsList(SDKShare::Platform::GooglePlay, cb);
    SDKShare::ShareLinkUrl(SDKShare::Platform::Facebook, "t", "d", "https://example.test/x", false, cb, "", "");
    EXPECT_TRUE(results.empty());
    ASSERT_EQ(social->pending.size(), 1u);
    // The completion is called without arguments, so the callback has no way to tell a cancelled
    // share from a finished one.
    social->pending[0]();  // the user cancelled: still OK
    EXPECT_EQ(results, (decltype(results){{SDKShare::ResultCode::OK, ""}}));
    EXPECT_TRUE(log->Contains("SDKShare ShareLinkUrl with platform: Facebook"));

    // A provider's failure reaches the callback once, as an error.
    results.clear();
    // The malformed link is answered with an error at once, without any held completion being run.
    SDKShare::ShareFaceBookString(SDKShare::Platform::Facebook, "t", "desc", "not a uri", "u1", cb);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, SDKShare::ResultCode::Error);
    SDKShare::ShareFaceBookString(SDKShare::Platform::Facebook, "t", "desc", "https://example.test", "u1", cb);
    // The description argument arrives at the provider as its media source.
    EXPECT_EQ(social->lastMediaSource, "desc");

    SDKPlatform::SetEditor(true);
    results.clear();
    // In editor mode the answer is immediate and carries "{}" as its message, not the empty string
    // of the completed link share.
    SDKShare::Invite(SDKShare::Platform::GooglePlay, "a", "b", cb);
    EXPECT_EQ(results, (decltype(results){{SDKShare::ResultCode::OK, "{}"}}));
}

// An analytics provider that throws from Init after answering, and records collection changes.
class ScriptedAnalytics : public AnalyticsProxy {
public:
    static std::shared_ptr<ScriptedAnalytics> Make(Mode mode) {
        // The constructor is private, so make_shared cannot reach it and plain new is used. Make
        // is thus the way to get an instance, and it registers what it returns.
        std::shared_ptr<ScriptedAnalytics> p(new ScriptedAnalytics(mode));
        p->Register();
        return p;
    }
    void Init(SDKAnalytics::InitCallBack cb, const std::string&, const std::string&, const std::string&, bool,
              const std::vector<std::string>&) override {
        // Answering before throwing lets the test tell whether the caught exception leads to a
        // second answer.
        if (cb) cb(SDKAnalytics::ResultCode::OK, "", nullptr);
        throw std::runtime_error("provider broke");
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting = enabled; }
    std::string GetADID() override { throw std::runtime_error("no id"); }
    bool collecting = false;

private:
    explicit ScriptedAnalytics(Mode mode) : AnalyticsProxy(mode) {}
};

TEST_F(FrameworkTest, AnalyticsOnADeviceWithoutProviderDoesNothingAndTheEditorAnswersAtOnce) {
    FrameworkHooks::RunStartupHooks();
    int calls = 0;
    // The expectations inside run only if the callback does, so the counter is what proves that it
    // was or was not called.
    auto cb = [&](SDKAnalytics::ResultCode code, const std::string& msg, const std::shared_ptr<platform::Object>& data) {
        ++calls;
        EXPECT_EQ(code, SDKAnalytics::ResultCode::OK);
        EXPECT_EQ(msg, "");
        EXPECT_EQ(data, nullptr);
    };
    SDKAnalytics::Init(SDKAnalytics::Mode::Facebook, cb, "", "", "", false, {});
    EXPECT_TRUE(log->Contains("SDKAnalytics Init with mode: Facebook debugMode: False"));
    EXPECT_EQ(calls, 0);
    // No value means that nothing answered. The editor, further down, gives an empty string
    // instead, so callers can tell the two apart.
    EXPECT_EQ(SDKAnalytics::GetADID(SDKAnalytics::Mode::Facebook), std::nullopt);
    SDKPlatform::SetEditor(true);
    SDKAnalytics::Init(SDKAnalytics::Mode::Facebook, cb, "", "", "", false, {});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SDKAnalytics::GetADID(SDKAnalytics::Mode::Facebook), std::string());
}

TEST_F(FrameworkTest, AThrowingAnalyticsProviderIsReportedOnceAndDuplicateProvidersAreRefused) {
    FrameworkHooks::RunStartupHooks();
    auto provider = ScriptedAnalytics::Make(SDKAnalytics::Mode::Firebase);
    // A second provider for the same mode is refused by exception, and the first stays in place to
    // serve the calls below.
    EXPECT_THROW(ScriptedAnalytics::Make(SDKAnalytics::Mode::Firebase), platform::ArgumentException);
    std::vector<SDKAnalytics::ResultCode> codes;
    SDKAnalytics::Init(SDKAnalytics::Mode::Firebase,
                       [&](SDKAnalytics::ResultCode code, const std::string&, const auto&) { codes.push_back(code); }, "",
                       "", "", true, {});
    // The provider had already answered OK, so its exception goes to the log and adds no second
    // code.
    EXPECT_EQ(codes, (std::vector<SDKAnalytics::ResultCode>{SDKAnalytics::ResultCode::OK}));
    EXPECT_TRUE(log->Contains("SDKAnalytics provider error: provider broke"));
    EXPECT_EQ(SDKAnalytics::GetADID(SDKAnalytics::Mode::Firebase), std::nullopt);
    // Throwing does not unregister the provider: later calls still reach it.
    SDKAnalytics::SetAnalyticsCollectionEnabled(SDKAnalytics::Mode::Firebase, true);
    EXPECT_TRUE(provider->collecting);
}

class ScriptedHelper : public HelperProxy {
public:
    static std::shared_ptr<ScriptedHelper> Make() {
        std::shared_ptr<ScriptedHelper> p(new ScriptedHelper());
        p->Register();
        return p;
    }
    void Login(const std::string& id, const std::string&, const std::string&) override { logins.push_back(id); }
    void ShowConversation(ConfigData config) override { configs.push_back(config); }
    std::vector<std::string> logins;
    std::vector<ConfigData> configs;

private:
    // The mode is fixed, so this helper stands for Helpshift alone.
    ScriptedHelper() : HelperProxy(Mode::Helpshift) {}
};

TEST_F(FrameworkTest, HelpForwardsForHelpshiftOnlyAndWithoutConfiguration) {
    FrameworkHooks::RunStartupHooks();
    auto helper = ScriptedHelper::Make();
    SDKHelper::Login(SDKHelper::Mode::Helpshift, "u1", "name", "mail");
    // A mode value other than Helpshift is not forwarded, so "u2" must be missing from the
    // recorded logins.
    SDKHelper::Login(static_cast<SDKHelper::Mode>(3), "u2", "name", "mail");
    SDKHelper::ShowConversation(SDKHelper::Mode::Helpshift, R"({"tags":["a"]})");
    EXPECT_EQ(helper->logins, (std::vector<std::string>{"u1"}));
    ASSERT_EQ(helper->configs.size(), 1u);
    // The call is forwarded, but the JSON text is not: the provider receives a null configuration.
    EXPECT_EQ(helper->configs[0], nullptr);
    EXPECT_TRUE(log->Contains("SDKHelper Login with mode: Helpshift userID: u1 userName: name userEmail: mail"));
}

}  // namespace
