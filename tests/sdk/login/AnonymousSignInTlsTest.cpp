/*
 * Runs one anonymous sign-in from Init to the upload of the collected events, over real HTTP to a
 * service process that the fixture starts. The test body goes in stages: it triggers an SDK step,
 * waits in RunUntil for the state that step leads to, then asserts on it. SDK singletons carry the
 * state between stages, so the fixture resets them before and after. Tokens gathered on the way
 * are searched for at the end in the logs, the saved events and the uploaded events.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SDKAuth.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/login/SDKLoginSettings.h"
#include "sdk/login/SdkUserTable.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/LogUtil.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/support/FakeServiceSdk.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tests/support/StateWait.h"

namespace {

using sdk::SDKAuth;
using sdk::V3SDKManager;

// A client key made for this run; the service is started with it.
std::string RunClientKey() {
    // The static is filled on the first call and then reused, so the service's command line and
    // the SDKAppInfo in the test carry the same key. A new key per call would make the two sides
    // disagree.
    static const std::string key = [] {
        std::random_device rd;
        std::string k;
        // The remainder is 0 to 25, so 27 gives 1 and the letter b. Ten random letters are very
        // unlikely to turn up in a log by chance, which the search for secrets at the end relies
        // on.
        for (int i = 0; i < 10; ++i) k += static_cast<char>('a' + rd() % 26);
        return k;
    }();
    return key;
}

// The anonymous sign-in end to end: libcurl against the fake account service over TLS, the
// service's own authority trusted through the SDK's setting, the SDK pump on the frame loop.
class AnonymousSignInTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset stands ahead of the clock, authority and path settings, so it cannot undo
        // them.
        platform::StateRegistry::ResetAll();
        // With the manual clock the test moves the SDK timers itself through Advance, so a refresh
        // interval costs no real waiting.
        sdk::SdkTimers::Instance().UseManualClock(true);
        // A failure here ends SetUp and skips the test body, but TearDown still runs, with capture
        // null and folder empty.
        ASSERT_TRUE(service.Started());
        sdktest::FakeServiceSdk::UseAuthority(service.CaFile(), 5000);
        capture = std::make_unique<engine::LogCapture>();
        sdk::LogUtil::SetInternalLogEnable(true);
        // The process id keeps test processes that run side by side in separate folders. A folder
        // left by an earlier process with the same id is removed first.
        folder = std::filesystem::temp_directory_path() / ("sdk_signin_it_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
    }
    void TearDown() override {
        // Pending event writes must end before the folder is deleted further down.
        sdk::UploadLogUtil::Instance().WaitForFileWork();
        capture.reset();
        engine::DeviceClock::UseSystemClock();
        platform::StateRegistry::ResetAll();
        std::filesystem::remove_all(folder);
    }

    // The result is false when the condition did not hold within kStateWait. Callers assert on it,
    // so the test stops before it indexes an answer that never came.
    bool RunUntil(const std::function<bool()>& done) {
        return sdktest::FakeServiceSdk::RunUntil(done, testsupport::kStateWait);
    }

    // No answer gives a null value. A body that does not parse gives a discarded value instead of
    // an exception, because the last argument of parse turns exceptions off.
    nlohmann::json Control(sdk::HttpMethod method, const std::string& path) {
        const auto answer = sdktest::FakeServiceSdk::Control(service, method, path, 5000, testsupport::kStateWait);
        return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
    }

    // Built with the fixture, before SetUp, so Started() can be checked there. Members are
    // destroyed in reverse order, so the process outlives capture and folder.
    fakeaccount::FakeAccountServiceProcess service{{"--client-key", RunClientKey()}};
    std::unique_ptr<engine::LogCapture> capture;
    std::filesystem::path folder;
};

TEST_F(AnonymousSignInTlsTest, SignsInAuthorisesRefreshesAnExpiredTokenAndLeaksNoSecret) {
    // The collector switches are set before Init, because the first wait below also requires batch
    // logging to be on.
    Control(sdk::HttpMethod::Post, "/control/collector?enable_log=1&enable_batchlog=1");
    // The device clock stands still: every event of the road falls in one millisecond.
    engine::DeviceClock::SetUtcNow(engine::DeviceClock::UtcNow());
    auto info = std::make_shared<sdk::SDKAppInfo>();
    info->GameId = "1001";
    info->GameVersion = "1.2";
    info->ClientKey = RunClientKey();
    info->NameAddress = service.Url("/orn/name");
    V3SDKManager::Instance().Init(info, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([] { return V3SDKManager::Instance().isInit && sdk::UploadLogUtil::Instance().isEnableBatchLog(); }));

    struct Answer {
        int code;
        std::string message;
        std::optional<std::string> data;
    };
    std::vector<Answer> answers;
    // The same recorder serves the login and the character call, so the position tells the stage:
    // answers[0] is the login, answers[1] the character.
    auto record = [&](SDKAuth::AuthV3CallbackCode code, const std::string& m, const std::optional<std::string>& d) {
        answers.push_back(Answer{static_cast<int>(code), m, d});
    };
    sdk::SDKAuthInitparameter param;
    param.Platform = sdk::LoginPlatform::Anonymous;
    param.Account = "device-udid-it-1";
    param.Udid = param.Account;
    param.Password = sdk::SDKLoginSettings::Instance().anonymousPassword;
    SDKAuth::InitAndLoginV3(param, record, true);
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    ASSERT_EQ(answers[0].code, 0) << answers[0].message;
    // An answer without data is parsed as an empty object, and value() then yields its default
    // instead of throwing.
    const auto reply = nlohmann::json::parse(answers[0].data.value_or("{}"));
    EXPECT_EQ(reply.value("account_id_str", ""), V3SDKManager::Instance().AccountId());
    EXPECT_EQ(service.Hits("/orn/auth2/authorize/anonymous"), 1);
    EXPECT_EQ(service.Hits("/orn/auth2/authorize"), 1);
    const std::string firstToken = V3SDKManager::Instance().AccountToken();
    // The length matters for the search at the end: find with an empty string matches at position
    // 0 and would report a false leak.
    ASSERT_GT(firstToken.size(), 1u);
    // The signed-in device account is in the local user table.
    const auto users = sdk::SdkUserTable::Ins().GetInfo();
    ASSERT_TRUE(users && users->size() == 1u);
    EXPECT_EQ(users->front().UserId, param.Account);
    EXPECT_EQ(users->front().LoginType, 7);

    // The refresh interval is a setting; shorter than the 30 s heartbeat, so one tick is the refresh alone.
    sdk::SDKLoginSettings::Instance().refreshIntervalMs = 20000;
    sdk::SDKCharacterInfo character;
    character.CharacterId = "2002";
    character.ServerId = "1";
    SDKAuth::SetCharacterInfo(character, record);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
    ASSERT_EQ(answers[1].code, 6) << answers[1].message;
    // A copy, so the old token is still there to compare with after the refresh replaces it.
    const std::string firstCharacterToken = sdk::GlobalUtil::sCharacterJwtToken();
    ASSERT_FALSE(firstCharacterToken.empty());

    // The account token expires at the service; the next hourly tick refreshes it and
    // re-authorises the character with the new one.
    ASSERT_TRUE(service.ExpireTokens());
    // One step of exactly one interval, 20000 ms, gives a single refresh, which the hit count of 1
    // below confirms.
    sdk::SdkTimers::Instance().Advance(sdk::SDKLoginSettings::Instance().refreshIntervalMs);
    // The character token is the last to change in this chain, so waiting for it covers the
    // account refresh as well. Two character hits are then expected: the first authorisation and
    // this one.
    ASSERT_TRUE(RunUntil([&] { return sdk::GlobalUtil::sCharacterJwtToken() != firstCharacterToken; }));
    EXPECT_EQ(service.Hits("/orn/gateway2/authorize/character"), 2);
    EXPECT_EQ(service.Hits("/orn/auth2/refresh/token"), 1);
    const std::string secondToken = V3SDKManager::Instance().AccountToken();
    EXPECT_NE(secondToken, firstToken);
    // Compared with the system clock in seconds, since the device clock was frozen at the start.
    EXPECT_GT(V3SDKManager::Instance().AuthResultInfo().expire_at,
              std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());

    // What was saved for the collector, what it received, and every log line.
    sdk::UploadLogUtil::Instance().WaitForFileWork();
    std::string saved;
    if (auto list = sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath())) {
        for (const auto& r : *list) {
            // The newline closes each value, so a search for action=cp_set_character_info does not
            // match cp_set_character_info_callback.
            for (const auto& [k, v] : r) saved += k + "=" + v + "\n";
        }
    }
    EXPECT_NE(saved.find("cp_init_and_login"), std::string::npos);
    EXPECT_NE(saved.find("sdk_character_authorize_callback"), std::string::npos);
    // Every event of the road was kept, however many fell in one millisecond.
    std::size_t savedCount = 0;
    for (const char* action : {"cp_init_and_login", "sdk_login", "sdk_character_authorize_callback",
                               "cp_set_character_info", "cp_set_character_info_callback"}) {
        SCOPED_TRACE(action);
        EXPECT_NE(saved.find(std::string("action=") + action + "\n"), std::string::npos);
    }
    // Counted before the upload is switched on, because the upload empties this file.
    if (auto list = sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath())) savedCount = list->size();
    sdk::UploadLogUtil::Instance().SetLogConfig(true);
    // Done when the list file is empty and no upload is in flight, whatever the pace of the frames.
    ASSERT_TRUE(RunUntil([] {
        // The file is read once uploads and file work are at rest. A file that cannot be read does
        // not count as empty, so the wait goes on.
        if (sdk::UploadLogUtil::Instance().BatchUploadInFlight() || !sdk::UploadLogUtil::Instance().FileWorkIdle()) return false;
        auto list = sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath());
        return list && list->empty();
    }));
    // Equal counts mean that no event was lost or sent twice. If the service gave no answer, the
    // null value has size 0 and the comparison fails.
    EXPECT_EQ(Control(sdk::HttpMethod::Get, "/control/events")["events"].size(), savedCount);
    const std::string uploaded = Control(sdk::HttpMethod::Get, "/control/events").dump();
    EXPECT_NE(uploaded.find("cp_set_character_info"), std::string::npos);
    std::string logs;
    for (const auto& e : capture->Entries()) logs += e.message + "\n";
    // Also proves that the capture works: with an empty log the searches for secrets below would
    // pass without testing anything.
    EXPECT_NE(logs.find("RefreshAccountTokenCallback success:True"), std::string::npos);

    const std::string secrets[] = {firstToken, secondToken, firstCharacterToken, sdk::GlobalUtil::sCharacterJwtToken(),
                                   param.Password, RunClientKey()};
    for (const auto& secret : secrets) {
        // The trace shows the first six characters, enough to tell which secret failed without
        // printing it whole.
        SCOPED_TRACE(secret.substr(0, 6));
        EXPECT_EQ(logs.find(secret), std::string::npos);
        EXPECT_EQ(saved.find(secret), std::string::npos);
        EXPECT_EQ(uploaded.find(secret), std::string::npos);
    }
}

}  // namespace
