#include "sdk/services/SavedEventList.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace sdk {
namespace {

std::string Member(const EventListFile::Record& record, const char* key) {
    auto found = record.find(key);
    return found == record.end() ? std::string() : found->second;
}

// A record's identity in the list file: its run and its stamp, which is unique within a run.
bool SameRecord(const EventListFile::Record& a, const EventListFile::Record& b) {
    return Member(a, "timestamp") == Member(b, "timestamp") && Member(a, "trace_id") == Member(b, "trace_id");
}

std::optional<std::int64_t> Stamp(const EventListFile::Record& record) {
    const std::string text = Member(record, "timestamp");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

SavedEventList::SavedEventList(std::string path)
    : path_(std::move(path)), file_(EventListFile::Guard(path_, "no event is saved this run")) {}

void SavedEventList::Load() {
    if (loaded_) return;
    loaded_ = true;
    EventListFile::RemoveStaleTemporaries(path_);
    list_ = EventListFile::Read(file_).value_or(EventListFile::List());
    for (const auto& record : list_) {
        const auto stamp = Stamp(record);
        auto& newest = newest_[Member(record, "trace_id")];
        // A stamp that is no number could equal any text: the run is always looked through.
        newest = stamp ? std::max(newest, *stamp) : INT64_MAX;
    }
}

const EventListFile::List& SavedEventList::Records() {
    Load();
    return list_;
}

void SavedEventList::Add(Record record) {
    Load();
    if (file_.kept()) return;
    const auto stamp = Stamp(record);
    const auto run = newest_.find(Member(record, "trace_id"));
    // A run's stamps rise, so a record of this run is mostly past its newest and new.
    const bool surelyNew = run == newest_.end() || (stamp && *stamp > run->second);
    if (!surelyNew) {
        for (const auto& saved : list_) {
            if (SameRecord(saved, record)) return;
        }
    }
    auto& newest = newest_[Member(record, "trace_id")];
    newest = stamp ? std::max(newest, *stamp) : INT64_MAX;
    list_.push_back(std::move(record));
    changed_ = true;
}

std::size_t SavedEventList::Remove(const std::vector<Record>& records) {
    Load();
    std::size_t removed = 0;
    for (const auto& record : records) {
        for (auto it = list_.begin(); it != list_.end(); ++it) {
            if (SameRecord(*it, record)) {
                list_.erase(it);
                ++removed;
                break;
            }
        }
    }
    if (removed > 0) changed_ = true;
    return removed;
}

bool SavedEventList::Flush(std::string* error, std::size_t* dropped) {
    if (dropped != nullptr) *dropped = 0;
    if (!changed_) return true;
    std::size_t gone = 0;
    const bool written = EventListFile::Write(file_, list_, error, &gone);
    // What does not fit the file leaves the memory as well, written or not: the list never holds
    // more than one file's worth.
    list_.erase(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(std::min(gone, list_.size())));
    if (dropped != nullptr) *dropped = gone;
    // A failed write is tried again at the next flush.
    changed_ = !written;
    return written;
}

}  // namespace sdk
