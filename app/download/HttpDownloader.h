#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "app/download/DownloadItem.h"
#include "platform/engine/Component.h"

namespace sdk {
class HttpClient;
struct HttpResponse;
}  // namespace sdk

namespace app {

// Fetches a queue of files over HTTPS into the download folder ("abs/" in the writable data
// folder), one file at a time, in ranges of at most 32 MiB, each first into its partial file
// (DownloadItem::PartialPath) and moved into place when complete; a later run resumes a partial file. A
// component on a scene object: its requests are polled in Update on the main thread.
//
// Every failure stops the queue and sets the error flag (DownLoadError): a size query or range
// request that fails, a range answer that is not 206 with exactly the bytes asked for, a final
// size that differs from the queued one, a partial file longer than the file, an unsafe name or a
// URL that is not https, a file-system error. The bytes fetched stay in the partial file, and
// EnqueueDownload starts the queue again (clearing the flag).
class HttpDownloader : public engine::Component {
public:
    static constexpr std::int64_t kMaxRange = 33554432;  // 32 MiB

    std::deque<DownloadItem> downloadQueue;
    std::filesystem::path saveFilePath;
    bool isDownloading = false;
    std::int64_t totalFileSize = 0;
    std::int64_t downloadedFileSize = 0;
    std::int64_t curDownloadSize = 0;
    std::int64_t maxDownloadSize = 0;
    std::int32_t downCount = 0;
    bool allDownloadsComplete = false;
    bool errorOccurred = false;

    HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    ~HttpDownloader() override;

    bool AllDownloadsComplete() const { return allDownloadsComplete; }
    bool DownLoadError() const { return errorOccurred; }
    void EnqueueDownload();
    void StartDownload();

    // The download folder, with its trailing separator.
    static std::filesystem::path DefaultSavePath();
    // Replaces the HTTP client (tests; the default is libcurl with the SDK's trusted authority).
    void SetClient(std::shared_ptr<sdk::HttpClient> client) { client_ = std::move(client); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void DownloadFile(const DownloadItem& item);
    void Sized(const DownloadItem& item, std::int64_t size);
    void RequestRange(const DownloadItem& item);
    void OnRange(const DownloadItem& item, std::int64_t length, const sdk::HttpResponse& response);
    void Complete(const DownloadItem& item);
    void Fail(const DownloadItem& item, const std::string& why);
    std::filesystem::path PartialPath(const DownloadItem& item) const;

    std::shared_ptr<sdk::HttpClient> client_;
    int pauseHandler_ = 0;
};

}  // namespace app
