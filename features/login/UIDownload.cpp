/*
 * Downloads the game's resources in two rounds and then starts the game. Begin queues the bundle
 * list alone; once that has arrived, QueueBundles reads it from disk and queues what it names.
 * Update polls the downloader each frame and moves loadStep from DownDepending through Downloading
 * to CheckOK, which hands over to GameBoot and removes the screen. A failure in either round leads
 * to ShowError, where loadStep rests until the retry button calls Begin again.
 */
#include "features/login/UIDownload.h"

#include <cmath>
#include <system_error>

#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "app/download/HttpDownloader.h"
#include "app/ui/UIManager.h"
#include "app/util/CompositeFormat.h"
#include "features/login/BundleList.h"
#include "features/login/LoginSettings.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/TextForm.h"
#include "ui/UIFind.h"

namespace features::login {
namespace {

// The list names each bundle of the pack on one line; far below this.
constexpr std::uintmax_t kMaxListBytes = 4u << 20;

// Rounds by scaling to tenths and back: 1310720 bytes are 1.25 MiB, which gives 12.5 tenths, and
// the tie goes to the even 12, so 1.2 is shown.
std::string MiB(std::int64_t bytes) {
    const float mib = static_cast<float>(bytes) / 1048576.0f;
    const double rounded = std::nearbyint(static_cast<double>(mib) * 10.0) / 10.0;  // ties to even
    return platform::TextForm::Format(rounded);
}

}  // namespace

std::string UIDownload::ProgressText(std::int64_t done, std::int64_t total) {
    return app::CompositeFormat::Format("Please wait a moment while the resources are being downloaded.({0}M/{1}M)",
                                        {MiB(done), MiB(total)});
}

void UIDownload::OnStart() {
    auto root = transform();
    mSlider = ui::UIFind::Get<engine::Slider>(root, "Root/mSlider");
    TXT_Progress = ui::UIFind::Get<engine::Text>(root, "Root/TXT_Progress");
    mRetryBtn = ui::UIFind::Get<engine::Button>(root, "Root/mRetryBtn");
    platformName = "Android/";
    saveFilePath = app::HttpDownloader::DefaultSavePath();
    if (mRetryBtn) {
        // The button belongs to this screen, so its handler holds the screen weakly to avoid a
        // cycle. The check for Error means that a click cannot restart a download that is still
        // running.
        std::weak_ptr<UIDownload> weak = std::static_pointer_cast<UIDownload>(shared_from_this());
        mRetryBtn->onClick.RemoveAllListeners();
        mRetryBtn->onClick.AddListener([weak] {
            if (auto s = weak.lock(); s && s->loadStep == DownLoadStep::Error) s->Begin();
        }, GetLifeToken());
        // Hidden until ShowError brings it up; Begin hides it again.
        mRetryBtn->gameObject()->SetActive(false);
    }
}

void UIDownload::OnShow(const core::BoxedValue&) { Begin(); }

// Starts or restarts from the list. Entries left in the queue by a failed attempt are dropped
// first, so they are not queued a second time. Without a downloader it goes straight to the error
// state, so Update does not reach the steps that use one.
void UIDownload::Begin() {
    if (mRetryBtn) mRetryBtn->gameObject()->SetActive(false);
    if (!downloader) {
        ShowError();
        return;
    }
    downloader->downloadQueue.clear();
    AddSingleDownload(kListName, true);
    downloader->EnqueueDownload();
    loadStep = DownLoadStep::DownDepending;
}

// With delOldFile both the finished and the partial file go and the download starts afresh.
// Without it a finished file is left alone and nothing is queued, while a partial file stays on
// disk.
void UIDownload::AddSingleDownload(const std::string& fileName, bool delOldFile, std::int32_t fileSize) {
    if (!downloader) return;
    // Joined without separators: platformName ends in a slash, and downloadUrl has to bring its
    // own.
    const std::string url = LoginSettings::Instance().downloadUrl + platformName + fileName;
    const auto finalPath = app::DownloadItem::FinalPath(saveFilePath, fileName);
    const auto partialPath = app::DownloadItem::PartialPath(saveFilePath, fileName);
    std::error_code ec;
    if (delOldFile) {
        // The error_code overloads do not throw, and a file that is not there is no error for
        // remove.
        std::filesystem::remove(partialPath, ec);
        std::filesystem::remove(finalPath, ec);
    } else if (std::filesystem::exists(finalPath, ec)) {
        return;
    }
    downloader->downloadQueue.push_back({url, finalPath.string(), fileName, fileSize});
}

// Update has no case for Error, so nothing moves until the retry button is clicked.
void UIDownload::ShowError() {
    loadStep = DownLoadStep::Error;
    if (TXT_Progress) TXT_Progress->SetText("The resources could not be downloaded. Please try again.");
    if (mRetryBtn) mRetryBtn->gameObject()->SetActive(true);
}

// Runs once the list download is complete. Any unreadable or malformed list ends in ShowError
// before a bundle is queued.
void UIDownload::QueueBundles() {
    if (mSlider) mSlider->SetValue(0.0f);
    // Read on the main thread: a FIFO or a device at the list's name is refused unread, and the
    // list is bounded, so a frame never waits on it.
    std::string text;
    std::string why;
    const auto status = engine::AtomicFile::Read(saveFilePath / kListName, kMaxListBytes, text, &why);
    if (status != engine::AtomicFile::ReadStatus::Ok) {
        // A missing list goes to the error state without a log line; the other failures are logged
        // with their reason.
        if (status != engine::AtomicFile::ReadStatus::Missing) {
            engine::Debug::LogWarning("The bundle list " + (saveFilePath / kListName).string() + " " + why + ".");
        }
        ShowError();
        return;
    }
    const auto list = BundleList::Parse(text);
    if (!list) {
        engine::Debug::LogWarning("The bundle list is malformed.");
        ShowError();
        return;
    }
    for (const auto& entry : *list) {
        // The list is already here, and the manifest is queued separately below, so neither may be
        // queued from its own entry.
        if (entry.name == kListName || entry.name == kManifestName) continue;
        // Finished bundles are skipped, so a retry asks just for those still missing.
        AddSingleDownload(entry.name, false, entry.size);
    }
    // The manifest is deleted and fetched anew each time, even when no bundle is missing, so the
    // queue is not empty at this point.
    AddSingleDownload(kManifestName, true);
    // Taken after the manifest is added and before the downloads start; it is the divisor for the
    // slider.
    abMaxCount = static_cast<std::int32_t>(downloader->downloadQueue.size());
    downloader->EnqueueDownload();
    loadStep = DownLoadStep::Downloading;
}

void UIDownload::Update() {
    switch (loadStep) {
        case DownLoadStep::DownDepending:
            if (downloader->DownLoadError()) {
                // The error is tested before completion, so a failed round is not taken for a
                // finished one.
                ShowError();
            } else if (downloader->AllDownloadsComplete()) {
                QueueBundles();
            }
            break;
        case DownLoadStep::Downloading:
            if (downloader->DownLoadError()) {
                ShowError();
            } else if (!downloader->AllDownloadsComplete()) {
                if (TXT_Progress) TXT_Progress->SetText(ProgressText(downloader->curDownloadSize, downloader->maxDownloadSize));
                // Progress here counts files, while the text counts bytes: 3 of 12 files put the
                // slider at 0.25.
                if (mSlider && abMaxCount > 0) mSlider->SetValue(static_cast<float>(downloader->downCount) / static_cast<float>(abMaxCount));
            } else {
                loadStep = DownLoadStep::CheckOK;
            }
            break;
        case DownLoadStep::CheckOK: {
            // Set first, so this block runs once even if the screen lives on for another frame.
            loadStep = DownLoadStep::None;
            // Needs gameStart's transform, so it must come before gameStart is destroyed below.
            if (gameStart) app::GameBoot::StartGameBoot(gameStart->transform());
            if (downloader) engine::EngineObject::Destroy(downloader);
            // The local pointer keeps the object alive while the member is cleared, so the screen
            // no longer refers to it when it is destroyed.
            auto start = gameStart;
            gameStart.reset();
            downloader.reset();
            if (start) engine::EngineObject::Destroy(start);
            // A screen the screen manager opened leaves through it; a bare copy is destroyed.
            auto& screens = app::UIManager::Instance();
            // The open screen of this name has to be this very object; otherwise CloseUI would
            // close a different one.
            if (auto go = gameObject(); go && screens.FindOpen(kName) == go) {
                screens.CloseUI(kName);
            } else if (go) {
                engine::EngineObject::Destroy(go);
            }
            break;
        }
        default: break;
    }
}

}  // namespace features::login
