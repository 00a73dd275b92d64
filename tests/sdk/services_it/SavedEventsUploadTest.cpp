/*
 * Runs saved log events and a profile image through the SDK's real request path and compares what
 * the SDK reports with what the fake service recorded. Each test starts from a fixture that has
 * reset the SDK state, pointed it at a private data folder and located the services. SaveEvents
 * then fills the event file, Upload empties it, and Saved counts what is left. The device clock is
 * set by hand, so timestamps can be checked exactly, while the waits are bounded by wall time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/Names.h"
#include "sdk/core/SdkSettings.h"
#include "sdk/core/SdkTimers.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/SDKFileServer.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/sdk/support/FakeServiceSdk.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tests/support/StateWait.h"

namespace {

using sdk::UploadLogUtil;

// Saved events and the profile upload through libcurl against the fake account service.
class SavedEventsUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        sdk::SdkTimers::Instance().UseManualClock(true);
        ASSERT_TRUE(service.Started());
        sdktest::FakeServiceSdk::UseAuthority(service.CaFile(), 15000);
        capture = std::make_unique<engine::LogCapture>();
        // The process id and test name keep test programs running side by side out of each other's
        // files. Remains under the same name are removed before use.
        folder = std::filesystem::temp_directory_path() / ("sdk_events_it_" + std::to_string(::getpid()) + "_" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
        // Ticks are 100 ns, so milliseconds are multiplied by 10000. The device clock starts at
        // Unix time 1700000000000 ms, the base of the timestamps expected below.
        engine::DeviceClock::SetUtcNow(platform::DateTime(platform::DateTime::UnixEpochTicks + 1700000000000LL * 10000, platform::DateTimeKind::Utc));
        auto info = std::make_shared<sdk::SDKAppInfo>();
        info->GameId = "1001";
        info->GameVersion = "1.2";
        sdk::V3SDKManager::Instance().appInfo = info;
        bool located = false;
        // The callback stores the result itself, so a failed locate keeps the wait going until a
        // later success or the limit, which fails the set-up.
        sdk::Names::SharedInstance().Init("1001", "1.2", sdk::Names::Env::gold,
                                          [&](bool ok, const std::string&) { located = ok; }, service.Url("/orn/name"));
        ASSERT_TRUE(RunUntil([&] { return located; }));
    }
    void TearDown() override {
        // File work has to end before the folder it works in is removed below.
        UploadLogUtil::Instance().WaitForFileWork();
        capture.reset();
        platform::StateRegistry::ResetAll();
        engine::DeviceClock::UseSystemClock();
        std::filesystem::remove_all(folder);
    }

    bool RunUntil(const std::function<bool()>& done) {
        return sdktest::FakeServiceSdk::RunUntil(done, testsupport::kStateWait, /*pump=*/true);
    }

    // A control request to the service, answered synchronously.
    nlohmann::json Control(sdk::HttpMethod method, const std::string& path) {
        const auto answer = sdktest::FakeServiceSdk::Control(service, method, path, 15000, testsupport::kStateWait);
        EXPECT_TRUE(answer.has_value()) << path;
        if (!answer) return nlohmann::json::object();
        // With exceptions turned off, a body that is not JSON gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(answer->body, nullptr, false);
    }

    // Turns saving on through the collector's configuration and saves n events, 1 ms apart.
    void SaveEvents(int n) {
        // The service must have the new setting before the SDK asks for its configuration. The
        // flag turns true only once a reply has been handled, so nothing is saved before that.
        Control(sdk::HttpMethod::Post, "/control/collector?enable_batchlog=1");
        UploadLogUtil::Instance().SetLogConfig(false);
        ASSERT_TRUE(RunUntil([] { return UploadLogUtil::Instance().isEnableBatchLog(); }));
        for (int i = 0; i < n; ++i) {
            UploadLogUtil::Instance().SaveBatchLog("orn_login", "step " + std::to_string(i) + R"( {"jwt":"eyJ.secret.part"})",
                                                   "Anonymous");
            // Gives each event its own timestamp: step 0 is saved at 1700000000000 and step 6 at
            // 1700000000006.
            engine::DeviceClock::Advance(platform::TimeSpan::FromMilliseconds(1));
        }
        UploadLogUtil::Instance().WaitForFileWork();
    }

    std::size_t Saved() {
        // Queued writes finish first, so the count is of what is in the file. A list that cannot
        // be read counts as 0, the same as an empty one.
        UploadLogUtil::Instance().WaitForFileWork();
        auto list = sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath());
        return list ? list->size() : 0;
    }

    // Starts a batch upload after a configuration reply and runs until it has ended.
    void Upload() {
        UploadLogUtil::Instance().SetLogConfig(true);
        // The start has to be seen first: before the configuration reply nothing is in flight, and
        // the wait for the end could pass at once.
        ASSERT_TRUE(RunUntil([] { return UploadLogUtil::Instance().BatchUploadInFlight(); }));
        ASSERT_TRUE(RunUntil([] {
            return !UploadLogUtil::Instance().BatchUploadInFlight() && UploadLogUtil::Instance().FileWorkIdle();
        }));
    }

    // GoogleTest builds a new fixture for each test, so hit counts, faults and stored events do
    // not carry over.
    fakeaccount::FakeAccountServiceProcess service;
    std::unique_ptr<engine::LogCapture> capture;
    std::filesystem::path folder;
};

TEST_F(SavedEventsUploadTest, SavedEventsGoUpInBatchesRedactedAndLeaveTheFile) {
    SaveEvents(7);
    ASSERT_EQ(Saved(), 7u);
    Upload();
    EXPECT_EQ(Saved(), 0u);
    // Seven events in two requests: one batch does not take them all, and a single Upload goes on
    // to the second batch.
    EXPECT_EQ(service.Hits("/orn/collector/sdklog/batchupload"), 2);
    const auto events = Control(sdk::HttpMethod::Get, "/control/events")["events"];
    ASSERT_EQ(events.size(), 7u);
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Only the token's value is replaced; the text around it and the order of saving stay. For
        // i = 6 the timestamp is the string 1700000000006.
        EXPECT_EQ(events[i]["message"], "step " + std::to_string(i) + R"( {"jwt":"***"})");
        EXPECT_EQ(events[i]["timestamp"], std::to_string(1700000000000 + static_cast<long long>(i)));
        EXPECT_EQ(events[i]["client_id"], "1001:1.2");
    }
}

TEST_F(SavedEventsUploadTest, AnUploadCutHalfWayKeepsEveryEventForTheNextOne) {
    SaveEvents(7);
    // The first batch's answer breaks off mid-body, on both of the collector's servers.
    ASSERT_TRUE(service.Fault("/orn/collector/sdklog/batchupload", "close:1"));
    // Both servers need the fault, because a request that fails on one can be handed to the next,
    // and a success there would take events out of the file.
    ASSERT_TRUE(service.Fault("/orn/collector-b/sdklog/batchupload", "close:1"));
    Upload();
    EXPECT_EQ(Saved(), 7u);
    EXPECT_TRUE(Control(sdk::HttpMethod::Get, "/control/events")["events"].empty());

    // The faults are not cleared in between, so this run passes only if they were used up by the
    // first one.
    Upload();
    EXPECT_EQ(Saved(), 0u);
    // Exactly seven: no event was lost with the broken answer and none was stored twice.
    EXPECT_EQ(Control(sdk::HttpMethod::Get, "/control/events")["events"].size(), 7u);
}

TEST_F(SavedEventsUploadTest, AProfileImageUploadsAsAMultipartFormAndReportsTheServersResult) {
    sdk::GlobalUtil::SetCharacterJwtToken("eyJ.character.token");
    // Empty until the callback runs, so the wait below ends on failure as well as success, and the
    // message can then be shown.
    std::optional<std::pair<bool, std::string>> outcome;
    std::optional<std::string> data;
    std::int64_t lastProgress = 0;
    sdk::SDKFileServer::UploadProfile(
        std::string(4096, 'x'),
        [&](bool ok, const std::string& message, const std::optional<std::string>& content) {
            outcome = {ok, message};
            data = content;
        },
        [&](std::int64_t uploaded, std::int64_t) { lastProgress = uploaded; }, "image/png", sdk::FileCheckType::WeakCheck,
        {sdk::FileCheckProvider::Google, sdk::FileCheckProvider::Aliyun}, "");
    ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->first) << outcome->second;
    EXPECT_EQ(outcome->second, "upload success");
    // Progress counts the whole request body. The image alone is 4096 bytes, and the multipart
    // boundaries, part headers and other fields push the total above that.
    EXPECT_GT(lastProgress, 4096);
    const auto reply = nlohmann::json::parse(data.value_or("{}"));
    EXPECT_EQ(reply["code"], 200);
    const auto uploads = Control(sdk::HttpMethod::Get, "/control/uploads")["uploads"];
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0]["filename"], "image.png");
    EXPECT_EQ(uploads[0]["content_type"], "image/png");
    EXPECT_EQ(uploads[0]["size"], 4096);
    EXPECT_EQ(uploads[0]["check_type"], "WeakCheck");
    EXPECT_EQ(uploads[0]["file_type"], "1");
    // The providers arrive as one lower-case, comma-separated field, in the order of the list
    // passed in.
    EXPECT_EQ(uploads[0]["checker"], "google,aliyun");
    EXPECT_FALSE(uploads[0].contains("dir_suffix"));
}

}  // namespace
