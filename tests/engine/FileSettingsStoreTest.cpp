#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/FileSettingsStore.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/TempDir.h"
#include "tests/engine/WatchedFile.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::TempDir;

namespace {

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int LinesNaming(const LogCapture& capture, const std::string& key) {
    int n = 0;
    for (const auto& e : capture.Entries()) {
        if (e.message.find(" " + key + " ") != std::string::npos) ++n;
    }
    return n;
}

}  // namespace

// Numbers beyond the kind they are stored as read as absent, each with one log line, however they
// are written; the limits themselves read back.
TEST_F(EngineTest, SettingsBeyondTheirRangeReadAsAbsent) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    std::ofstream(file) << R"({
        "u64max": {"i": 18446744073709551615}, "u63": {"i": 9223372036854775808},
        "i32over": {"i": 2147483648}, "i32under": {"i": -2147483649}, "huge": {"i": 99999999999999999999999},
        "i32max": {"i": 2147483647}, "i32min": {"i": -2147483648},
        "fover": {"f": 3.40282357e38}, "funder": {"f": -3.5e38}, "fdouble": {"f": 1.7e308},
        "fmax": {"f": 3.4028234663852886e38}, "fmax8": {"f": -3.4028235e38}, "ftiny": {"f": 1e-50},
        "fint": {"f": 7}
    })";
    LogCapture capture;
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));

    for (const char* key : {"u64max", "u63", "i32over", "i32under", "huge", "fover", "funder", "fdouble"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(LinesNaming(capture, key), 1) << key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("i32max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("i32min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("fmax"), std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("fmax8"), -std::numeric_limits<float>::max());  // the largest float, as 8 digits write it
    EXPECT_EQ(PlayerPrefs::GetFloat("ftiny", 1.0f), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("fint"), 7.0f);
    EXPECT_EQ(capture.Entries().size(), 8u);
}

namespace {

// Records each folder flush with the file's content at that moment.
class RecordingStore : public FileSettingsStore {
public:
    using FileSettingsStore::FileSettingsStore;
    std::vector<std::pair<std::filesystem::path, std::string>> syncs;

protected:
    bool SyncFolder(const std::filesystem::path& folder) override {
        syncs.emplace_back(folder, Slurp(file()));
        return FileSettingsStore::SyncFolder(folder);
    }
};

}  // namespace

TEST_F(EngineTest, SettingsFolderIsFlushedAfterTheRename) {
    TempDir dir;
    const auto file = dir.path() / "user" / "prefs.json";
    auto store = std::make_shared<RecordingStore>(file);
    PlayerPrefs::UseStore(store);
    PlayerPrefs::SetInt("PlayerLanguage", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_EQ(store->syncs.size(), 1u);
    EXPECT_EQ(store->syncs[0].first, file.parent_path());
    // By then the new file has replaced the old one under its own name.
    EXPECT_NE(store->syncs[0].second.find("PlayerLanguage"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

// A file that is there but cannot be read keeps what it holds: saving refuses, while damaged content
// is replaced by the next save.
TEST_F(EngineTest, UnreadableSettingsFileIsNeverOverwritten) {
    TempDir dir;
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
    };
    std::vector<Case> cases = {
        {"link loop", [](const std::filesystem::path& f) {
             std::filesystem::create_symlink(f.filename(), f);
         }},
        {"io error", [](const std::filesystem::path& f) {
             std::filesystem::create_symlink("/proc/self/mem", f);  // reading at offset 0 fails with EIO
         }},
    };
    if (::geteuid() != 0) {
        cases.push_back({"no permission", [](const std::filesystem::path& f) {
                             std::ofstream(f) << R"({"Sound": {"f": 0.5}})";
                             std::filesystem::permissions(f, std::filesystem::perms::none);
                         }});
    }
    for (const Case& c : cases) {
        const auto file = dir.path() / (std::string(c.name) + ".json");
        c.make(file);
        const auto before = std::filesystem::symlink_status(file).type();
        LogCapture capture;
        auto store = std::make_shared<FileSettingsStore>(file);
        PlayerPrefs::UseStore(store);
        EXPECT_TRUE(store->readFailed()) << c.name;
        EXPECT_TRUE(capture.Contains("cannot be read")) << c.name;
        PlayerPrefs::SetInt("PlayerLanguage", 3);
        EXPECT_FALSE(PlayerPrefs::Save()) << c.name;
        EXPECT_FALSE(PlayerPrefs::Save()) << c.name;
        EXPECT_TRUE(capture.Contains("not overwritten")) << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << c.name;
    }

    // A disk or a permission that fails the reads of a real file, whoever runs the test: the file
    // keeps its bytes for the whole run, with one line, even once its reads work again.
    for (const int error : {EACCES, EIO, EMFILE}) {
        SCOPED_TRACE(std::strerror(error));
        const auto file = dir.path() / ("failing-" + std::to_string(error) + ".json");
        const std::string stored = R"({"PlayerLanguage": {"i": 7}})";
        std::ofstream(file) << stored;
        LogCapture capture;
        auto store = std::make_shared<FileSettingsStore>(file);
        {
            enginetest::WatchedFile watch(file);
            watch.FailOpens(error);
            PlayerPrefs::UseStore(store);
        }
        EXPECT_TRUE(store->readFailed());
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerLanguage", -1), -1);
        PlayerPrefs::SetInt("PlayerLanguage", 3);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(Slurp(file), stored);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_NE(capture.Entries()[0].message.find(std::string("cannot be read: ") + std::strerror(error)),
                  std::string::npos);
        EXPECT_TRUE(capture.Contains("not overwritten"));
        // The next run reads it.
        PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerLanguage", -1), 7);
    }

    const auto damaged = dir.path() / "damaged.json";
    std::ofstream(damaged) << "{broken";
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(damaged));
    PlayerPrefs::SetInt("PlayerLanguage", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(damaged));
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLanguage"), 3);
}

namespace {

// Frames until the settings' second read has answered; the limit only ends a read that hangs.
std::optional<bool> ReadAgainOverFrames() {
    std::optional<bool> answer;
    PlayerPrefs::ReadAgain([&answer](bool read) { answer = read; });
    EXPECT_FALSE(answer.has_value()) << "answered within the call";
    for (int frame = 0; frame < 100000 && !answer; ++frame) {
        FrameLoop::Instance().Step();
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answer;
}

}  // namespace

// A read error that passes is read through at start-up; one that lasts keeps the file until a
// read again finds it readable, when the file's values come back under what the run changed, and
// saves write again.
TEST_F(EngineTest, AFailedSettingsReadIsTriedAgainAndReadAgainLater) {
    TempDir dir;
    const std::string stored = R"({"PlayerLanguage": {"i": 3}, "Sound": {"f": 0.5}, "cvn_udid_new": {"s": "$device"}})";
    for (const int error : {EACCES, EIO, EMFILE}) {
        for (const bool lasts : {false, true}) {
            SCOPED_TRACE(std::string(std::strerror(error)) + (lasts ? ", lasting" : ", once"));
            const auto file = dir.path() / ("prefs-" + std::to_string(error) + (lasts ? "-lasting" : "-once") + ".json");
            std::ofstream(file) << stored;
            auto store = std::make_shared<FileSettingsStore>(file);
            LogCapture capture;
            enginetest::WatchedFile watch(file);
            watch.FailOpens(error, lasts ? -1 : 1);
            PlayerPrefs::UseStore(store);
            if (!lasts) {
                EXPECT_FALSE(PlayerPrefs::Unreadable());
                EXPECT_EQ(PlayerPrefs::GetString("cvn_udid_new"), "$device");
                EXPECT_TRUE(capture.Entries().empty());
                EXPECT_EQ(watch.opens(), 2);
                continue;
            }
            EXPECT_EQ(watch.opens(), FileSettingsStore::kReadTries);
            ASSERT_TRUE(PlayerPrefs::Unreadable());
            EXPECT_FALSE(PlayerPrefs::HasKey("cvn_udid_new"));
            // The run's own changes: a volume set, a key the file has deleted.
            PlayerPrefs::SetFloat("Sound", 0.25f);
            PlayerPrefs::SetString("Save_NewPlayer", "Player");
            PlayerPrefs::DeleteKey("PlayerLanguage");
            EXPECT_FALSE(PlayerPrefs::Save());
            // Still failing: the read again answers no, and nothing is written.
            EXPECT_EQ(ReadAgainOverFrames(), std::optional<bool>(false));
            EXPECT_TRUE(PlayerPrefs::Unreadable());
            EXPECT_FALSE(PlayerPrefs::Save());
            EXPECT_EQ(Slurp(file), stored);
            ASSERT_EQ(capture.Entries().size(), 1u);
            watch.FailOpens(0);
            EXPECT_EQ(ReadAgainOverFrames(), std::optional<bool>(true));
            EXPECT_FALSE(PlayerPrefs::Unreadable());
            EXPECT_EQ(PlayerPrefs::GetString("cvn_udid_new"), "$device");
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.25f);
            EXPECT_EQ(PlayerPrefs::GetString("Save_NewPlayer"), "Player");
            EXPECT_FALSE(PlayerPrefs::HasKey("PlayerLanguage"));
            ASSERT_TRUE(PlayerPrefs::Save());
            // No refused save was told: the failed read's line says it.
            EXPECT_FALSE(PlayerPrefs::TakeRefusedSaveNotice());
            PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
            EXPECT_EQ(PlayerPrefs::GetString("cvn_udid_new"), "$device");
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sound"), 0.25f);
        }
    }
}

// A full or failing disk refuses every save: one line in a run of many saves, the player's notice
// once, and the next save that goes through writes what the run holds.
TEST_F(EngineTest, AFailingSettingsWriteLogsOneLineInARunOfManySaves) {
    TempDir dir;
    struct Case {
        const char* step;
        int error;
    };
    for (const Case c : {Case{"rename", ENOSPC}, Case{"rename", EIO}, Case{"sync", ENOSPC}, Case{"sync", EIO}}) {
        SCOPED_TRACE(std::string(c.step) + " " + std::strerror(c.error));
        const auto file = dir.path() / (std::string(c.step) + "-" + std::to_string(c.error) + ".json");
        const std::string stored = R"({"PlayerLanguage": {"i": 2}})";
        std::ofstream(file) << stored;
        int told = 0;
        PlayerPrefs::SetRefusedSaveHandler([&told] { ++told; });
        PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
        LogCapture capture;
        {
            enginetest::WatchedFile watch(file);
            if (std::string(c.step) == "rename") {
                watch.FailRenames(c.error);
            } else {
                watch.FailSyncs(c.error);
            }
            for (int save = 0; save < 30; ++save) {
                PlayerPrefs::SetInt("PlayerLanguage", save % 4);
                EXPECT_FALSE(PlayerPrefs::Save());
            }
        }
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_NE(capture.Entries()[0].message.find(std::strerror(c.error)), std::string::npos) << capture.Entries()[0].message;
        EXPECT_EQ(Slurp(file), stored);
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(PlayerPrefs::TakeRefusedSaveNotice());
        EXPECT_FALSE(PlayerPrefs::TakeRefusedSaveNotice());
        // No temporary file is left beside it.
        int beside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            beside += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(beside, 0);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::UseStore(std::make_shared<FileSettingsStore>(file));
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerLanguage", -1), 29 % 4);
        platform::StateRegistry::ResetAll();
    }
}
