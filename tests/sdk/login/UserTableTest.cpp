#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/FileSettingsStore.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/EventListFile.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/keystore/KeyStore.h"
#include "sdk/login/ProtectedPrefs.h"
#include "sdk/login/SdkUserTable.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/GameFileUtilAndroid.h"
#include "tests/engine/NonRegularFiles.h"
#include "tests/engine/WatchedFile.h"
#include "tests/sdk/login/LoginFixture.h"

namespace {

using sdk::SDKAuthChannelUserInfo;
using sdk::SdkUserTable;
using sdktest::LoginTest;

class UserTableTest : public LoginTest {
protected:
    std::string FileText() const {
        std::ifstream in(SdkUserTable::SdkUserTablePath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteFile(const std::string& text) {
        std::ofstream(SdkUserTable::SdkUserTablePath(), std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The token attribute of the user's entry as the file holds it.
    static std::string TokenOf(const std::string& text, const std::string& user, int type) {
        tinyxml2::XMLDocument document;
        if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return "(no table)";
        const auto* root = document.FirstChildElement("root");
        for (const auto* e = root ? root->FirstChildElement() : nullptr; e != nullptr; e = e->NextSiblingElement()) {
            const char* id = e->Attribute("user_id");
            if (id != nullptr && id == sdk::CommonUtil::EncodeBase64(user) && e->IntAttribute("login_type") == type) return e->Attribute("token") ? e->Attribute("token") : "";
        }
        return "(no entry)";
    }
    static SDKAuthChannelUserInfo User(int type, const std::string& id, std::int64_t time) {
        SDKAuthChannelUserInfo u;
        u.LoginType = type;
        u.UserId = id;
        u.LoginTimeStamp = time;
        u.Token = "tok-" + id + "-secret";
        return u;
    }
};

TEST_F(UserTableTest, EntriesAreKeyedByPlatformAndExactUserId) {
    auto& table = SdkUserTable::Ins();
    ASSERT_TRUE(table.GetInfo().has_value());
    EXPECT_TRUE(table.GetInfo()->empty());
    EXPECT_NE(FileText().find("<root"), std::string::npos);

    table.UpdateInfo(nullptr);
    auto first = User(7, "dev-1", 100);
    table.UpdateInfo(&first);
    auto later = User(7, "dev-1", 200);
    later.Email = "a@b.c";
    table.UpdateInfo(&later);
    auto other = User(8, "dev-1", 150);
    table.UpdateInfo(&other);
    auto cased = User(7, "DEV-1", 50);
    table.UpdateInfo(&cased);

    const auto entries = *table.GetInfo();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].LoginTimeStamp, 200);  // newest first
    EXPECT_EQ(entries[0].Email, "a@b.c");
    EXPECT_EQ(entries[0].Token, "tok-dev-1-secret");
    EXPECT_EQ(entries[1].LoginType, 8);
    EXPECT_EQ(entries[2].UserId, "DEV-1");
    EXPECT_EQ(entries[2].Email, "");

    // The token is stored protected, the user id as base64, and no temporary file is left.
    const std::string text = FileText();
    EXPECT_EQ(text.find("tok-dev-1-secret"), std::string::npos);
    EXPECT_NE(text.find("user_id=\"ZGV2LTE=\""), std::string::npos);
    EXPECT_NE(text.find("email=\"\""), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(SdkUserTable::SdkUserTablePath() + ".tmp"));
    struct stat st {};
    ASSERT_EQ(::stat(SdkUserTable::SdkUserTablePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
}

TEST_F(UserTableTest, AnUnreadableTableCountsAsEmptyAndIsReplacedByTheNextUpdate) {
    auto& table = SdkUserTable::Ins();
    auto user = User(7, "dev-1", 100);
    table.UpdateInfo(&user);
    const std::string good = FileText();
    const std::string broken[] = {
        good.substr(0, good.size() / 2),  // truncated
        "\xff\xfe garbage",
        R"(<root><info login_type="x" login_timestamp="1" user_id="ZGV2LTE=" token=""/></root>)",
        R"(<root><info login_type="7" login_timestamp="99999999999999999999" user_id="!!" token=""/></root>)",
    };
    for (const auto& text : broken) {
        WriteFile(text);
        auto entries = table.GetInfo();
        ASSERT_TRUE(entries.has_value());
        EXPECT_TRUE(entries->empty());
        auto next = User(7, "dev-2", 300);
        table.UpdateInfo(&next);
        entries = table.GetInfo();
        ASSERT_FALSE(entries->empty());
        EXPECT_EQ(entries->front().UserId, "dev-2");
    }
    // A table from an earlier build whose token is plain base64 still reads.
    WriteFile(R"(<root><!-- c --><info login_type="7" login_timestamp="5" user_id="ZGV2LTE=" token="cGxhaW4="/></root>)");
    ASSERT_EQ(table.GetInfo()->size(), 1u);
    EXPECT_EQ(table.GetInfo()->front().Token, "plain");
}

TEST_F(UserTableTest, AMissingFileIsNotRecreatedByAnUpdate) {
    auto& table = SdkUserTable::Ins();
    std::filesystem::remove(SdkUserTable::SdkUserTablePath());
    auto user = User(7, "dev-1", 1);
    table.UpdateInfo(&user);
    EXPECT_FALSE(std::filesystem::exists(SdkUserTable::SdkUserTablePath()));
    EXPECT_FALSE(table.GetInfo().has_value());
}

TEST_F(UserTableTest, TheKeyStoreSealsWithAnOwnerOnlyKeyAndRefusesAnyChange) {
    auto sealed = platform::KeyStore::Protect("secret value");
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(sealed->find("secret value"), std::string::npos);
    EXPECT_EQ(platform::KeyStore::Unprotect(*sealed), "secret value");
    EXPECT_EQ(platform::KeyStore::Unprotect(*platform::KeyStore::Protect("")), "");
    auto tampered = *sealed;
    tampered[14] ^= 1;
    EXPECT_FALSE(platform::KeyStore::Unprotect(tampered).has_value());
    EXPECT_FALSE(platform::KeyStore::Unprotect("short").has_value());
    struct stat st {};
    ASSERT_EQ(::stat(platform::KeyStore::KeyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);

    // Another installation's key does not open it.
    platform::KeyStore::Reset();
    std::filesystem::remove(platform::KeyStore::KeyFile());
    EXPECT_FALSE(platform::KeyStore::Unprotect(*sealed).has_value());
    EXPECT_EQ(platform::KeyStore::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// A key file or a table that is there but cannot be read (a failing disk, a permission) keeps
// what it holds: nothing of this run writes over it, even once its reads work again, one line
// says so, and the next run opens every account and sealed value.
TEST_F(UserTableTest, AKeyFileOrTableThatCannotBeReadKeepsEveryAccountAndSealedValue) {
    const char* key = "mailbox_login_last_key_password";
    auto& table = SdkUserTable::Ins();
    auto first = User(7, "dev-1", 100);
    auto second = User(8, "dev-2", 200);
    table.UpdateInfo(&first);
    table.UpdateInfo(&second);
    sdk::ProtectedPrefs::SetString(key, "pw-1");
    const std::string sealed = engine::PlayerPrefs::GetString(key);
    const std::string keyBytes = Bytes(platform::KeyStore::KeyFile());
    auto linesSaying = [this](const std::string& text) {
        int n = 0;
        for (const auto& e : log->Entries()) n += e.message.find(text) != std::string::npos ? 1 : 0;
        return n;
    };

    // The key file: nothing is sealed or opened this run, and nothing sealed is forgotten.
    platform::KeyStore::Reset();
    log->Clear();
    {
        enginetest::WatchedFile watch(platform::KeyStore::KeyFile());
        watch.FailOpens(EACCES);
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "");
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), sealed);
    EXPECT_FALSE(platform::KeyStore::Protect("v").has_value());
    auto entries = table.GetInfo();
    ASSERT_TRUE(entries && entries->size() == 2u);
    EXPECT_EQ((*entries)[1].Token, "");
    auto third = User(9, "dev-3", 300);
    table.UpdateInfo(&third);  // its token cannot be sealed and is not stored
    EXPECT_EQ(Bytes(platform::KeyStore::KeyFile()), keyBytes);
    EXPECT_EQ(linesSaying("cannot be read: Permission denied"), 1) << LogText();
    EXPECT_FALSE(log->Contains("replaces it")) << LogText();
    EXPECT_FALSE(log->Contains("forgotten")) << LogText();

    // The table: it counts as empty and no update writes over it.
    const std::string tableText = FileText();
    log->Clear();
    auto fourth = User(10, "dev-4", 400);
    {
        enginetest::WatchedFile watch(SdkUserTable::SdkUserTablePath());
        watch.FailOpens(EIO);
        entries = table.GetInfo();
        ASSERT_TRUE(entries.has_value());
        EXPECT_TRUE(entries->empty());
        table.UpdateInfo(&fourth);
    }
    EXPECT_EQ(FileText(), tableText);
    EXPECT_EQ(table.GetInfo()->size(), 3u);
    table.UpdateInfo(&fourth);
    EXPECT_EQ(FileText(), tableText);
    EXPECT_EQ(linesSaying("cannot be read: Input/output error"), 1) << LogText();

    // The next run.
    platform::KeyStore::Reset();
    EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "pw-1");
    const auto kept = SdkUserTable::ParseTable(FileText());
    ASSERT_TRUE(kept && kept->size() == 3u);
    EXPECT_EQ((*kept)[0].Token, "tok-dev-1-secret");
    EXPECT_EQ((*kept)[1].Token, "tok-dev-2-secret");
    EXPECT_EQ((*kept)[2].Token, "");
}

// An account that signs in again while the key file cannot be read keeps the sealed token the
// table holds (its new token cannot be sealed, and the stored one opens in the next run); the key
// file is never touched.
TEST_F(UserTableTest, AnAccountSigningInAgainWithoutTheKeyKeepsItsSealedToken) {
    auto& table = SdkUserTable::Ins();
    std::int64_t now = 0;
    for (const int error : {EACCES, EIO, EMFILE}) {
        SCOPED_TRACE(std::strerror(error));
        const std::string id = "dev-" + std::to_string(error);
        auto account = User(7, id, now += 100);
        auto other = User(8, id, now += 100);
        table.UpdateInfo(&account);
        table.UpdateInfo(&other);
        const std::string sealed = TokenOf(FileText(), id, 7);
        ASSERT_TRUE(sdk::ProtectedPrefs::IsMarked(sealed));
        const std::string keyBytes = Bytes(platform::KeyStore::KeyFile());

        platform::KeyStore::Reset();
        {
            enginetest::WatchedFile watch(platform::KeyStore::KeyFile());
            watch.FailOpens(error);
            auto again = User(7, id, now += 100);
            again.Token = "tok-renewed";
            table.UpdateInfo(&again);
            auto entries = table.GetInfo();
            ASSERT_TRUE(entries && !entries->empty());
            EXPECT_EQ((*entries)[0].UserId, id);
            EXPECT_EQ((*entries)[0].LoginTimeStamp, now);
        }
        EXPECT_EQ(TokenOf(FileText(), id, 7), sealed);
        EXPECT_EQ(Bytes(platform::KeyStore::KeyFile()), keyBytes);

        // The next run opens it.
        platform::KeyStore::Reset();
        const auto kept = SdkUserTable::ParseTable(FileText());
        ASSERT_TRUE(kept.has_value());
        int found = 0;
        for (const auto& entry : *kept) {
            if (entry.UserId != id) continue;
            ++found;
            EXPECT_EQ(entry.Token, "tok-" + id + "-secret");
        }
        EXPECT_EQ(found, 2);
    }
}

TEST_F(UserTableTest, AStoredPasswordInTheClearIsStillReadWithAWarning) {
    engine::PlayerPrefs::SetString("one_click_login_last_key_password", "old-clear-password");
    EXPECT_EQ(sdk::ProtectedPrefs::GetString("one_click_login_last_key_password"), "old-clear-password");
    EXPECT_TRUE(log->Contains("one_click_login_last_key_password is not protected"));
    sdk::ProtectedPrefs::SetString("one_click_login_last_key_password", "new-password");
    EXPECT_EQ(engine::PlayerPrefs::GetString("one_click_login_last_key_password").find("new-password"), std::string::npos);
    EXPECT_EQ(sdk::ProtectedPrefs::GetString("one_click_login_last_key_password"), "new-password");
}

TEST_F(UserTableTest, ProcessesStartingTogetherOnANewFolderKeepOneKeyAndEveryValueOpens) {
    // Eight processes start at once on a folder without a key; each seals its own value.
    const auto shared = folder / "shared";
    std::filesystem::create_directories(shared);
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    constexpr int kProcesses = 8;
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            (void)::read(gate[0], &c, 1);  // returns when the parent closes its end: all start together
            engine::Application::SetPersistentDataPath(shared);
            platform::KeyStore::Reset();
            auto sealed = platform::KeyStore::Protect("value-" + std::to_string(i));
            if (!sealed) ::_exit(2);
            std::ofstream(shared / ("sealed-" + std::to_string(i)), std::ios::binary) << *sealed;
            ::_exit(0);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A later run opens every value with the one key that was kept.
    engine::Application::SetPersistentDataPath(shared);
    platform::KeyStore::Reset();
    for (int i = 0; i < kProcesses; ++i) {
        std::ifstream in(shared / ("sealed-" + std::to_string(i)), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(platform::KeyStore::Unprotect(bytes.str()), "value-" + std::to_string(i)) << i;
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        leftovers += entry.path().filename().string().starts_with(platform::KeyStore::kKeyFileName + std::string(".")) ? 1 : 0;
    }
    EXPECT_EQ(leftovers, 0u);  // no temporary key file stays behind
}

TEST_F(UserTableTest, WithoutAKeyThatCanBeKeptNothingIsSealed) {
    engine::Application::SetPersistentDataPath(std::filesystem::path());
    platform::KeyStore::Reset();
    EXPECT_FALSE(platform::KeyStore::Protect("secret").has_value());
    // A folder that cannot hold the key file.
    const auto blocked = folder / "blocked";
    std::ofstream(blocked) << "a file, not a folder";
    engine::Application::SetPersistentDataPath(blocked / "data");
    platform::KeyStore::Reset();
    EXPECT_FALSE(platform::KeyStore::Protect("secret").has_value());
    EXPECT_EQ(sdk::ProtectedPrefs::Protect("secret"), "");
    engine::Application::SetPersistentDataPath(folder);
    platform::KeyStore::Reset();
}

TEST_F(UserTableTest, AValueSealedWithALostKeyIsForgottenNotSentAsItsCiphertext) {
    const char* key = "mailbox_login_last_key_password";
    sdk::ProtectedPrefs::SetString(key, "pw-1");
    const std::string stored = engine::PlayerPrefs::GetString(key);
    EXPECT_TRUE(stored.starts_with(sdk::ProtectedPrefs::kSealedMarker));
    EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "pw-1");
    // A value sealed by an earlier client, without the marker, still opens.
    engine::PlayerPrefs::SetString(key, stored.substr(std::string(sdk::ProtectedPrefs::kSealedMarker).size()));
    EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "pw-1");

    // The key is lost: the marked value reads as absent, once, with one error line, and is dropped.
    auto user = User(7, "dev-1", 100);
    SdkUserTable::Ins().UpdateInfo(&user);
    engine::PlayerPrefs::SetString(key, stored);
    platform::KeyStore::Reset();
    std::filesystem::remove(platform::KeyStore::KeyFile());
    EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "");
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.message.find("it is forgotten") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(log->Contains("is not protected"));
    // The user table's token likewise reads as none.
    const auto entries = SdkUserTable::Ins().GetInfo();
    ASSERT_TRUE(entries && entries->size() == 1u);
    EXPECT_EQ((*entries)[0].Token, "");
}

// Every reader of a file kept in the data folder, met by a FIFO (with no writer, which would hold
// a blocking open for good), a folder, a socket or a device at the file's name: each comes back
// at once, as for a missing file, with one line naming what it found.
TEST_F(UserTableTest, SpecialFilesReadAsMissingWithOneLine) {
    namespace fs = std::filesystem;
    SdkUserTable::Ins();
    struct Reader {
        const char* name;
        fs::path file;
        // Reads the file; true when the outcome is that of a missing file.
        std::function<bool(const char* kind)> read;
    };
    const Reader readers[] = {
        {"settings", folder / "prefs.json",
         [this](const char*) {
             engine::FileSettingsStore store(folder / "prefs.json");
             return store.Read().empty() && !store.readFailed();
         }},
        {"key store", platform::KeyStore::KeyFile(),
         [](const char* kind) {
             platform::KeyStore::Reset();
             const auto sealed = platform::KeyStore::Protect("v");
             // A key file takes the place of what can be removed; a folder cannot, and nothing is sealed.
             if (std::string(kind) == "folder") return !sealed.has_value();
             return sealed.has_value() && fs::is_regular_file(fs::symlink_status(platform::KeyStore::KeyFile()));
         }},
        {"event list", sdk::GlobalUtil::sLogInfoPath(),
         [](const char*) { return !sdk::EventListFile::Read(sdk::GlobalUtil::sLogInfoPath()).has_value(); }},
        {"user table", SdkUserTable::SdkUserTablePath(),
         [](const char*) {
             const auto entries = SdkUserTable::Ins().GetInfo();
             return !entries || entries->empty();
         }},
        {"device file", folder / "CORVANE-CV-NEWUDIDs",
         [this](const char*) { return sdk::GameFileUtilAndroid::ReadFile((folder / "CORVANE-CV-NEWUDIDs").string()).empty(); }},
    };
    for (const auto& reader : readers) {
        for (const auto& special : enginetest::SpecialFiles()) {
            SCOPED_TRACE(std::string(reader.name) + " / " + special.name);
            fs::remove_all(reader.file);
            if (!special.lay(reader.file)) continue;
            log->Clear();
            bool asMissing = false;
            EXPECT_TRUE(enginetest::ReturnsPromptly(reader.file, [&] { asMissing = reader.read(special.name); }));
            EXPECT_TRUE(asMissing);
            EXPECT_EQ(log->Entries().size(), 1u) << LogText();
            // A link is followed to the device, but the key store takes no link at all.
            const bool link = std::string(special.name) == "link to /dev/zero";
            const std::string kind = link ? (reader.file == platform::KeyStore::KeyFile() ? "a link" : "a device")
                                          : "a " + std::string(special.name);
            EXPECT_TRUE(log->Contains(kind)) << LogText();
            fs::remove_all(reader.file);
        }
    }
}

// Values of the sealed form that do not open are a lost key's: forgotten, marked or not. Values
// an earlier client kept in the clear still move to the sealed form, whatever became of the key.
TEST_F(UserTableTest, AnUnmarkedSealedValueOfALostKeyIsForgottenWhileClearValuesMigrate) {
    const char* key = "mailbox_login_last_key_password";
    const std::string marker = sdk::ProtectedPrefs::kSealedMarker;
    const struct {
        const char* name;
        std::string stored;  // before the key is lost
        const char* reads;   // after it is lost
    } cases[] = {
        {"sealed without the marker", sdk::ProtectedPrefs::Protect("pw-1").substr(marker.size()), ""},
        {"sealed with the marker", sdk::ProtectedPrefs::Protect("pw-1"), ""},
        {"saved password text in the clear", R"({"password":"pw-1"})", R"({"password":"pw-1"})"},
        {"in the clear", "pw-1", "pw-1"},
        {"short base64 in the clear", "cHctMQ==", "cHctMQ=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlayerPrefs::SetString(key, c.stored);
        platform::KeyStore::Reset();
        std::filesystem::remove(platform::KeyStore::KeyFile());
        log->Clear();
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), c.reads);
        if (std::string(c.reads).empty()) {
            EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
            EXPECT_TRUE(log->Contains("it is forgotten")) << LogText();
            EXPECT_FALSE(log->Contains("is not protected")) << LogText();
        } else {
            EXPECT_TRUE(sdk::ProtectedPrefs::IsMarked(engine::PlayerPrefs::GetString(key)));
            EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), c.reads);
        }
        // Forgotten for good, or read back from its sealed form: the same at the next read.
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), c.reads);
        platform::KeyStore::Reset();
    }
}

// The user table's tokens likewise: one that an earlier client sealed without the marker reads as
// none once its key is lost, while the tokens earlier builds kept as base64 of their text still read.
TEST_F(UserTableTest, AnUnmarkedSealedTokenOfALostKeyReadsAsNoneWhilePlainTokensRead) {
    auto& table = SdkUserTable::Ins();
    const std::string marker = sdk::ProtectedPrefs::kSealedMarker;
    const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJkZXYtMSJ9.c2lnbmF0dXJlLW9mLXRoZS10b2tlbg";
    const struct {
        const char* name;
        std::string token;
        std::string reads;
    } cases[] = {
        {"sealed without the marker", sdk::ProtectedPrefs::Protect("tok-1").substr(marker.size()), ""},
        {"sealed with the marker", sdk::ProtectedPrefs::Protect("tok-1"), ""},
        {"short text as base64", sdk::CommonUtil::EncodeBase64("plain"), "plain"},
        {"long text as base64", sdk::CommonUtil::EncodeBase64(jwt), jwt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeyStore::Reset();
        std::filesystem::remove(platform::KeyStore::KeyFile());
        WriteFile(R"(<root><info login_type="7" login_timestamp="5" user_id="ZGV2LTE=" token=")" + c.token + R"("/></root>)");
        log->Clear();
        const auto entries = table.GetInfo();
        ASSERT_TRUE(entries && entries->size() == 1u);
        EXPECT_EQ((*entries)[0].Token, c.reads);
        EXPECT_EQ(log->Contains("it is read as none"), c.reads.empty()) << LogText();
    }
}

// The three files of the data folder that are rewritten whole, each met by what an attacker or an
// earlier client may have left at the fixed temporary name they once used: the write never goes
// through it, the file stays a private file of its own, and nothing outside the folder changes.
TEST_F(UserTableTest, RewrittenFilesNeverWriteThroughWhatLiesAtTheirOldTemporaryName) {
    namespace fs = std::filesystem;
    struct Writer {
        const char* name;
        std::function<std::string()> path;
        std::function<bool()> write;
    };
    const std::vector<Writer> writers = {
        {"settings", [this] { return (folder / "prefs.json").string(); },
         [this] {
             engine::FileSettingsStore store(folder / "prefs.json");
             return store.Write({{"Sound", 0.5f}});
         }},
        {"user table", [] { return SdkUserTable::SdkUserTablePath(); },
         [] {
             auto user = User(7, "dev-1", 100);
             SdkUserTable::Ins().UpdateInfo(&user);
             return SdkUserTable::Ins().GetInfo().value_or(std::vector<SDKAuthChannelUserInfo>()).size() == 1u;
         }},
        {"event list", [] { return sdk::GlobalUtil::sLogInfoPath(); },
         [] { return sdk::EventListFile::Write(sdk::GlobalUtil::sLogInfoPath(), {{{"timestamp", "1"}}}); }},
    };
    struct Trap {
        const char* name;
        void (*lay)(const fs::path& tmp, const fs::path& outside);
    };
    const Trap traps[] = {
        {"symlink", [](const fs::path& tmp, const fs::path& outside) { fs::create_symlink(outside, tmp); }},
        {"hard link", [](const fs::path& tmp, const fs::path& outside) { fs::create_hard_link(outside, tmp); }},
        {"leftover 0644", [](const fs::path& tmp, const fs::path&) {
             std::ofstream(tmp, std::ios::binary) << "left by an earlier client";
             fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
         }},
    };
    const fs::path outsideFolder = folder.parent_path() / (folder.filename().string() + "_outside");
    fs::create_directories(outsideFolder);
    for (const auto& writer : writers) {
        for (const auto& trap : traps) {
            SCOPED_TRACE(std::string(writer.name) + " / " + trap.name);
            const fs::path target = writer.path();
            ASSERT_FALSE(target.empty());
            const fs::path tmp = target.string() + ".tmp";
            const fs::path outside = outsideFolder / "victim";
            std::ofstream(outside, std::ios::binary | std::ios::trunc) << "outside";
            fs::remove(tmp);
            trap.lay(tmp, outside);
            ASSERT_TRUE(writer.write());
            std::ifstream in(outside, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
            EXPECT_EQ(st.st_mode & 0777, 0600);
            EXPECT_EQ(fs::hard_link_count(outside), trap.name == std::string("hard link") ? 2u : 1u);
            fs::remove(tmp);
        }
    }
    // Nothing of the writes is left beside the files.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        for (const auto& writer : writers) {
            EXPECT_FALSE(engine::AtomicFile::IsTemporaryOf(name, fs::path(writer.path()).filename().string())) << name;
        }
    }
    fs::remove_all(outsideFolder);
}

// A value from an earlier client, without the marker, is sealed with it at its first good read;
// once its key is lost it reads as none with the marked values' line, not as its ciphertext.
TEST_F(UserTableTest, AnUnmarkedValueIsMarkedAtItsFirstReadAndReadsAsNoneOnceItsKeyIsLost) {
    const char* key = "mailbox_login_last_key_password";
    struct Case {
        const char* name;
        std::string (*stored)();
    };
    const Case cases[] = {
        {"sealed without the marker",
         [] { return sdk::ProtectedPrefs::Protect("pw-1").substr(std::string(sdk::ProtectedPrefs::kSealedMarker).size()); }},
        {"in the clear", [] { return std::string("pw-1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeyStore::Reset();
        std::filesystem::remove(platform::KeyStore::KeyFile());
        engine::PlayerPrefs::SetString(key, c.stored());
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "pw-1");
        const std::string after = engine::PlayerPrefs::GetString(key);
        EXPECT_TRUE(sdk::ProtectedPrefs::IsMarked(after)) << after;
        EXPECT_EQ(after.find("pw-1"), std::string::npos);
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "pw-1");

        log->Clear();
        platform::KeyStore::Reset();
        std::filesystem::remove(platform::KeyStore::KeyFile());
        EXPECT_EQ(sdk::ProtectedPrefs::GetString(key), "");
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
        EXPECT_TRUE(log->Contains("it is forgotten"));
        EXPECT_FALSE(log->Contains("is not protected"));
    }
}

}  // namespace
