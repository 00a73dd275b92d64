#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/EventListFile.h"
#include "sdk/services/SerialWorker.h"

namespace sdk {

// The SDK's event log. Single events are sent at once and forgotten (UploadCallback); saved events
// (SaveBatchLog) become records of the event list file and are uploaded in batches of five after
// each start-up report. The collector's configuration switches both ways on and off; until its
// first reply both are off and events are dropped.
//
// Every record passes the redaction step before it is saved, so no secret reaches the file, and
// again on upload. All list-file work (saving, reading for an upload, deleting) runs on one serial
// worker. The list is kept within its file's limit: once full, its oldest records give way to new
// ones. Only one batch upload is in flight at a time: its batches go out one after the other,
// each waiting for the previous reply, and a batch's records leave the file only once the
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
    using Batches = std::vector<std::vector<Record>>;

    void UploadBatchLog();
    void SaveLogInfoAsync(Record record);
    // Worker: removes one accepted batch's records from the file.
    void DeleteLogInfo(const std::string& path, const std::vector<Record>& batch);
    // Main thread: sends batch i, and on its acceptance the next.
    void SendBatch(std::shared_ptr<Batches> batches, std::size_t i);
    void EndUpload();
    // Worker: before the first file work on a path, removes the temporary files that writes which
    // died half-way (a killed process) left beside the list.
    void ClearStaleOnce(const std::string& path);
    // Runs an action on the main thread if this instance is still the current one then.
    void OnMain(std::function<void(UploadLogUtil&)> action) const;

    static std::int64_t NextStamp();

    std::uint64_t generation_;
    std::atomic<bool> isEnableLog_{false};
    std::atomic<bool> isEnableBatchLog_{false};
    bool uploadInFlight_ = false;
    std::string staleCleared_;  // worker only
    bool fullNoted_ = false;    // worker only: the list's limit was met this run
    // Last: destroyed first, so tasks still queued run while the rest of this object lives.
    SerialWorker worker_{"event list"};
};

}  // namespace sdk
