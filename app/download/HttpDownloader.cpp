/*
 * Drives the queue as a chain of callbacks: StartDownload takes an item, DownloadFile checks it,
 * Sized compares its size with what is already on disk, RequestRange and OnRange alternate until
 * the bytes are complete, and Complete moves the file and calls StartDownload again. Update has to
 * keep polling the client for the chain to advance. The size fields describe the one file in
 * progress, so only one may run at a time, which isDownloading guards. Fail ends the chain from
 * any step.
 */
#include "app/download/HttpDownloader.h"

#include <fstream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "sdk/core/CurlHttpClient.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/SdkSettings.h"

namespace app {
namespace {

// The scheme alone is 8 characters, so something must follow it; the match is case-sensitive.
bool IsHttps(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// Gives -1 when the size cannot be read, which keeps a missing file apart from an empty one.
std::int64_t FileLength(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

HttpDownloader::HttpDownloader() = default;
HttpDownloader::~HttpDownloader() = default;

std::filesystem::path HttpDownloader::DefaultSavePath() {
    auto folder = engine::Application::DataFile("abs");
    // Joining an empty name adds the trailing separator; an empty folder stays empty so that
    // callers can test for it.
    return folder.empty() ? folder : folder / "";
}

void HttpDownloader::Awake() {
    // In the background no frame polls: what was sent last goes out at once.
    std::weak_ptr<HttpDownloader> weak = std::static_pointer_cast<HttpDownloader>(shared_from_this());
    // The handler holds a weak reference, so registering it does not keep the component alive;
    // OnDestroy removes it by this id.
    pauseHandler_ = engine::Application::AddPauseHandler([weak](bool paused) {
        auto self = weak.lock();
        if (paused && self && self->client_) self->client_->StartSent();
    });
}

void HttpDownloader::OnDestroy() {
    engine::Application::RemoveHandler(pauseHandler_);
    pauseHandler_ = 0;
}

void HttpDownloader::Start() {
    saveFilePath = DefaultSavePath();
    std::error_code ec;
    // An error here is not reported at once: a folder that could not be made shows when OnRange
    // fails to write.
    if (!saveFilePath.empty()) std::filesystem::create_directories(saveFilePath, ec);
    downCount = 0;
    allDownloadsComplete = false;
    errorOccurred = false;
    engine::Debug::Log("The World Download Save Path:" + saveFilePath.string());
}

void HttpDownloader::Update() {
    if (client_) client_->Poll(0);
}

void HttpDownloader::EnqueueDownload() {
    if (downloadQueue.empty()) {
        allDownloadsComplete = true;
        errorOccurred = false;
        return;
    }
    downCount = 0;
    allDownloadsComplete = false;
    errorOccurred = false;  // a new start of the queue, also after a failure
    curDownloadSize = 0;
    maxDownloadSize = 0;
    for (const auto& item : downloadQueue) maxDownloadSize += static_cast<std::int64_t>(item.fileSize);
    // With a file in progress nothing is started here; its Complete goes on to the queued items.
    if (!isDownloading) StartDownload();
}

void HttpDownloader::StartDownload() {
    if (errorOccurred) return;
    // Counts the closing call that finds the queue empty too: two files that succeed leave it at
    // 3.
    downCount += 1;
    if (!isDownloading && !downloadQueue.empty()) {
        const DownloadItem item = downloadQueue.front();
        // The item leaves the queue before it is fetched, and Fail does not put it back.
        downloadQueue.pop_front();
        DownloadFile(item);
    } else {
        allDownloadsComplete = true;
        errorOccurred = false;
    }
}

std::filesystem::path HttpDownloader::PartialPath(const DownloadItem& item) const {
    return DownloadItem::PartialPath(saveFilePath, item.fileName);
}

// Does not call StartDownload, so the remaining items stay queued, and the error flag makes
// StartDownload return until EnqueueDownload clears it.
void HttpDownloader::Fail(const DownloadItem& item, const std::string& why) {
    engine::Debug::LogWarning("Download of " + item.fileName + " failed: " + why);
    errorOccurred = true;
    isDownloading = false;
}

void HttpDownloader::DownloadFile(const DownloadItem& item) {
    isDownloading = true;
    if (saveFilePath.empty()) saveFilePath = DefaultSavePath();
    if (saveFilePath.empty()) {
        Fail(item, "no data folder is set");
        return;
    }
    // The name is checked before any path is built from it, and the save path must equal the one
    // derived from it, so writes stay in the download folder.
    if (!DownloadItem::IsSafeFileName(item.fileName) ||
        std::filesystem::path(item.savePath) != DownloadItem::FinalPath(saveFilePath, item.fileName)) {
        Fail(item, "the file name or the save path is not one of the download folder");
        return;
    }
    if (!IsHttps(item.downloadURL)) {
        Fail(item, "only https addresses are fetched");
        return;
    }
    // Made on first use, so a client given to SetClient earlier is kept.
    if (!client_) {
        const auto& settings = sdk::SdkSettings::Instance();
        client_ = std::make_shared<sdk::CurlHttpClient>(
            sdk::CurlHttpClient::Config{settings.caFile, settings.connectTimeoutMs, settings.requestTimeoutMs});
    }
    // The length of the partial file is the resume offset; a missing file counts as 0.
    const std::int64_t partial = FileLength(PartialPath(item));
    downloadedFileSize = partial < 0 ? 0 : partial;
    if (item.fileSize >= 1) {
        Sized(item, item.fileSize);
        return;
    }
    sdk::HttpRequest head;
    head.url = item.downloadURL;
    head.method = sdk::HttpMethod::Head;
    std::weak_ptr<HttpDownloader> weak = std::static_pointer_cast<HttpDownloader>(shared_from_this());
    // The callback owns a copy of the item, since the caller's is a local that is gone by the time
    // a later poll delivers the answer.
    client_->Send(std::move(head), [weak, item](sdk::HttpResponse response) {
        auto self = weak.lock();
        if (!self) return;
        if (response.state != sdk::HttpState::Finished || response.status < 200 || response.status > 299) {
            self->Fail(item, "the size query failed (" + std::to_string(response.status) + ")");
            return;
        }
        self->Sized(item, response.contentLength < 0 ? 0 : response.contentLength);
    });
}

void HttpDownloader::Sized(const DownloadItem& item, std::int64_t size) {
    totalFileSize = size;
    if (downloadedFileSize > totalFileSize) {
        // Not the file asked for: start it again on the next run.
        std::error_code ec;
        std::filesystem::remove(PartialPath(item), ec);
        Fail(item, "the partial file is longer than the file");
        return;
    }
    // All bytes were fetched by an earlier run, or the file is empty; no range is left to ask for.
    if (downloadedFileSize == totalFileSize) {
        Complete(item);
        return;
    }
    RequestRange(item);
}

void HttpDownloader::RequestRange(const DownloadItem& item) {
    // At least 1, as callers come here only with bytes missing. A file of 73400320 bytes is
    // fetched as 0-33554431, 33554432-67108863 and 67108864-73400319; the end of a range is
    // inclusive, hence the -1 below.
    const std::int64_t length = std::min(kMaxRange, totalFileSize - downloadedFileSize);
    sdk::HttpRequest get;
    get.url = item.downloadURL;
    get.method = sdk::HttpMethod::Get;
    // A server that ignores the range must not fill memory with the whole file or an endless answer.
    get.maxBodyBytes = static_cast<std::size_t>(length);
    get.SetHeader("Range", "bytes=" + std::to_string(downloadedFileSize) + "-" + std::to_string(downloadedFileSize + length - 1));
    std::weak_ptr<HttpDownloader> weak = std::static_pointer_cast<HttpDownloader>(shared_from_this());
    client_->Send(std::move(get), [weak, item, length](sdk::HttpResponse response) {
        if (auto self = weak.lock()) self->OnRange(item, length, response);
    });
}

void HttpDownloader::OnRange(const DownloadItem& item, std::int64_t length, const sdk::HttpResponse& response) {
    if (response.state != sdk::HttpState::Finished) {
        Fail(item, "the range request failed: " + response.error);
        return;
    }
    // A 200 answer carries the file from its start, and appending that at a resume offset would
    // corrupt the partial file.
    if (response.status != 206 || static_cast<std::int64_t>(response.body.size()) != length) {
        Fail(item, "the range answer is not the range asked for (status " + std::to_string(response.status) + ", " +
                       std::to_string(response.body.size()) + " of " + std::to_string(length) + " bytes)");
        return;
    }
    {
        // Appending continues at downloadedFileSize, the length the file already has. The inner
        // block closes the stream before Complete renames the file.
        std::ofstream out(PartialPath(item), std::ios::binary | std::ios::app);
        out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
        // Flushed before the offset advances, so a failed write is not counted; a failed open is
        // caught here as well.
        if (!out.flush()) {
            Fail(item, "the partial file cannot be written");
            return;
        }
    }
    downloadedFileSize += length;
    if (downloadedFileSize < totalFileSize) {
        RequestRange(item);
    } else {
        Complete(item);
    }
}

void HttpDownloader::Complete(const DownloadItem& item) {
    std::error_code ec;
    const auto partial = PartialPath(item);
    if (std::filesystem::exists(partial, ec)) {
        std::filesystem::rename(partial, item.savePath, ec);
        if (ec) {
            Fail(item, "the file cannot be moved into place: " + ec.message());
            return;
        }
    } else if (totalFileSize == 0) {
        // A file of size 0 never had a range request and so has no partial file; this creates it
        // empty.
        std::ofstream(item.savePath, std::ios::binary | std::ios::trunc);
    }
    // Measured on disk after the move; a file of the wrong size is removed so that it does not
    // remain under its final name.
    const std::int64_t finalSize = FileLength(item.savePath);
    if (finalSize != totalFileSize || (item.fileSize >= 1 && finalSize != item.fileSize)) {
        std::filesystem::remove(item.savePath, ec);
        Fail(item, "the file has " + std::to_string(finalSize) + " bytes, not " + std::to_string(totalFileSize));
        return;
    }
    // Adds the queued size, as maxDownloadSize does, so both sums agree; an item queued with size
    // 0 adds nothing to either.
    curDownloadSize += static_cast<std::int64_t>(item.fileSize);
    // Must be cleared first: StartDownload would otherwise take its other branch and report the
    // queue complete with files still waiting.
    isDownloading = false;
    StartDownload();
}

}  // namespace app
