/*
 * Tests the first download of resources: the parser of the bundle list, the progress text, and the
 * download screen working against a fake bundle host. The fixture points the download address at
 * that host, boots to the login screen, then opens the download screen and gives it a downloader.
 * Each screen test scripts the host first, steps frames until the screen has settled, and then
 * looks at the step reached, the files on disk or the downloader's error flag.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/download/HttpDownloader.h"
#include "app/ui/UIManager.h"
#include "features/login/BundleList.h"
#include "features/login/LoginSettings.h"
#include "features/login/UIDownload.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "sdk/core/SdkSettings.h"
#include "tests/engine/TempDir.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using features::login::BundleList;
using features::login::DownLoadStep;
using features::login::UIDownload;

// The name is the first field and the size the third; the second field and any after the third are
// ignored. One bad line refuses the whole list.
TEST(BundleListTest, ReadsNameAndSizeAndRefusesAMalformedLine) {
    using Entries = std::vector<BundleList::Entry>;
    struct Case {
        const char* text;
        // No value means that the list was refused, which differs from an empty vector, the valid
        // result for an empty text.
        std::optional<Entries> entries;
    };
    // The second case shows what is tolerated: an extra field, a carriage return, a blank line and
    // a last line without a newline. In the fourth, the first size given for a name wins, so `a`
    // keeps 5.
    const Case cases[] = {
        {"a.bundle=x=2048\n", Entries{{"a.bundle", 2048}}},
        {"a=1=2=extra\r\n\nb_c-d.e==0", Entries{{"a", 2}, {"b_c-d.e", 0}}},
        {"", Entries{}},
        {"a=1=5\nb=1=2\na=1=7\n", Entries{{"a", 5}, {"b", 2}}},  // one file, fetched once
        {"a.bundle=x\n", std::nullopt},                // two fields
        {"a.bundle=x=20k\n", std::nullopt},            // not a number
        {"a.bundle=x=-1\n", std::nullopt},             // negative
        {"a.bundle=x=2147483648\n", std::nullopt},     // beyond int32
        {"a.bundle=x= 1\n", std::nullopt},
        {"../up=x=1\n", std::nullopt},                 // leaves the folder
        {"..=x=1\n", std::nullopt},
        {"sub/a=x=1\n", std::nullopt},
        {"=x=1\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BundleList::Parse(c.text), c.entries) << c.text;
}

TEST(UIDownloadText, ProgressInMegabytesToOneDecimal) {
    // A megabyte is 1048576 bytes, so 13107200 bytes make 12.5M, while a whole number is written
    // without a decimal.
    EXPECT_EQ(UIDownload::ProgressText(3 * 1048576, 13107200),
              "Please wait a moment while the resources are being downloaded.(3M/12.5M)");
    EXPECT_EQ(UIDownload::ProgressText(0, 0), "Please wait a moment while the resources are being downloaded.(0M/0M)");
}

// The download screen from its template, with a downloader, against the fake bundle host.
class FirstRunDownloadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        StartRealm();
        engine::Application::SetPersistentDataPath(dir.path());
        sdk::SdkSettings::Instance().caFile = account->CaFile();
        features::login::LoginSettings::Instance().downloadUrl = account->Url("/bundles/");
        features::login::LoginSettings::Instance().forceAutoLogin = false;
        // The screen manager, in the login scene (its travel closes what was open before).
        Boot();
        ASSERT_TRUE(RunUntil([] { return Open("UILogin"); }));
        auto holder = engine::GameObject::Create("downloader");
        downloader = holder->AddComponent<app::HttpDownloader>();
        Step();
        app::UIManager::Instance().ShowUIAsync(UIDownload::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            // If the screen cannot be created, `screen` stays null, Settled() stays false and the
            // waiting test fails.
            screen = go ? go->GetComponent<UIDownload>() : nullptr;
            if (!screen) return;
            // The downloader is handed over before OnShow, so the screen has it from the start.
            screen->downloader = downloader;
            screen->OnShow(app::UIComponent::NoData());
        });
    }
    // Waits for the host's acknowledgement, so the setting is in force before the test steps any
    // further.
    void Command(const std::string& line, const std::string& ok) {
        account->Control().Command(line);
        ASSERT_TRUE(account->Control().WaitFor(ok));
    }
    // The screen has settled when it has either failed or finished; every other step means that
    // work is still going on.
    bool Settled() const { return screen && (screen->loadStep == DownLoadStep::Error || screen->loadStep == DownLoadStep::None); }

    // Declared first and therefore destroyed last, after the members that may still use the
    // folder.
    enginetest::TempDir dir;
    std::shared_ptr<app::HttpDownloader> downloader;
    std::shared_ptr<UIDownload> screen;
};

TEST_F(FirstRunDownloadTest, FetchesTheListThenTheMissingBundlesAndTheManifestThenEnds) {
    Command("bundle a.bundle 3000", "OK bundle a.bundle");
    Command("bundle b.bundle 5000", "OK bundle b.bundle");
    const auto folder = app::HttpDownloader::DefaultSavePath();
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "b.bundle") << "already here"; }
    ASSERT_TRUE(RunUntil([this] { return Settled(); })) << (screen ? static_cast<int>(screen->loadStep) : -1) << " " << Open(UIDownload::kName);
    EXPECT_EQ(screen->loadStep, DownLoadStep::None);
    EXPECT_EQ(screen->abMaxCount, 2);
    EXPECT_EQ(std::filesystem::file_size(folder / "a.bundle"), 3000u);
    EXPECT_TRUE(std::filesystem::exists(folder / "ABDepend.bytes"));
    EXPECT_EQ(account->Hits("/bundles/Android/b.bundle"), 0);
    // Closing the screen is checked one step after the work has ended.
    Step();
    EXPECT_FALSE(Open(UIDownload::kName));
}

TEST_F(FirstRunDownloadTest, AMalformedListShowsTheErrorStateWhoseRetryStartsAgain) {
    // The doubled backslash sends the two characters \n to the host within a single command line.
    // The list entry has only two fields, which the parser refuses.
    Command("bundle_list a.bundle=x\\n", "OK bundle_list");
    ASSERT_TRUE(RunUntil([this] { return Settled(); }));
    EXPECT_EQ(screen->loadStep, DownLoadStep::Error);
    ASSERT_NE(screen->mRetryBtn, nullptr);
    EXPECT_TRUE(screen->mRetryBtn->gameObject()->activeSelf());
    Command("bundle a.bundle 10", "OK bundle a.bundle");
    // Both the bundle and a well-formed list are in place before the retry is clicked.
    Command("bundle_list a.bundle=x=10\\n", "OK bundle_list");
    screen->mRetryBtn->Click();
    // No frame is stepped in between, so the button must hide within the click itself.
    EXPECT_FALSE(screen->mRetryBtn->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([this] { return Settled(); }));
    EXPECT_EQ(screen->loadStep, DownLoadStep::None);
}

TEST_F(FirstRunDownloadTest, ARefusedBundleShowsTheErrorState) {
    Command("bundle a.bundle 3000", "OK bundle a.bundle");
    // Only this bundle's address answers 503, so the failure comes from fetching the bundle and
    // not from the list.
    ASSERT_TRUE(account->Fault("/bundles/Android/a.bundle", "status:503"));
    ASSERT_TRUE(RunUntil([this] { return Settled(); }));
    EXPECT_EQ(screen->loadStep, DownLoadStep::Error);
    EXPECT_TRUE(downloader->DownLoadError());
}

}  // namespace
