/*
 * Runs the downloader against a fake account service in a separate process and checks the files,
 * counters and error flag it leaves. Tests announce bundles over the service's control channel,
 * queue items and step the engine's frame loop until the queue completes or fails; file contents
 * come from a formula, so a range can be checked from its offset alone. Persistent folder, CA file
 * and registry are process-wide, which is why the registry is reset around the tests. Two tests go
 * without the fixture: one swaps in a counting HTTP client to watch what pausing the app does, the
 * other leaves the data folder unset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/download/HttpDownloader.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/Http2.h"
#include "sdk/core/SdkSettings.h"
#include "tests/engine/TempDir.h"
#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"
#include "tests/support/StateWait.h"

namespace {

using app::DownloadItem;
using app::HttpDownloader;

// The values repeat after 251 bytes, a prime, so data shifted by a power of two such as a range
// size does not match by chance. Byte(0) is 7, Byte(1) is 138 and Byte(2) is 269 % 251 = 18.
char Byte(std::int64_t i) { return static_cast<char>((i * 131 + 7) % 251); }

// Gives the expected content of a slice without building what lies before it, which keeps checks
// deep inside a large file cheap.
std::string Bytes(std::int64_t from, std::int64_t count) {
    std::string out(static_cast<std::size_t>(count), '\0');
    for (std::int64_t i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = Byte(from + i);
    return out;
}

// A file that cannot be opened reads as an empty string, so a comparison with non-empty expected
// bytes fails instead of throwing.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpDownloaderTest : public ::testing::Test {
protected:
    // The order matters: the data path and CA file are set after the reset and before the
    // component exists, and the step then lets its Start run, since Item and Partial build their
    // paths from saveFilePath.
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        ASSERT_TRUE(service.Started());
        engine::Application::SetPersistentDataPath(dir.path());
        sdk::SdkSettings::Instance().caFile = service.CaFile();
        auto go = engine::GameObject::Create("downloader");
        downloader = go->AddComponent<HttpDownloader>();
        Step();  // Start: the folder
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }

    // Waiting for the reply keeps a download from racing the command. A failed ASSERT in a helper
    // like this leaves only the helper; the test is marked failed but goes on.
    void Bundle(const std::string& name, std::int64_t size) {
        service.Control().Command("bundle " + name + " " + std::to_string(size));
        ASSERT_TRUE(service.Control().WaitFor("OK bundle " + name));
    }
    void BundleFault(const std::string& name, const std::string& rule) {
        service.Control().Command("bundle_fault " + name + " " + rule);
        ASSERT_TRUE(service.Control().WaitFor("OK bundle_fault " + name));
    }
    // A size of 0 stands for an unknown size, which makes the downloader ask the server first.
    DownloadItem Item(const std::string& name, std::int32_t size) const {
        return {service.Url("/bundles/Android/" + name), (downloader->saveFilePath / name).string(), name, size};
    }
    std::filesystem::path Final(const std::string& name) const { return downloader->saveFilePath / name; }
    std::filesystem::path Partial(const std::string& name) const {
        return DownloadItem::PartialPath(downloader->saveFilePath, name);
    }
    // Downloads advance with the frames, so nothing progresses in a test that does not step.
    static void Step() { engine::FrameLoop::Instance().StepFrames(1); }
    // Until the queue completes or fails (the limit only ends a wait that hangs).
    bool Settle() {
        // A steady clock keeps the limit right even if the system time is changed during the wait.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kStateWait;
        while (!downloader->AllDownloadsComplete() && !downloader->DownLoadError()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // EnqueueDownload has to clear an earlier error before Settle looks, or a second run after a
    // failure would end at once with the old flag.
    void Run(std::vector<DownloadItem> items) {
        for (auto& i : items) downloader->downloadQueue.push_back(std::move(i));
        downloader->EnqueueDownload();
        ASSERT_TRUE(Settle());
    }

    // Members are destroyed in reverse order: the downloader reference goes first, then the
    // service, and the folder last, after its users.
    enginetest::TempDir dir;
    fakeaccount::FakeAccountServiceProcess service;
    std::shared_ptr<HttpDownloader> downloader;
};

// A client that holds what is sent until it is polled or started.
class HeldClient : public sdk::HttpClient {
public:
    // The completion is dropped without being called, so the owner never sees an answer and sends
    // no follow-up request; sent therefore stays at 1 in each case.
    void Send(sdk::HttpRequest, Completion) override { ++sent; }
    void Poll(int) override {}
    // The count never falls, so a request looks in flight for as long as the client lives.
    std::size_t Pending() const override { return static_cast<std::size_t>(sent); }
    void StartSent() override { ++started; }
    int sent = 0;
    int started = 0;
};

// Each HTTP client the client keeps has what was sent since its last poll started when the app
// goes to the background, where no frame polls.
TEST(HttpClientsInTheBackground, EachClientStartsWhatWasSentWhenTheAppIsPaused) {
    struct Case {
        const char* name;
        // Installs the client and sends one request through its owner.
        std::function<void(const std::shared_ptr<HeldClient>&)> send;
    };
    // Declared outside the table because the second case stores its component here; it has to be
    // held beyond send until the app has been paused.
    std::shared_ptr<HttpDownloader> downloader;
    enginetest::TempDir dir;
    const Case cases[] = {
        {"request layer",
         [](const std::shared_ptr<HeldClient>& client) {
             sdk::Http2::SetClient(client);
             sdk::HttpRequest request;
             request.url = "https://gw.test/entrance";
             sdk::Http2::SendDirect(std::move(request), [](sdk::HttpResponse) {});
         }},
        {"downloader",
         [&downloader](const std::shared_ptr<HeldClient>& client) {
             downloader = engine::GameObject::Create("downloader")->AddComponent<HttpDownloader>();
             engine::FrameLoop::Instance().StepFrames(1);
             downloader->SetClient(client);
             // Aggregate order is URL, target path, name and size. The path needs saveFilePath,
             // hence the frame stepped before it.
             downloader->downloadQueue.push_back(
                 {"https://cdn.test/bundles/Android/a", (downloader->saveFilePath / "a").string(), "a", 0});
             downloader->EnqueueDownload();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh registry and a client of its own, so the counts of 1 belong to
        // that case alone.
        platform::StateRegistry::ResetAll();
        engine::Application::SetPersistentDataPath(dir.path());
        auto client = std::make_shared<HeldClient>();
        c.send(client);
        ASSERT_EQ(client->sent, 1);
        // Sending alone must not start the request, otherwise the count after the pause would
        // prove nothing.
        EXPECT_EQ(client->started, 0);
        engine::Application::SetPaused(true);
        EXPECT_EQ(client->started, 1);
        engine::Application::SetPaused(false);
        // Coming back to the foreground starts nothing a second time.
        EXPECT_EQ(client->started, 1);
        downloader.reset();
    }
    platform::StateRegistry::ResetAll();
}

// No frame is stepped here: completion has to show directly after the call.
TEST_F(HttpDownloaderTest, AnEmptyQueueIsCompleteAtOnce) {
    downloader->EnqueueDownload();
    EXPECT_TRUE(downloader->AllDownloadsComplete());
    EXPECT_EQ(downloader->downCount, 0);
}

TEST_F(HttpDownloaderTest, ThreeFilesOfKnownSizeArriveWhole) {
    for (auto [name, size] : {std::pair{"a.bundle", 100}, {"b.bundle", 2048}, {"c.bundle", 1}}) Bundle(name, size);
    Run({Item("a.bundle", 100), Item("b.bundle", 2048), Item("c.bundle", 1)});
    EXPECT_FALSE(downloader->DownLoadError());
    // The counter ends one above the number of files, 4 for three, while an empty queue leaves it
    // at 0.
    EXPECT_EQ(downloader->downCount, 4);
    // 100 + 2048 + 1 = 2149, and the progress reaches the total exactly.
    EXPECT_EQ(downloader->curDownloadSize, 2149);
    EXPECT_EQ(downloader->maxDownloadSize, 2149);
    EXPECT_EQ(Read(Final("b.bundle")), Bytes(0, 2048));
    EXPECT_FALSE(std::filesystem::exists(Partial("b.bundle")));
}

TEST_F(HttpDownloaderTest, NoListNameReachesAnotherNamesPartialFile) {
    // "tmp" + name was once the partial file: a bundle of that name was taken for a partial one.
    Bundle("tmpa.bundle", 100);
    Bundle("a.bundle", 300);
    // The bundle with the prefix goes first, so its finished file already lies in the folder when
    // a.bundle looks for a partial one.
    Run({Item("tmpa.bundle", 100), Item("a.bundle", 300)});
    ASSERT_FALSE(downloader->DownLoadError());
    EXPECT_EQ(Read(Final("tmpa.bundle")), Bytes(0, 100));
    EXPECT_EQ(Read(Final("a.bundle")), Bytes(0, 300));
    EXPECT_EQ(service.Hits("/bundles/Android/a.bundle"), 1);
    // The folder may hold the two finished files and nothing else, so a partial file left under
    // some other name fails here too.
    for (const auto& entry : std::filesystem::directory_iterator(downloader->saveFilePath)) {
        EXPECT_TRUE(entry.path().filename() == "tmpa.bundle" || entry.path().filename() == "a.bundle") << entry.path();
    }
}

// 32 MiB is 33554432 bytes, so 40000000 bytes split into one full range and one of 6445568. The
// size is known, so both hits are ranges and no size query is among them.
TEST_F(HttpDownloaderTest, ALargeFileComesInTwoRangesOfAtMost32MiB) {
    Bundle("big.bundle", 40000000);
    Run({Item("big.bundle", 40000000)});
    ASSERT_FALSE(downloader->DownLoadError());
    EXPECT_EQ(service.Hits("/bundles/Android/big.bundle"), 2);
    const auto bytes = Read(Final("big.bundle"));
    ASSERT_EQ(bytes.size(), 40000000u);
    // Offsets 33554430 to 33554433 straddle the seam, two bytes from each range; a lost, repeated
    // or shifted byte there would show.
    EXPECT_EQ(bytes.substr(33554430, 4), Bytes(33554430, 4));
}

TEST_F(HttpDownloaderTest, APartialFileIsResumedAndAWholeOneMovedWithoutARequest) {
    Bundle("half.bundle", 200000);
    Bundle("whole.bundle", 300);
    { std::ofstream(Partial("half.bundle"), std::ios::binary) << Bytes(0, 100000); }
    { std::ofstream(Partial("whole.bundle"), std::ios::binary) << Bytes(0, 300); }
    // The streams above are temporaries, closed and flushed at the end of their statements, so
    // both partial files are complete on disk before the queue starts.
    Run({Item("half.bundle", 200000), Item("whole.bundle", 300)});
    ASSERT_FALSE(downloader->DownLoadError());
    EXPECT_EQ(service.Hits("/bundles/Android/half.bundle"), 1);
    // The partial file already has all 300 bytes, so there is no range left to ask for and it only
    // has to be moved.
    EXPECT_EQ(service.Hits("/bundles/Android/whole.bundle"), 0);
    EXPECT_EQ(Read(Final("half.bundle")), Bytes(0, 200000));
    EXPECT_EQ(Read(Final("whole.bundle")), Bytes(0, 300));
}

TEST_F(HttpDownloaderTest, AnUnknownSizeIsAskedFirstAndDoesNotCountInTheProgress) {
    Bundle("sized.bundle", 5000);
    Run({Item("sized.bundle", 0)});
    ASSERT_FALSE(downloader->DownLoadError());
    EXPECT_EQ(Read(Final("sized.bundle")), Bytes(0, 5000));
    // The item was queued with size 0, and its 5000 bytes are left out of the running total.
    EXPECT_EQ(downloader->curDownloadSize, 0);
    EXPECT_EQ(service.Hits("/bundles/Android/sized.bundle"), 2);  // HEAD, then the range
}

TEST_F(HttpDownloaderTest, EveryFailureStopsTheQueueWithTheErrorFlagAndKeepsWhatArrived) {
    struct Case {
        const char* what;
        // Kept as a function so that the fault is set up inside the loop, after the service was
        // cleared, and not while the table is built.
        std::function<void()> arrange;
        DownloadItem item;
        bool requested;  // the host saw a request
    };
    const std::string name = "f.bundle";
    const std::string path = "/bundles/Android/" + name;
    // Announced once for all cases; the last run still fetches it, so the bundle has to outlast
    // each Clear.
    Bundle(name, 1000);
    const Case cases[] = {
        {"refused", [&] { service.Fault(path, "status:503:1"); }, Item(name, 1000), true},
        {"refused size query", [&] { service.Fault(path, "status:404:1"); }, Item(name, 0), true},
        {"cut short", [&] { service.Fault(path, "close:1"); }, Item(name, 1000), true},
        {"a range one byte short", [&] { BundleFault(name, "truncate:1"); }, Item(name, 1000), true},
        {"the whole file for a range", [&] { BundleFault(name, "full:1"); }, Item(name, 1000), true},
        {"a name outside the folder", [] {},
         DownloadItem{service.Url(path), (downloader->saveFilePath / "../f.bundle").string(), "../f.bundle", 1000}, false},
        {"plain http", [] {},
         DownloadItem{"http://127.0.0.1:" + std::to_string(service.Port()) + path, Final(name).string(), name, 1000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Final(name));
        ASSERT_TRUE(service.Clear());
        c.arrange();
        const int before = service.Hits(path);
        // The second item must not be reached: a failure ends the whole queue, not just the file
        // concerned.
        Run({c.item, Item("never.bundle", 10)});
        EXPECT_TRUE(downloader->DownLoadError());
        EXPECT_FALSE(downloader->AllDownloadsComplete());
        EXPECT_FALSE(downloader->isDownloading);
        EXPECT_FALSE(std::filesystem::exists(Final(name)));
        EXPECT_FALSE(std::filesystem::exists(Final("never.bundle")));
        // Compares whether a request came, not how many. The last two cases have to be turned down
        // before anything is sent.
        EXPECT_EQ(service.Hits(path) > before, c.requested);
        // A stopped queue may still hold items, and the next case must not inherit them. The
        // partial file goes too, as the next case would resume from it.
        downloader->downloadQueue.clear();
        std::filesystem::remove(Partial(name));
    }
    // Started again, the queue fetches the file and clears the flag.
    Run({Item(name, 1000)});
    EXPECT_FALSE(downloader->DownLoadError());
    EXPECT_EQ(Read(Final(name)), Bytes(0, 1000));
}

TEST_F(HttpDownloaderTest, AStalledRangeTimesOutIntoTheErrorState) {
    Bundle("slow.bundle", 100);
    // The client is replaced before anything is queued, so the request goes out under these limits
    // and the stall ends as an error well before Settle gives up.
    downloader->SetClient(std::make_shared<sdk::CurlHttpClient>(sdk::CurlHttpClient::Config{service.CaFile(), 2000, 300}));
    ASSERT_TRUE(service.Fault("/bundles/Android/slow.bundle", "stall:1500:1"));
    Run({Item("slow.bundle", 100)});
    EXPECT_TRUE(downloader->DownLoadError());
}

// 20 bytes on disk for a 10-byte file cannot be its beginning. The partial file is deleted, so it
// cannot block a later try, and the server is not asked.
TEST_F(HttpDownloaderTest, APartialFileLongerThanTheFileIsDroppedWithAnError) {
    Bundle("short.bundle", 10);
    { std::ofstream(Partial("short.bundle"), std::ios::binary) << Bytes(0, 20); }
    Run({Item("short.bundle", 10)});
    EXPECT_TRUE(downloader->DownLoadError());
    EXPECT_FALSE(std::filesystem::exists(Partial("short.bundle")));
    EXPECT_EQ(service.Hits("/bundles/Android/short.bundle"), 0);
}

// A server that answers a small range with a far larger body is cut off at the range's length,
// with a "larger than" failure, instead of being read whole into memory.
TEST_F(HttpDownloaderTest, AnAnswerLongerThanTheRangeAskedForIsCutAtTheRangesLength) {
    // The bundle has 8 MiB but is queued as 1000 bytes, so the range asked for is 1000 bytes long
    // while the fault makes the server send the whole file.
    Bundle("big.bundle", 8 * 1024 * 1024);
    BundleFault("big.bundle", "full:1");
    // The capture has to exist before the run whose messages it collects.
    engine::LogCapture log;
    Run({Item("big.bundle", 1000)});
    EXPECT_TRUE(downloader->DownLoadError());
    EXPECT_TRUE(log.Contains("larger than 1000 bytes"));
    EXPECT_FALSE(std::filesystem::exists(Final("big.bundle")));
}

// With no folder set, both lookups give an empty path and not a bare relative one, which would
// land in the working directory.
TEST(DataFolderTest, NoFileIsResolvedAgainstAnUnsetDataFolder) {
    platform::StateRegistry::ResetAll();
    engine::Application::SetPersistentDataPath({});
    engine::LogCapture log;
    EXPECT_TRUE(engine::Application::DataFile("a.xml").empty());
    EXPECT_TRUE(engine::Application::DataFile("a.xml").empty());
    EXPECT_TRUE(HttpDownloader::DefaultSavePath().empty());
    std::size_t errors = 0;
    // Adds 1 for each error entry that names a.xml; other messages logged meanwhile do not count.
    for (const auto& e : log.Entries()) errors += e.type == engine::LogType::Error && e.message.find("a.xml") != std::string::npos;
    EXPECT_EQ(errors, 1u);  // said once, not at every call
    enginetest::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    EXPECT_EQ(engine::Application::DataFile("a.xml"), dir.path() / "a.xml");
    // Appending an empty name leaves a trailing separator, and path comparison takes it into
    // account, so "abs" without it would not be equal.
    EXPECT_EQ(HttpDownloader::DefaultSavePath(), dir.path() / "abs" / "");
    platform::StateRegistry::ResetAll();
}

}  // namespace
