#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "nlohmann/json.hpp"
#include "platform/engine/Application.h"
#include "platform/engine/DeviceClock.h"
#include "sdk/core/Names.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/EventListFile.h"
#include "sdk/services/UploadLogUtil.h"
#include "tests/engine/WatchedFile.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::UploadLogUtil;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

constexpr const char* kConfig = "https://col.test/col/sdklog/config";
constexpr const char* kBatch = "https://col.test/col/sdklog/batchupload";
constexpr const char* kSingle = "https://col.test/col/sdklog/upload";

class LogCollectorTest : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        AppInfo();
        folder = std::filesystem::temp_directory_path() /
                 ("log_collector_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
        engine::DeviceClock::SetUtcNow(platform::DateTime(platform::DateTime::UnixEpochTicks + 1700000000000LL * 10000,
                                                          platform::DateTimeKind::Utc));
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("collector", "https", "col.test", "443", "/col"))));
    }
    void TearDown() override {
        UploadLogUtil::Instance().WaitForFileWork();
        engine::DeviceClock::UseSystemClock();
        SdkTest::TearDown();
        std::filesystem::remove_all(folder);
    }

    // Runs the worker, the main-thread pump and the HTTP client until all is quiet.
    void Settle() {
        for (int i = 0; i < 40; ++i) {
            UploadLogUtil::Instance().WaitForFileWork();
            sdk::V3SDKManager::PumpOnce();
            Frames(1, 0.05f);
        }
    }
    void Configure(const std::string& reply, bool upload = false) {
        http->On(kConfig, 200, reply).times = 1;
        UploadLogUtil::Instance().SetLogConfig(upload);
        Settle();
    }
    void Save(int n) {
        for (int i = 0; i < n; ++i) {
            UploadLogUtil::Instance().SaveBatchLog("orn_login", "m" + std::to_string(i), "Anonymous");
            engine::DeviceClock::Advance(platform::TimeSpan::FromMilliseconds(1));
        }
        UploadLogUtil::Instance().WaitForFileWork();
    }
    std::optional<sdk::EventListFile::List> Saved() {
        UploadLogUtil::Instance().WaitForFileWork();
        return sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath());
    }
    static std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::size_t> BatchSizes() {
        std::vector<std::size_t> sizes;
        for (const auto& r : http->sent) {
            if (r.url.starts_with(kBatch)) sizes.push_back(nlohmann::json::parse(r.body.value_or("[]")).size());
        }
        return sizes;
    }

    std::filesystem::path folder;
};

TEST_F(LogCollectorTest, BeforeTheFirstConfigurationEventsAreDroppedAndTheFileIsNotTouched) {
    UploadLogUtil::Instance().SaveBatchLog("orn_login", "m", "");
    UploadLogUtil::Instance().UploadCallback("push_register", "OK", "m", "", std::nullopt);
    Settle();
    EXPECT_TRUE(http->sent.empty());
    EXPECT_FALSE(std::filesystem::exists(sdk::GlobalUtil::sLogInfoPath()));
}

TEST_F(LogCollectorTest, TheConfigurationSetsTheSwitchesAndAWrongTypeStopsAtItsMember) {
    const struct {
        const char* reply;
        bool log;
        bool batch;
    } cases[] = {
        {R"({"info":{"enable_batchlog":true}})", false, true},
        {R"({"info":{"enable_log":true,"enable_batchlog":false}})", true, false},
        {R"({"info":{"enable_log":"yes","enable_batchlog":true}})", false, false},
        {R"({"info":{"enable_log":true,"enable_batchlog":1}})", true, false},
        {R"({"info":[true]})", false, false},
        {"not json", false, false},
    };
    for (const auto& c : cases) {
        Fresh();
        AppInfo();
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(LocateReply(ServiceEntry("collector", "https", "col.test", "443", "/col"))));
        Configure(c.reply);
        EXPECT_EQ(UploadLogUtil::Instance().isEnableLog(), c.log) << c.reply;
        EXPECT_EQ(UploadLogUtil::Instance().isEnableBatchLog(), c.batch) << c.reply;
    }
    // A reply that stops at a wrong type starts no batch upload.
    Fresh();
    AppInfo();
    ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(LocateReply(ServiceEntry("collector", "https", "col.test", "443", "/col"))));
    Configure(R"({"info":{"enable_batchlog":true}})");
    Save(2);
    Configure(R"({"info":{"enable_log":"yes"}})", true);
    EXPECT_TRUE(BatchSizes().empty());
}

TEST_F(LogCollectorTest, ASavedRecordHoldsItsTwelveKeysInOrderWithSecretsMasked) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    UploadLogUtil::Instance().SaveBatchLog("orn_login", R"(success: True, data: {"jwt":"eyJ.a.b"})", "Anonymous");
    auto list = Saved();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [k, _] : list->front()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"trace_id", "action", "platform", "timestamp", "client_id", "device_id",
                                              "account_id", "character_id", "bundle_id", "sdk_version", "device_info",
                                              "message"}));
    EXPECT_EQ(list->front().at("timestamp"), "1700000000000");
    EXPECT_EQ(list->front().at("message"), R"(success: True, data: {"jwt":"***"})");
    EXPECT_EQ(list->front().at("trace_id").size(), 32u);
}

TEST_F(LogCollectorTest, SixRecordsGoOutAsFiveAndOneAndLeaveAnEmptyList) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    Save(6);
    http->On(kBatch, 200, R"({"success":true})");
    Configure(R"({"info":{"enable_batchlog":true}})", true);
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{5, 1}));
    auto list = Saved();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
    EXPECT_FALSE(UploadLogUtil::Instance().BatchUploadInFlight());
}

TEST_F(LogCollectorTest, ARefusedBatchKeepsItsRecordsAndARecordSavedMeanwhileSurvives) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    Save(7);
    auto& first = http->On(kBatch, 200, R"({"success":true})");
    first.times = 1;
    first.delayMs = 500;
    http->On(kBatch, 200, R"({"success":false})").times = 1;
    http->On(kConfig, 200, R"({"info":{"enable_batchlog":true}})").times = 1;
    UploadLogUtil::Instance().SetLogConfig(true);
    for (int i = 0; i < 3; ++i) {
        UploadLogUtil::Instance().WaitForFileWork();
        sdk::V3SDKManager::PumpOnce();
        Frames(1, 0.05f);
    }
    ASSERT_TRUE(UploadLogUtil::Instance().BatchUploadInFlight());
    Save(1);  // while the first batch waits for its answer
    UploadLogUtil::Instance().SetLogConfig(true);  // a second upload while one is in flight is skipped
    Settle();
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{5, 2}));
    auto list = Saved();
    ASSERT_TRUE(list.has_value());
    std::vector<std::string> messages;
    for (const auto& r : *list) messages.push_back(r.at("message"));
    EXPECT_EQ(messages, (std::vector<std::string>{"m5", "m6", "m0"}));
}

TEST_F(LogCollectorTest, ADamagedListIsReplacedByTheNextSave) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    {
        std::ofstream out(sdk::GlobalUtil::sLogInfoPath(), std::ios::binary);
        out << "\x00\x01garbage";
    }
    http->On(kBatch, 200, R"({"success":true})");
    Configure(R"({"info":{"enable_batchlog":true}})", true);
    EXPECT_TRUE(BatchSizes().empty());
    EXPECT_TRUE(log->Contains("[log info]:DeserializeObject error"));
    Save(1);
    ASSERT_EQ(Saved()->size(), 1u);
}

// A list that is there but cannot be read (a failing disk, a permission) keeps its events: no
// save or upload of this run writes over it, even once its reads work again, and one line says so.
TEST_F(LogCollectorTest, AListThatCannotBeReadKeepsItsEventsThisRun) {
    const std::string path = sdk::GlobalUtil::sLogInfoPath();
    sdk::EventListFile::List earlier;
    for (int i = 0; i < 20; ++i) earlier.push_back({{"trace_id", std::string(32, 'e')}, {"timestamp", std::to_string(i)}});
    ASSERT_TRUE(sdk::EventListFile::Write(path, earlier));
    const std::string bytes = Bytes(path);
    http->On(kBatch, 200, R"({"success":true})");
    {
        enginetest::WatchedFile watch(path);
        watch.FailOpens(EIO);
        Configure(R"({"info":{"enable_batchlog":true}})", true);
        Save(3);
    }
    Save(2);
    EXPECT_TRUE(BatchSizes().empty());
    EXPECT_TRUE(Bytes(path) == bytes);
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message.find("cannot be read: Input/output error") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << LogText();
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->size(), 20u);
}

// A full or failing disk refuses every write of the list (its sync or its rename): one line in a
// run of many saves, whether or not the SDK's own log is on, and the events kept in memory are
// all written by the first write that goes through.
TEST_F(LogCollectorTest, AFailingWriteOfTheListLogsOneLineInARunOfManySaves) {
    const std::string path = sdk::GlobalUtil::sLogInfoPath();
    Configure(R"({"info":{"enable_batchlog":true}})");
    struct Case {
        const char* step;
        int error;
    };
    std::size_t saved = 0;
    for (const Case c : {Case{"rename", ENOSPC}, Case{"rename", EIO}, Case{"sync", ENOSPC}, Case{"sync", EIO}}) {
        SCOPED_TRACE(std::string(c.step) + " " + std::strerror(c.error));
        log->Clear();
        UploadLogUtil::Instance().WaitForFileWork();
        const std::string before = Bytes(path);
        {
            enginetest::WatchedFile watch(path);
            if (std::string(c.step) == "rename") {
                watch.FailRenames(c.error);
            } else {
                watch.FailSyncs(c.error);
            }
            for (int i = 0; i < 12; ++i) Save(1);
            saved += 12;
            EXPECT_GE(watch.renames(), c.step == std::string("rename") ? 12 : 0);
        }
        EXPECT_TRUE(Bytes(path) == before);
        int lines = 0;
        for (const auto& e : log->Entries()) lines += e.message.find(std::strerror(c.error)) != std::string::npos ? 1 : 0;
        // One line a run: after the first case the run has said it already.
        const bool first = saved == 12;
        EXPECT_EQ(lines, first ? 1 : 0) << LogText();
        if (first) {
            EXPECT_TRUE(log->Contains("the saved event list " + path + " cannot be written")) << LogText();
        }
        Save(1);
        ++saved;
        ASSERT_TRUE(Saved().has_value());
        EXPECT_EQ(Saved()->size(), saved);
    }
}

// The worker reads the list once and keeps it: later saves and an upload open the file no more,
// saves queued together are written once, and the file holds the stream of the whole list.
TEST_F(LogCollectorTest, TheListIsReadOnceAndABurstOfSavesIsWrittenOnce) {
    const std::string path = sdk::GlobalUtil::sLogInfoPath();
    Configure(R"({"info":{"enable_batchlog":true}})");
    enginetest::WatchedFile watch(path);
    watch.HoldOpens();
    UploadLogUtil::Instance().SaveBatchLog("orn_login", "m0", "Anonymous");
    ASSERT_TRUE(watch.WaitForHeldOpen());
    // Nine more while the worker waits for its first read.
    for (int i = 1; i < 10; ++i) {
        engine::DeviceClock::Advance(platform::TimeSpan::FromMilliseconds(1));
        UploadLogUtil::Instance().SaveBatchLog("orn_login", "m" + std::to_string(i), "Anonymous");
    }
    watch.ReleaseOpens();
    UploadLogUtil::Instance().WaitForFileWork();
    EXPECT_EQ(watch.opens(), 1);
    EXPECT_EQ(watch.renames(), 1);
    Save(5);
    auto list = Saved();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 15u);
    EXPECT_EQ(list->front().at("message"), "m0");
    EXPECT_EQ(list->back().at("message"), "m4");
    EXPECT_TRUE(Bytes(path) == sdk::EventListFile::Serialize(*list));
    const int opens = watch.opens();  // Saved() reads the file too
    http->On(kBatch, 200, R"({"success":true})");
    Configure(R"({"info":{"enable_batchlog":true}})", true);
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{5, 5, 5}));
    EXPECT_EQ(watch.opens(), opens);
    EXPECT_TRUE(Saved()->empty());
}

// What a start finds beside or in the list: the temporary files of saves killed half-way go, one
// still being written by a live saver stays; a list past the size limit is dropped with one line
// and not read again at the next start.
TEST_F(LogCollectorTest, AStartClearsDeadSavesTemporaryFilesAndDropsAnOversizedList) {
    const std::string path = sdk::GlobalUtil::sLogInfoPath();
    const std::string own = (folder / ".CVN_LOG_INFO_LIST.tmp-").string();
    const std::vector<std::string> dead = {own + "a1B2c3", own + "ZZZZZZ"};
    for (const auto& name : dead) {
        std::ofstream(name, std::ios::binary) << "half a list";
        std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    }
    // A live saver's file: it holds the lock on it.
    const std::string live = own + "L1v3ab";
    std::ofstream(live, std::ios::binary) << "being written";
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Not the list's own: names of other shapes (a user's copies among them) and another file's temporary.
    const std::vector<std::string> foreign = {path + ".tmp", path + ".abcdefg", path + ".a1B2c3", path + ".backup",
                                              (folder / ".other.tmp-a1B2c3").string()};
    for (const auto& name : foreign) std::ofstream(name, std::ios::binary) << "keep";
    // Sparse: past the limit on the disk's word, without writing 16 MiB.
    std::ofstream(path, std::ios::binary) << "x";
    std::filesystem::resize_file(path, sdk::EventListFile::kMaxFileBytes + 1);

    http->On(kBatch, 200, R"({"success":true})");
    Configure(R"({"info":{"enable_batchlog":true}})", true);
    for (const auto& name : dead) EXPECT_FALSE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::exists(live));
    for (const auto& name : foreign) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(BatchSizes().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message.find("over the limit") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    ::close(held);
    // The next save starts a new list.
    Save(1);
    ASSERT_TRUE(Saved().has_value());
    EXPECT_EQ(Saved()->size(), 1u);
}

// A list the client itself grows past the file's limit keeps its newest events: the oldest give
// way, one line says so, and no later read meets a file too large to keep.
TEST_F(LogCollectorTest, AListGrownPastTheLimitKeepsItsNewestEvents) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    // Ten events of 2 MiB each against a limit of 16 MiB: the newest seven fit.
    const std::string big(2u << 20, 'e');
    for (int i = 0; i < 10; ++i) {
        UploadLogUtil::Instance().SaveBatchLog("orn_login", std::to_string(i) + big, "Anonymous");
        engine::DeviceClock::Advance(platform::TimeSpan::FromMilliseconds(1));
    }
    const auto list = Saved();
    ASSERT_TRUE(list.has_value());
    EXPECT_LE(std::filesystem::file_size(sdk::GlobalUtil::sLogInfoPath()), sdk::EventListFile::kMaxFileBytes);
    std::string firsts;
    for (const auto& r : *list) firsts += r.at("message").substr(0, 1);
    EXPECT_EQ(firsts, "3456789");
    EXPECT_FALSE(log->Contains("over the limit"));
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message.find("the saved list is full") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(LogCollectorTest, ASingleEventCarriesTheCommonParametersWithTheExtensionLast) {
    Configure(R"({"info":{"enable_log":true}})");
    http->On(kSingle, 200, "{}");
    UploadLogUtil::Instance().UploadCallback("push_register", "OK", "m", "", std::string("ext"));
    UploadLogUtil::Instance().UploadCallback("push_register", "OK", "m", "", std::nullopt);
    Settle();
    std::vector<nlohmann::ordered_json> params;
    for (const auto& r : http->sent) {
        if (r.url.starts_with(kSingle)) {
            params.push_back(nlohmann::ordered_json::parse(
                nlohmann::ordered_json::parse(r.body.value_or("{}"))["common_param"].get<std::string>()));
        }
    }
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ((--params[0].end()).key(), "extension_param");
    EXPECT_EQ(params[0]["extension_param"], "ext");
    EXPECT_FALSE(params[1].contains("extension_param"));
    EXPECT_EQ(params[1].begin().key(), "client_id");
}

TEST_F(LogCollectorTest, EventsOfOneMillisecondAreAllKeptAndEachLeavesTheFileOnce) {
    Configure(R"({"info":{"enable_batchlog":true}})");
    // A record of an earlier run that happens to share the millisecond.
    auto earlier = UploadLogUtil::Instance().BuildRecord("orn_login", "earlier run", "Anonymous");
    earlier["trace_id"] = std::string(32, '0');
    earlier["timestamp"] = "1700000000001";  // the same stamp as this run's first record below
    ASSERT_TRUE(sdk::EventListFile::Write(sdk::GlobalUtil::sLogInfoPath(), {earlier}));
    // The clock stands still: every event below falls in the same millisecond.
    for (int i = 0; i < 3; ++i) UploadLogUtil::Instance().SaveBatchLog("orn_login", "s" + std::to_string(i), "Anonymous");
    auto list = Saved();
    ASSERT_TRUE(list.has_value());
    std::vector<std::string> stamps;
    for (const auto& r : *list) stamps.push_back(r.at("message") + "@" + r.at("timestamp"));
    EXPECT_EQ(stamps, (std::vector<std::string>{"earlier run@1700000000001", "s0@1700000000001", "s1@1700000000002",
                                                "s2@1700000000003"}));
    // Two more arrive, in the same millisecond, while the batch of the first four waits for its answer.
    auto& batch = http->On(kBatch, 200, R"({"success":true})");
    batch.times = 1;
    batch.delayMs = 500;
    http->On(kConfig, 200, R"({"info":{"enable_batchlog":true}})").times = 1;
    UploadLogUtil::Instance().SetLogConfig(true);
    for (int i = 0; i < 3; ++i) {
        UploadLogUtil::Instance().WaitForFileWork();
        sdk::V3SDKManager::PumpOnce();
        Frames(1, 0.05f);
    }
    ASSERT_TRUE(UploadLogUtil::Instance().BatchUploadInFlight());
    UploadLogUtil::Instance().SaveBatchLog("orn_login", "late0", "Anonymous");
    UploadLogUtil::Instance().SaveBatchLog("orn_login", "late1", "Anonymous");
    Settle();
    EXPECT_EQ(BatchSizes(), (std::vector<std::size_t>{4}));
    list = Saved();
    ASSERT_TRUE(list.has_value());
    std::vector<std::string> left;
    for (const auto& r : *list) left.push_back(r.at("message"));
    EXPECT_EQ(left, (std::vector<std::string>{"late0", "late1"}));
}

}  // namespace
