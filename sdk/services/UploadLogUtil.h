#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/EventListFile.h"
#include "sdk/services/SavedEventList.h"
#include "sdk/services/SerialWorker.h"

namespace sdk {

// The SDK's event log. Single events are sent at once and forgotten (UploadCallback); saved events
// (SaveBatchLog) become records of the event list file and are uploaded in batches of five after
// each start-up report. The collector's configuration switches both ways on and off; until its
// first reply both are off and events are dropped.
//
// Every record passes the redaction step before it is saved, so no secret reaches the file, and
// again on upload. All list-file work (saving, taking batches for an upload, deleting) runs on
// one serial worker, which reads the list file once and keeps the list (SavedEventList); saves
// queued together are written once, by the last of them. The list is kept within its file's
// limit: once full, its oldest records give way to new ones. Only one batch upload is in flight
// at a time: it sends the records the list held when it began, in batches one after the other,
// each taken when the previous reply came, and a batch's records leave the file only once the
// collector accepted it; a refused or lost batch ends the upload and its records, and those after
// it, wait for the next one. A batch upload asked for while one is in flight is skipped.
//
// Public operations run on the main thread and never throw; the switches may be read anywhere.
class UploadLogUtil {
public:
    static constexpr const char* CN_CHANNEL_LOGIN_INIT = "channel_login_init";
    static constexpr const char* CN_CHANNEL_LOGIN = "channel_login";
    static constexpr const char* CN_CHANNEL_LOGOUT = "channel_logout";
    static constexpr const char* CN_CHANNEL_REFRESH_TOKEN = "channel_refresh_token";
    static constexpr const char* CN_CHANNEL_GET_USER_INFO = "channel_get_user_info";
    static constexpr const char* CN_ORN_LOGIN = "orn_login";
    static constexpr const char* CN_ORN_LOGIN_AUTH = "orn_login_auth";
    static constexpr const char* CN_ORN_CHARACTER_AUTH = "orn_character_auth";
    static constexpr const char* CN_PUSH_REGISTER = "push_register";
    static constexpr const char* CN_ORN_FILE_UPLOAD = "orn_file_upload";

    static constexpr std::size_t kBatchSize = 5;

    using Record = EventListFile::Record;

    static UploadLogUtil& Instance();
    // This run's id in every saved record: 32 lower-case hexadecimal digits.
    static const std::string& TraceId();

    // Fetches the collector's configuration and sets the switches from its "info"; with
    // isUploadBatch, a batch upload follows a usable reply.
    void SetLogConfig(bool isUploadBatch);
    void SaveBatchLog(const std::string& action, const std::string& msg, const std::string& platform);
    void UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                        const std::string& platform, const std::optional<std::string>& extensionParam);

    bool isEnableLog() const { return isEnableLog_; }
    bool isEnableBatchLog() const { return isEnableBatchLog_; }
    // The common parameters of a single event, as compact JSON.
    std::string CommonParams(const std::optional<std::string>& extensionParam) const;
    // Applies a configuration reply; false when the reply is unusable (no batch upload follows).
    bool ApplyConfig(bool success, const std::optional<std::string>& content);
    // The event record of a saved event, taken now, its values redacted. Its "timestamp" is the
    // current millisecond, or the one after the run's previous record when that is not earlier.
    Record BuildRecord(const std::string& action, const std::string& msg, const std::string& platform) const;

    bool BatchUploadInFlight() const { return uploadInFlight_; }
    // Waits until the list-file worker has run everything posted so far (tests, shut-down).
    void WaitForFileWork() { worker_.WaitIdle(); }
    bool FileWorkIdle() const { return worker_.Idle(); }

    ~UploadLogUtil() = default;

private:
    UploadLogUtil();
    void UploadBatchLog();
    void SaveLogInfoAsync(Record record);
    // Worker: the list of the file at `path`; a list of another path is written first if it changed.
    SavedEventList& ListAt(const std::string& path);
    // Worker: writes the list if it changed; `context` leads a failure's line.
    void FlushList(const char* context);
    // Worker: removes one accepted batch's records from the list.
    void DeleteLogInfo(const std::string& path, const std::vector<Record>& batch);
    // Worker: takes the upload's next batch and has the main thread send it.
    void NextBatch(const std::string& path);
    // Main thread: sends the batch, and on its acceptance asks for the next; an empty one ends the upload.
    void SendBatch(std::vector<Record> batch);
    void EndUpload();
    // Runs an action on the main thread if this instance is still the current one then.
    void OnMain(std::function<void(UploadLogUtil&)> action) const;

    // A failed write of the list: the SDK's log line, and one error line a run. Worker only.
    void NoteWriteFailure(const char* context, const std::string& error);
    static std::int64_t NextStamp();

    std::uint64_t generation_;
    std::atomic<bool> isEnableLog_{false};
    std::atomic<bool> isEnableBatchLog_{false};
    bool uploadInFlight_ = false;
    // Saves posted and not yet run: the last of a burst writes the list.
    std::atomic<std::size_t> savesQueued_{0};
    std::optional<SavedEventList> list_;  // worker only
    std::size_t uploadLeft_ = 0;          // worker only: records of the upload not yet sent
    std::size_t uploadSkip_ = 0;          // worker only: sent records still at the list's front
    bool fullNoted_ = false;              // worker only: the list's limit was met this run
    bool writeFailureNoted_ = false;      // worker only: a write of the list failed this run
    // Last: destroyed first, so tasks still queued run while the rest of this object lives.
    SerialWorker worker_{"event list"};
};

}  // namespace sdk
