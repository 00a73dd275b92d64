/*
 * Drives SDKFileServer's profile upload against scripted HTTP replies and checks the form sent,
 * the callbacks made and the avatar cache files left on disk. The fixture sets up the service
 * address, the character token and a cache folder of its own, and gathers results in two places:
 * outcomes for the callback passed to an upload, statuses for the one profile callback registered
 * with the server. Replies arrive only as the tests run frames, and work queued by the Java
 * listener waits for a pump of the main thread, so the order of those calls is part of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "sdk/core/Names.h"
#include "sdk/core/SDKCharacterInfo.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/ORNAndroidProfileListener.h"
#include "sdk/services/SDKFileServer.h"
#include "tests/sdk/services/ScriptedJavaClass.h"
#include "tests/sdk/unit/SdkFixture.h"

namespace {

using sdk::SDKFileProfileStatus;
using sdk::SDKFileServer;
using sdktest::LocateReply;
using sdktest::ServiceEntry;

// Follows from the service entry in SetUp: https, files.test and /fs. Port 443 is the default for
// https and does not appear. Requests carry a client_id query after this address, yet the scripted
// reply is registered without it.
constexpr const char* kUpload = "https://files.test/fs/upload/permanent";

// The defaulted comparison covers all three fields, so one EXPECT_EQ checks status, message and
// data together.
struct Status {
    SDKFileProfileStatus status;
    std::string message;
    std::string data;
    bool operator==(const Status&) const = default;
};

class FileServerTest : public sdktest::SdkTest {
protected:
    // The base set-up comes first, then what an upload needs: app info, the file server's address
    // and a token. Tests that want one of these absent clear it themselves.
    void SetUp() override {
        SdkTest::SetUp();
        AppInfo();
        ASSERT_TRUE(sdk::Names::SharedInstance().ParseReply(
            LocateReply(ServiceEntry("fileserver", "https", "files.test", "443", "/fs"))));
        sdk::GlobalUtil::SetCharacterJwtToken("eyJ.char.token");
        cache = std::filesystem::temp_directory_path() / ("file_server_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would make the file checks
        // unreliable, so it is cleared first.
        std::filesystem::remove_all(cache);
        SDKFileServer::SetTemporaryCachePath(cache);
        // The callback keeps a plain pointer to this fixture, so it may run only while the fixture
        // lives.
        SDKFileServer::SetProfileUploadCallBack([this](SDKFileProfileStatus s, const std::string& m, const std::string& d) {
            statuses.push_back(Status{s, m, d});
        });
    }
    // The cache folder goes last, after the base class has shut down its side.
    void TearDown() override {
        SdkTest::TearDown();
        std::filesystem::remove_all(cache);
    }
    sdk::SDKFileServer::V3UploadCallBack RecordUpload() {
        return [this](bool ok, const std::string& message, const std::optional<std::string>& data) {
            outcomes.push_back(sdktest::Outcome{ok, message, data});
        };
    }
    // Returns the first field of that name. The marker for a missing one keeps it distinct from a
    // field sent with an empty value.
    std::string Field(const sdk::HttpRequest& r, const std::string& name) {
        for (const auto& [n, v] : r.fields) {
            if (n == name) return v;
        }
        return "<absent>";
    }
    // Makes this the current character, whose cache file a finished upload deletes.
    void SetCharacter(const std::string& id) {
        auto character = std::make_shared<sdk::SDKCharacterInfo>();
        character->CharacterId = id;
        sdk::V3SDKManager::Instance().SetCharacterInfo(character);
    }

    std::filesystem::path cache;
    std::vector<Status> statuses;
};

TEST_F(FileServerTest, TheFormCarriesOnlyThePartsThatApply) {
    http->On(kUpload, 200, R"({"code":200})");
    // An empty MIME type falls back to image/jpeg, and a suffix of blanks counts as none, so
    // dir_suffix is left out of the form altogether. With no check asked for there is no checker
    // field either.
    SDKFileServer::UploadProfile("JPEGDATA", RecordUpload(), nullptr, "", sdk::FileCheckType::NoCheck, {}, "  ");
    SDKFileServer::UploadProfile("PNGDATA", RecordUpload(), nullptr, "image/png", sdk::FileCheckType::StrongCheck,
                                 {sdk::FileCheckProvider::Aliyun}, "guild");
    ASSERT_EQ(http->sent.size(), 2u);
    const auto& plain = http->sent[0];
    // The client id is 1001:1.2, with its colon escaped as %3A in the query.
    EXPECT_EQ(plain.url, std::string(kUpload) + "?client_id=1001%3A1.2");
    EXPECT_EQ(plain.Header("Authorization"), "Bearer eyJ.char.token");
    EXPECT_EQ(Field(plain, "check_type"), "NoCheck");
    EXPECT_EQ(Field(plain, "file_type"), "1");
    EXPECT_EQ(Field(plain, "dir_suffix"), "<absent>");
    EXPECT_EQ(Field(plain, "checker"), "<absent>");
    ASSERT_EQ(plain.files.size(), 1u);
    EXPECT_EQ(plain.files[0].fileName, "image.jpeg");
    EXPECT_EQ(plain.files[0].contentType, "image/jpeg");
    EXPECT_EQ(plain.files[0].data, "JPEGDATA");
    EXPECT_TRUE(plain.UsesMultipart());
    const auto& custom = http->sent[1];
    EXPECT_EQ(Field(custom, "file_type"), "3");
    EXPECT_EQ(Field(custom, "dir_suffix"), "guild");
    EXPECT_EQ(Field(custom, "checker"), "aliyun");
    EXPECT_EQ(custom.files[0].fileName, "image.png");
    // Both requests are already in http->sent; their callbacks come only once a frame has run.
    Frames(1);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "upload success");
}

TEST_F(FileServerTest, WithoutACharacterTokenNothingIsSentAndAFailureKeepsTheCacheFile) {
    sdk::GlobalUtil::SetCharacterJwtToken("");
    SDKFileServer::UploadProfile("x", RecordUpload(), nullptr, "", sdk::FileCheckType::NoCheck, {}, "");
    // The refusal is reported inside the call itself, so no frame is needed before looking.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].message, "character JWTToken error!");
    EXPECT_TRUE(http->sent.empty());

    sdk::GlobalUtil::SetCharacterJwtToken("eyJ.char.token");
    SetCharacter("c77");
    const auto path = SDKFileServer::FetchAvatarCacheFilePath("c77", std::string("avatar"));
    ASSERT_TRUE(path && std::filesystem::exists(*path));
    // The scripted reply is changed after it is registered. Its status is still 200, so the
    // failure reported below comes from the connection state and not from the code.
    http->On(kUpload, 200, "{}").state = sdk::HttpState::ConnectionTimedOut;
    SDKFileServer::UploadProfile("x", RecordUpload(), nullptr, "", sdk::FileCheckType::NoCheck, {}, "");
    Frames(1);
    EXPECT_EQ(outcomes.back().message, "Connection Timed Out!");
    // The server gave no answer, so the picture stays in the cache. The next test shows the
    // opposite for a server that answers.
    EXPECT_TRUE(std::filesystem::exists(*path));
}

TEST_F(FileServerTest, AFinishedUploadRemovesTheCharactersCacheFile) {
    SetCharacter("c77");
    const auto path = SDKFileServer::FetchAvatarCacheFilePath("c77", std::string("avatar"));
    // An answer that refuses the picture still counts as finished: the callback gets false with
    // the reason phrase, and the cache file goes all the same.
    http->On(kUpload, 413, R"({"code":413})").reason = "Payload Too Large";
    SDKFileServer::UploadProfile("x", RecordUpload(), nullptr, "", sdk::FileCheckType::NoCheck, {}, "");
    Frames(1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].success);
    EXPECT_EQ(outcomes[0].message, "Payload Too Large");
    EXPECT_FALSE(std::filesystem::exists(*path));
}

// The id becomes the last part of a file path. Letters, digits, underscore and hyphen pass;
// slashes, dots, blanks and bytes outside ASCII do not, so an id cannot lead out of the cache
// folder.
TEST_F(FileServerTest, CachePathsAreMadeOnlyFromPlainTokenIds) {
    sdk::LogUtil::SetInternalLogEnable(true);
    const auto good = SDKFileServer::FetchAvatarCacheFilePath("Char_01-x");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(*good, (cache / "OrnAvatarCache" / SDKFileServer::AvatarCacheFolderName() / "Char_01-x").string());
    for (const char* id : {"../../etc/passwd", "a/b", "..", "a b", "c\xc3\xa9"}) {
        // Cleared for each id, so a message logged for an earlier one cannot satisfy the check.
        log->Clear();
        EXPECT_FALSE(SDKFileServer::FetchAvatarCacheFilePath(id, std::string("x")).has_value()) << id;
        EXPECT_TRUE(log->Contains("not a plain token")) << id;
    }
    EXPECT_FALSE(SDKFileServer::FetchAvatarCacheFilePath("   ").has_value());
    EXPECT_FALSE(SDKFileServer::RemoveCacheAvatar("missing"));
    EXPECT_TRUE(log->Contains("Fail remove cache avatar while cacheFilePath invalid.missing"));
    // Passing content creates the file, which is why this removal succeeds where the one for
    // "missing" did not.
    SDKFileServer::FetchAvatarCacheFilePath("c1", std::string("content"));
    EXPECT_TRUE(SDKFileServer::RemoveCacheAvatar("c1"));
}

TEST_F(FileServerTest, TheUploadReplyDecidesTheStatusReportedToTheHost) {
    // An object as result is passed on as it is, while a plain string is wrapped under "upload" as
    // JSON text, so its quotes appear escaped. A code other than 200 gives the reply's message as
    // "err"; a reply without a code gives a text that quotes the whole reply.
    const struct {
        bool success;
        std::string data;
        Status expected;
    } cases[] = {
        {true, R"({"code":200,"result":{"url":"u"}})",
         {SDKFileProfileStatus::UPLOAD_SUCCESS, R"({"success":"upload success"})", R"({"url":"u"})"}},
        {true, R"({"code":200,"result":"plain"})",
         {SDKFileProfileStatus::UPLOAD_SUCCESS, R"({"success":"upload success"})", R"({"upload":"\"plain\""})"}},
        {true, R"({"code":413,"message":"too large"})", {SDKFileProfileStatus::UPLOAD_ERROR, R"({"err":"too large"})", ""}},
        {true, R"({"status":1})",
         {SDKFileProfileStatus::UPLOAD_ERROR, R"({"err":"NONE response code.data {\"status\":1}"})", ""}},
        {false, R"({"reason":"refused"})", {SDKFileProfileStatus::UPLOAD_ERROR, R"({"reason":"refused"})", ""}},
    };
    for (const auto& c : cases) {
        statuses.clear();
        // For a failed upload the same text goes in as message and data, and reaches the host
        // unchanged, without an "err" wrapper.
        SDKFileServer::ReportUploadResult(c.success, c.success ? "upload success" : c.data, c.data);
        ASSERT_EQ(statuses.size(), 1u) << c.data;
        EXPECT_EQ(statuses[0], c.expected) << c.data;
    }
    statuses.clear();
    SDKFileServer::ReportUploadResult(true, "upload success", std::string("{broken"));
    ASSERT_EQ(statuses.size(), 1u);
    // Only the start is compared, as the rest of the text describes the particular parse failure.
    EXPECT_TRUE(statuses[0].message.starts_with(R"({"err":"parse error )"));
    // A reply nested 10,000 deep is refused as it is parsed, wherever the nesting sits.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The second reply says 200, yet must still end as an error: parsing fails before the code can
    // count. Nesting is tried under both keys because the two are read on different paths.
    for (const std::string& reply : {R"({"code":413,"message":)" + deep + "}", R"({"code":200,"result":)" + deep + "}"}) {
        statuses.clear();
        SDKFileServer::ReportUploadResult(true, "upload success", reply);
        ASSERT_EQ(statuses.size(), 1u);
        EXPECT_EQ(statuses[0].status, SDKFileProfileStatus::UPLOAD_ERROR);
        EXPECT_TRUE(statuses[0].message.starts_with(R"({"err":"parse error )")) << statuses[0].message;
    }
    // A message that is no plain value reads as none.
    statuses.clear();
    // The message here is an object, so "err" is empty, but the status is still an error because
    // the code is 413.
    SDKFileServer::ReportUploadResult(true, "upload success", std::string(R"({"code":413,"message":{"text":"x"}})"));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0], (Status{SDKFileProfileStatus::UPLOAD_ERROR, R"({"err":""})", ""}));
}

// Follows a picked image from the Java callback to the upload. Kind 2 reports a cancel and sends
// nothing; kind 1 reports a local success and then uploads the bytes.
TEST_F(FileServerTest, TheProfileListenerReportsFromTheMainThreadAndUploadsThePickedBytes) {
    auto config = std::make_shared<sdk::UserProfileConfig>();
    config->checkType = sdk::FileCheckType::WeakCheck;
    SDKFileServer::SetUserProfileConfig(config);
    auto fileConfig = std::make_shared<sdk::ProfileFileConfig>();
    fileConfig->mime = "image/png";
    SDKFileServer::SetConfig(fileConfig);
    http->On(kUpload, 200, R"({"code":200,"result":{"url":"u"}})");

    auto listener = std::make_shared<sdk::ORNAndroidProfileListener>();
    auto java = std::make_shared<sdktest::ScriptedJava>();
    auto bytes = std::make_shared<sdktest::ScriptedJava>();
    // The listener takes the picture from the Buffer field of the object it is handed, so this
    // scripted object stands for the picked image.
    bytes->Field("Buffer", std::vector<std::uint8_t>{'P', 'N', 'G'});
    java->CallBackLater(listener, "LocalImageCallBack", {std::int32_t{2}, std::string(R"({"why":"user"})"), android::JavaValue()});
    // Waits until the callback has returned, so the check that statuses is still empty cannot pass
    // merely because the callback had not run yet.
    java->Join();
    java->CallBackLater(listener, "LocalImageCallBack", {std::int32_t{1}, std::string("picked"), sdktest::ScriptedJava::Object(bytes)});
    java->Join();
    EXPECT_TRUE(statuses.empty());  // nothing before the main thread runs the queue
    // The pump runs what the listener queued, the frame brings the reply, and the second pump lets
    // anything queued by the reply run before the checks.
    sdk::V3SDKManager::PumpOnce();
    Frames(1);
    sdk::V3SDKManager::PumpOnce();
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(http->sent[0].files.at(0).data, "PNG");
    EXPECT_EQ(http->sent[0].files.at(0).fileName, "image.png");
    // The cancel text is already a JSON object and passes through as it came; the plain "picked"
    // is wrapped under "success". The upload's status comes last, since it needs the server's
    // reply.
    const std::vector<Status> expected = {
        {SDKFileProfileStatus::CANCEL, R"({"why":"user"})", ""},
        {SDKFileProfileStatus::LOCAL_SUCCESS, R"({"success":"picked"})", R"({"local_uri":""})"},
        {SDKFileProfileStatus::UPLOAD_SUCCESS, R"({"success":"upload success"})", R"({"url":"u"})"},
    };
    EXPECT_EQ(statuses, expected);

    sdk::LogUtil::SetInternalLogEnable(true);
    // Same kind as the successful pick but with a null object: the listener logs the reason and
    // stops before any upload.
    java->CallBackLater(listener, "LocalImageCallBack", {std::int32_t{1}, std::string("picked"), android::JavaValue()});
    java->Join();
    sdk::V3SDKManager::PumpOnce();
    EXPECT_TRUE(log->Contains("SDKFS...LocalImageCallBack buffer is null, return"));
    // The image is valid again in the call that follows, so the missing profile config is the only
    // thing left to stop it.
    SDKFileServer::SetUserProfileConfig(nullptr);
    java->CallBackLater(listener, "LocalImageCallBack", {std::int32_t{1}, std::string("picked"), sdktest::ScriptedJava::Object(bytes)});
    java->Join();
    sdk::V3SDKManager::PumpOnce();
    EXPECT_TRUE(log->Contains("SDKFS...LocalImageCallBack file config null, return"));
    // Still the single request from the first pick, so neither of the two refused calls sent
    // anything.
    EXPECT_EQ(http->sent.size(), 1u);
}

}  // namespace
