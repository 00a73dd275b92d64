#include "platform/engine/FileSettingsStore.h"

#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

#include "nlohmann/json.hpp"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"

namespace engine {
namespace {

constexpr std::size_t kMaxFileBytes = 16u << 20;
// Half a unit in the last place above the largest float: from here on a number rounds to infinity.
constexpr double kFloatRoundsToInfinity = 0x1.ffffffp+127;

// The file's entries: those of the wrong shape, numbers that are no int32 under "i" and numbers
// outside float under "f" are left out (each of the latter with a log line); `damaged` when the text is no JSON object.
std::map<std::string, SettingValue> ParseSettings(const std::string& text, const std::string& context, bool& damaged) {
    std::map<std::string, SettingValue> out;
    damaged = false;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        damaged = true;
        return out;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || v.size() != 1) continue;
        if (auto i = v.find("i"); i != v.end() && i->is_number()) {
            // Unsigned numbers are compared as such: read as signed, 2^64 - 1 would wrap to -1.
            // Integers beyond 64 bits arrive as floating numbers and never fit.
            const bool fits = i->is_number_unsigned()
                                  ? i->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                  : i->is_number_integer() && std::in_range<std::int32_t>(i->get<std::int64_t>());
            if (fits) {
                out[it.key()] = static_cast<std::int32_t>(i->get<std::int64_t>());
            } else {
                Debug::LogWarning("stored settings " + context + ": " + it.key() + " is not an int in range; left out");
            }
        } else if (auto f = v.find("f"); f != v.end() && f->is_number()) {
            const double d = f->get<double>();
            if (std::fabs(d) < kFloatRoundsToInfinity) {
                // Just above the largest float still rounds to it; the cast is not left to decide.
                constexpr float kMax = std::numeric_limits<float>::max();
                out[it.key()] = std::fabs(d) > kMax ? (d > 0 ? kMax : -kMax) : static_cast<float>(d);
            } else {
                Debug::LogWarning("stored settings " + context + ": " + it.key() + " is beyond the float range; left out");
            }
        } else if (auto s = v.find("s"); s != v.end() && s->is_string()) {
            out[it.key()] = s->get<std::string>();
        }
    }
    return out;
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file)
    : file_(std::move(file)), guard_("stored settings", file_, "starting empty") {
    guard_.RetryFailedReads(kReadTries, kRetryPause);
}

std::map<std::string, SettingValue> FileSettingsStore::Values(AtomicFile::ReadStatus status, const std::string& text,
                                                              const std::string& why) const {
    switch (status) {
        case AtomicFile::ReadStatus::Missing: return {};
        case AtomicFile::ReadStatus::NotRegular:
            // Read as missing: the first save puts a settings file in its place.
            Debug::LogError("stored settings " + file_.string() + " " + why + ", not a file; starting empty");
            return {};
        case AtomicFile::ReadStatus::Failed: return {};  // the guard said so
        case AtomicFile::ReadStatus::TooLarge:
            Debug::LogError("stored settings " + file_.string() + " are too large (" + why + "); starting empty");
            return {};
        case AtomicFile::ReadStatus::Ok: break;
    }
    bool damaged = false;
    auto values = ParseSettings(text, file_.string(), damaged);
    if (damaged) Debug::LogError("stored settings " + file_.string() + " are damaged; starting empty");
    return values;
}

std::map<std::string, SettingValue> FileSettingsStore::Read() {
    // What a write that died half-way left beside the file.
    AtomicFile::RemoveStale(file_);
    std::string text;
    std::string why;
    const auto status = guard_.Read(kMaxFileBytes, text, &why);
    return Values(status, text, why);
}

std::optional<std::map<std::string, SettingValue>> FileSettingsStore::ReadAgain() {
    std::string text;
    std::string why;
    auto status = AtomicFile::Read(file_, kMaxFileBytes, text, &why);
    for (int attempt = 1; status == AtomicFile::ReadStatus::Failed && attempt < kReadTries; ++attempt) {
        std::this_thread::sleep_for(kRetryPause * attempt);
        status = AtomicFile::Read(file_, kMaxFileBytes, text, &why);
    }
    if (status == AtomicFile::ReadStatus::Failed) return std::nullopt;
    return Values(status, text, why);
}

bool FileSettingsStore::SyncFolder(const std::filesystem::path& folder) { return AtomicFile::SyncFolder(folder); }

bool FileSettingsStore::Write(const std::map<std::string, SettingValue>& values) {
    // The failed read's line said that the file is kept; a refusal at every save would repeat it.
    if (guard_.kept()) return false;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            j[k] = {{"i", *i}};
        } else if (auto* f = std::get_if<float>(&v)) {
            // JSON has no NaN or infinity; such a float is stored as 0.
            j[k] = {{"f", std::isfinite(*f) ? *f : 0.0f}};
        } else {
            j[k] = {{"s", std::get<std::string>(v)}};
        }
    }
    const std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    if (file_.has_parent_path()) std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!guard_.Replace(text, &error, false)) {
        // A full or failing disk refuses every save: the first says so for the run.
        if (!writeFailureSaid_) {
            writeFailureSaid_ = true;
            Debug::LogError("stored settings: cannot replace " + file_.string() + " (" + error +
                            "); changes are kept for this run only, and later saves that fail say nothing more");
        }
        return false;
    }
    // The rename is durable only once the folder's entry is on the disk.
    if (!SyncFolder(folder)) Debug::LogWarning("stored settings: cannot flush the folder of " + file_.string());
    return true;
}

}  // namespace engine
