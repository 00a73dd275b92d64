/*
 * Sends single events straight to the gateway and keeps saved ones in a list file that is uploaded
 * in batches. An upload alternates between two threads: the worker copies a batch out of the list,
 * the main thread sends it, and an accepted reply posts the deletion and the next batch back to
 * the worker. An empty batch or a refusal ends that loop. Steps that come back to the main thread
 * carry the instance's generation number and do nothing once that instance has been replaced.
 */
#include "sdk/services/UploadLogUtil.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <random>

#include "nlohmann/json.hpp"
#include "platform/runtime/StateRegistry.h"
#include "sdk/core/AuthJson.h"
#include "sdk/core/OrnThreadMgr.h"
#include "sdk/core/Redactor.h"
#include "sdk/core/SDKGateway.h"
#include "sdk/core/V3SDKManager.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/device/Foundation.h"
#include "sdk/device/GlobalUtil.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

// Each instance takes the next number, so a callback holding an old number cannot match a newer
// instance, even one placed at the same address.
std::atomic<std::uint64_t> nextGeneration{1};

// The pointer itself is allocated once and never freed, so it stays usable while the process shuts
// down. The registered reset destroys the instance, and its worker first runs what is still
// queued.
std::unique_ptr<UploadLogUtil>& Holder() {
    static std::unique_ptr<UploadLogUtil>* holder = [] {
        auto* h = new std::unique_ptr<UploadLogUtil>();
        platform::StateRegistry::Register("sdk.UploadLogUtil", [] { Holder().reset(); });
        return h;
    }();
    return *holder;
}

// Without a log object the line is dropped.
void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

const char* Bool(bool b) { return b ? "True" : "False"; }

// Two draws from the random device make one 64-bit seed; each digit then takes the low four bits
// of a fresh number.
std::string NewTraceId() {
    std::random_device device;
    std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(digits[random() & 0xF]);
    return id;
}

// Replaces every byte that does not belong to a valid UTF-8 sequence by U+FFFD, so a record from
// an old or damaged file can always be written as JSON.
std::string ValidUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length n: 0xC3 shifted right by 5 is 6, so two bytes. A
        // continuation byte, or 0xF8 and above, gives 0 and is replaced.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = n != 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
        if (ok && n > 1) {
            // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four. Each continuation byte then adds six bits.
            std::uint32_t cp = c & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            static const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            // Refuses overlong forms, surrogates and values past the Unicode range. The bytes C0
            // 80 decode to 0, below the two-byte minimum of 0x80, so each of them is replaced.
            ok = cp >= minimum[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so valid text right after a broken lead byte survives: E2
            // 41 becomes U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

}  // namespace

UploadLogUtil::UploadLogUtil() : generation_(nextGeneration++) {}

UploadLogUtil& UploadLogUtil::Instance() {
    auto& holder = Holder();
    if (!holder) holder.reset(new UploadLogUtil());
    return *holder;
}

// Made at the first call and kept when the instance is reset, so records made before and after a
// reset share one run id.
const std::string& UploadLogUtil::TraceId() {
    static const std::string id = NewTraceId();
    return id;
}

// The action gets the instance as a parameter, looked up when it runs. Capturing this instead
// could leave a dangling pointer if a reset came in between.
void UploadLogUtil::OnMain(std::function<void(UploadLogUtil&)> action) const {
    const std::uint64_t generation = generation_;
    OrnThreadMgr::RunInMainThread([generation, action = std::move(action)] {
        auto& holder = Holder();
        if (holder && holder->generation_ == generation) action(*holder);
    });
}

void UploadLogUtil::SetLogConfig(bool isUploadBatch) {
    try {
        Diagnostic(std::string("GetLogConfig, isUploadBatch:") + Bool(isUploadBatch));
        const std::uint64_t generation = generation_;
        SDKGateway::GetLogConfig([generation, isUploadBatch](bool success, const std::string& message,
                                                             const std::optional<std::string>& content) {
            // The reply can arrive after the outer try block has been left, so the callback needs
            // its own.
            try {
                auto& holder = Holder();
                if (!holder || holder->generation_ != generation) return;
                Diagnostic(std::string("GetLogConfig success:") + Bool(success) + ", message:" + message +
                           ", content:" + content.value_or(std::string()));
                // The switches are set first, because UploadBatchLog checks the batch switch that
                // this very reply may have turned on.
                if (holder->ApplyConfig(success, content) && isUploadBatch) holder->UploadBatchLog();
            } catch (...) {
            }
        });
    } catch (...) {
    }
}

// A switch that is absent or null keeps its present value. A reply whose "info" is not an object
// changes nothing but still counts as usable. A switch of another type than boolean makes the
// reply unusable, though an enable_log read before a bad enable_batchlog stays applied.
bool UploadLogUtil::ApplyConfig(bool success, const std::optional<std::string>& content) {
    if (!success || !content) return false;
    const auto reply = AuthJson::Parse(*content);
    if (!reply || !reply->is_object() || !reply->contains("info")) return false;
    const auto& info = reply->at("info");
    if (info.is_object()) {
        if (auto e = info.find("enable_log"); e != info.end() && !e->is_null()) {
            if (!e->is_boolean()) return false;
            isEnableLog_ = e->get<bool>();
        }
        if (auto e = info.find("enable_batchlog"); e != info.end() && !e->is_null()) {
            if (!e->is_boolean()) return false;
            isEnableBatchLog_ = e->get<bool>();
        }
    }
    Diagnostic(std::string("GetLogConfig _isEnableLog:") + Bool(isEnableLog_) + ", _isEnableBatchLog:" +
               Bool(isEnableBatchLog_));
    return true;
}

std::int64_t UploadLogUtil::NextStamp() {
    // The run's records form a sequence, like its trace id made once per process: events of one
    // millisecond get the following ones, so (trace id, stamp) tells every record apart.
    static std::atomic<std::int64_t>& lastStamp = *[] {
        auto* last = new std::atomic<std::int64_t>(0);
        platform::StateRegistry::Register("sdk.UploadLogUtil.stamps", [last] { last->store(0); });
        return last;
    }();
    const std::int64_t now = CommonUtil::Instance().CurrentTimeMillis();
    std::int64_t last = lastStamp.load();
    for (;;) {
        // With a last stamp of 1000, a clock at 1000 or set back to 990 gives 1001, and a clock at
        // 1005 gives 1005. A failed exchange reloads last, so the next round works from the newer
        // value.
        const std::int64_t next = now > last ? now : last + 1;
        if (lastStamp.compare_exchange_weak(last, next)) return next;
    }
}

// Each call uses up a stamp, even if the record is never saved.
UploadLogUtil::Record UploadLogUtil::BuildRecord(const std::string& action, const std::string& msg,
                                                 const std::string& platform) const {
    auto& manager = V3SDKManager::Instance();
    Record record;
    record["trace_id"] = TraceId();
    record["action"] = action;
    record["platform"] = platform;
    record["timestamp"] = std::to_string(NextStamp());
    record["client_id"] = manager.appInfo ? manager.appInfo->ClientId() : std::string(":");
    record["device_id"] = Foundation::DeviceUniqueIdentifier();
    record["account_id"] = manager.AccountId();
    record["character_id"] = manager.CharacterInfo().CharacterId;
    record["bundle_id"] = Foundation::BundleIdentifier();
    record["sdk_version"] = V3SDKManager::Version;
    record["device_info"] = GlobalUtil::sDeviceInfo();
    record["message"] = msg;
    // Runs after all fields are set, so that each value is covered; a field added below this loop
    // would be saved unredacted.
    for (auto it = record.begin(); it != record.end(); ++it) it.value() = Redactor::Redact(it->second);
    return record;
}

void UploadLogUtil::SaveBatchLog(const std::string& action, const std::string& msg, const std::string& platform) {
    try {
        if (!isEnableBatchLog_) {
            Diagnostic(std::string("SaveBatchLog return, do nothing, _isEnableBatchLog:") + Bool(isEnableBatchLog_));
            return;
        }
        // The record is built on the calling thread, so its stamp, account and character are those
        // of the event's moment; only the list work is left to the worker.
        SaveLogInfoAsync(BuildRecord(action, msg, platform));
    } catch (...) {
    }
}

void UploadLogUtil::SaveLogInfoAsync(Record record) {
    // Counted before the post: the worker could otherwise subtract first and wrap the unsigned
    // count below zero.
    savesQueued_.fetch_add(1);
    // The path is taken now: the task may run after the SDK's state was reset.
    worker_.Post([this, record = std::move(record), path = GlobalUtil::sLogInfoPath()]() mutable {
        // A failure to add is caught here so that the count below still goes down; if it did not,
        // no later save would find itself the last, and the list would not be written by saves.
        try {
            ListAt(path).Add(std::move(record));
        } catch (const std::exception& e) {
            Diagnostic(std::string("SaveLogInfoAsync e:") + e.what());
        }
        // Counted after the record is in: saves posted while this one waited (for the first
        // read, say) are its burst, and the last of them writes the list.
        if (savesQueued_.fetch_sub(1) != 1) return;
        // fetch_sub returns the count before the subtraction: three queued saves see 3, 2 and 1,
        // so only the third gets here and writes all three records.
        try {
            FlushList("SaveLogInfoAsync e:");
        } catch (const std::exception& e) {
            Diagnostic(std::string("SaveLogInfoAsync e:") + e.what());
        }
    });
}

// The reference holds until a call with a different path replaces the list.
SavedEventList& UploadLogUtil::ListAt(const std::string& path) {
    if (!list_ || list_->path() != path) {
        // Replacing the list discards its memory, so changes not yet written have to go to the old
        // path first.
        if (list_) FlushList("SaveLogInfoAsync e:");
        list_.emplace(path);
    }
    return *list_;
}

void UploadLogUtil::FlushList(const char* context) {
    if (!list_) return;
    std::string error;
    std::size_t dropped = 0;
    // Flush reports dropped records even when the write fails, so the check below does not depend
    // on its result.
    if (!list_->Flush(&error, &dropped)) NoteWriteFailure(context, error);
    // At the limit every new record pushes out an old one: said once a run, not at each.
    if (dropped > 0 && !fullNoted_) {
        fullNoted_ = true;
        LogUtil::EngineWarning("SaveLogInfoAsync: the saved list is full; its oldest events give way to new ones (" +
                               std::to_string(dropped) + " now)");
    }
}

void UploadLogUtil::NoteWriteFailure(const char* context, const std::string& error) {
    // This line is logged at every failure; the checks below limit only the engine's error line.
    Diagnostic(context + error);
    // A full or failing disk fails every save: the first says so for the run, whether or not the
    // SDK's own log is on. A list that could not be read said so at its read; a run without a data
    // folder saves nothing by design.
    if (writeFailureNoted_ || !list_ || list_->kept() || list_->path().empty()) return;
    writeFailureNoted_ = true;
    LogUtil::EngineError("SaveLogInfoAsync: the saved event list " + list_->path() + " cannot be written (" + error +
                         "); events are kept in memory for this run, and later writes that fail say nothing more");
}

void UploadLogUtil::UploadBatchLog() {
    if (!isEnableBatchLog_) {
        Diagnostic("UploadBatchLog return, do nothing");
        return;
    }
    Diagnostic("start UploadBatchLog");
    if (uploadInFlight_) {
        Diagnostic("UploadBatchLog return, an upload is in flight");
        return;
    }
    // Set before the post, so a second request made while the worker is still counting is turned
    // away.
    uploadInFlight_ = true;
    worker_.Post([this, path = GlobalUtil::sLogInfoPath()] {
        // Reset on the worker because only the worker touches these two counters.
        uploadLeft_ = 0;
        uploadSkip_ = 0;
        try {
            // The records saved from here on wait for the next upload.
            uploadLeft_ = ListAt(path).Records().size();
        } catch (const std::exception& e) {
            Diagnostic(std::string("UploadBatchLog e:") + e.what());
        }
        // Called after a failed read as well: with nothing left to send, it passes on an empty
        // batch, and that clears the in-flight flag.
        NextBatch(path);
    });
}

// Twelve records go out as 5, 5 and 2; the fourth call finds uploadLeft_ at 0 and yields the empty
// batch that ends the upload, even if new events were saved meanwhile.
void UploadLogUtil::NextBatch(const std::string& path) {
    std::vector<Record> batch;
    try {
        const auto& records = ListAt(path).Records();
        // The list can shrink below the skip count when its file's limit drops old records; the
        // clamp keeps the subtraction on the next line from wrapping.
        const std::size_t first = std::min(uploadSkip_, records.size());
        const std::size_t n = std::min({kBatchSize, uploadLeft_, records.size() - first});
        for (std::size_t i = first; i < first + n; ++i) {
            Record record = records[i];
            // Only the copy is cleaned. If this changes a trace id or stamp, the later removal
            // finds no match in the list, and uploadSkip_ accounts for that record.
            for (auto it = record.begin(); it != record.end(); ++it) it.value() = ValidUtf8(it->second);
            batch.push_back(std::move(record));
        }
        uploadLeft_ -= n;
    } catch (const std::exception& e) {
        Diagnostic(std::string("UploadBatchLog e:") + e.what());
        // A half-built batch is not sent; the empty one ends the upload and leaves the list as it
        // is.
        batch.clear();
    }
    OnMain([batch = std::move(batch)](UploadLogUtil& self) mutable { self.SendBatch(std::move(batch)); });
}

void UploadLogUtil::SendBatch(std::vector<Record> batch) {
    if (batch.empty()) {
        EndUpload();
        return;
    }
    try {
        const std::uint64_t generation = generation_;
        // Shared so that the records outlive this call: the reply needs the same batch to know
        // what to delete.
        auto shared = std::make_shared<std::vector<Record>>(std::move(batch));
        SDKGateway::UploadBatchLog(*shared, [generation, shared](bool success, const std::string& message,
                                                                 const std::optional<std::string>& content) {
            auto& holder = Holder();
            // A reply for a replaced instance deletes nothing, so its records are not removed from
            // the list file here.
            if (!holder || holder->generation_ != generation) return;
            Diagnostic(std::string("UploadBatchLog success:") + Bool(success) + ", message:" + message +
                       ", content:" + content.value_or(std::string()));
            if (!success) {
                holder->EndUpload();
                return;
            }
            UploadLogUtil* self = holder.get();
            // The raw pointer holds because the worker is a member of the same object: its
            // destructor runs queued tasks before the other members go. Deletion and the next take
            // share one task in this order, so the next batch cannot pick up records just removed.
            self->worker_.Post([self, shared, path = GlobalUtil::sLogInfoPath()] {
                self->DeleteLogInfo(path, *shared);
                self->NextBatch(path);
            });
        });
    } catch (const std::exception& e) {
        Diagnostic(std::string("UploadBatchLog e:") + e.what());
        // If the gateway call throws, no reply can be counted on to clear the flag.
        EndUpload();
    }
}

// A living instance has to reach this on every way out of an upload; a flag left set would make it
// skip all later uploads.
void UploadLogUtil::EndUpload() { uploadInFlight_ = false; }

void UploadLogUtil::DeleteLogInfo(const std::string& path, const std::vector<Record>& batch) {
    Diagnostic("=>DeleteLogInfoAsync");
    try {
        auto& list = ListAt(path);
        if (list.Records().empty()) {
            Diagnostic("DeleteLogInfoAsync  error! local list is empty! return");
            return;
        }
        const std::size_t removed = list.Remove(batch);
        // Sent records that are not found stay where they were: the next batch starts past them.
        uploadSkip_ += batch.size() - removed;
        // One write for the whole batch leaves the same file as one per record; saves queued
        // behind this write it with theirs.
        if (savesQueued_.load() == 0) {
            std::string error;
            if (!list.Flush(&error)) {
                NoteWriteFailure("DeleteLogInfoAsync e:", error);
                // The records have already left the memory list, so the upload goes on with the
                // next batch. The list still counts as changed, and the next flush tries the write
                // again.
                return;
            }
        }
        Diagnostic("<=DeleteLogInfoAsync");
    } catch (const std::exception& e) {
        Diagnostic(std::string("DeleteLogInfoAsync e:") + e.what());
    }
}

std::string UploadLogUtil::CommonParams(const std::optional<std::string>& extensionParam) const {
    auto& manager = V3SDKManager::Instance();
    // The ordered type keeps the keys in the order they are set here; the plain json type would
    // sort them.
    nlohmann::ordered_json params;
    params["client_id"] = manager.appInfo ? manager.appInfo->ClientId() : std::string(":");
    params["device_id"] = Foundation::DeviceUniqueIdentifier();
    params["account_id"] = manager.AccountId();
    params["character_id"] = manager.CharacterInfo().CharacterId;
    params["bundle_id"] = Foundation::BundleIdentifier();
    params["sdk_version"] = V3SDKManager::Version;
    params["device_info"] = GlobalUtil::sDeviceInfo();
    if (extensionParam) params["extension_param"] = *extensionParam;
    // By default dump throws on invalid UTF-8; the replace handler writes U+FFFD instead, so a
    // damaged value cannot stop the event.
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void UploadLogUtil::UploadCallback(const std::string& action, const std::string& code, const std::string& msg,
                                   const std::string& platform, const std::optional<std::string>& extensionParam) {
    try {
        Diagnostic("UploadCallback action:" + action + ", code:" + code + ", msg:" + msg + ", platform:" + platform);
        if (!isEnableLog_) {
            Diagnostic(std::string("UploadCallback return, do nothing, _isEnableLog:") + Bool(isEnableLog_));
            return;
        }
        SDKGateway::UploadLogInfo(action, code, msg, platform, CommonParams(extensionParam),
                                  [](bool success, const std::string& message, const std::optional<std::string>& content) {
                                      Diagnostic(std::string("UploadCallback success:") + Bool(success) +
                                                 ", message:" + message + ", content:" + content.value_or(std::string()));
                                  });
    } catch (...) {
    }
}

}  // namespace sdk
