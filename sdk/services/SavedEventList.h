#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/AtomicFileGuard.h"
#include "sdk/services/EventListFile.h"

namespace sdk {

// The saved events as the list-file worker keeps them: the event list file is read once, at the
// first use (after removing the temporary files that writes which died half-way left), and the
// list is kept in memory from then on, so a save adds a record and a write, never a read. Changes
// made together are written once (Flush), and the file's bytes after a write are those the whole
// list gives (EventListFile::Write); records that the file's limit leaves out leave the memory
// too, so it holds one copy of the file's list. A file that cannot be read is kept
// (engine::AtomicFileGuard): the list reads as empty and nothing is added or written this run.
// Writes of other processes to the file after the first read are not seen: one client runs on a
// data folder. One thread only: the worker that owns it.
class SavedEventList {
public:
    using Record = EventListFile::Record;

    explicit SavedEventList(std::string path);

    const std::string& path() const { return path_; }
    // The records, oldest first.
    const EventListFile::List& Records();
    // Adds the record unless the list holds one of the same run and stamp.
    void Add(Record record);
    // Removes the records of the same run and stamp as these; how many were removed.
    std::size_t Remove(const std::vector<Record>& records);
    // Writes the list if it changed since it was read or written; false when that write failed
    // (error says why). `dropped` gets how many of the oldest records the file's limit left out.
    bool Flush(std::string* error = nullptr, std::size_t* dropped = nullptr);
    // The file could not be read: it is not written this run.
    bool kept() const { return file_.kept(); }

private:
    void Load();

    std::string path_;
    engine::AtomicFileGuard file_;
    bool loaded_ = false;
    bool changed_ = false;
    EventListFile::List list_;
    // For each run in the list, a stamp at least as high as its newest record's: a record past it
    // is new without a look through the list.
    std::unordered_map<std::string, std::int64_t> newest_;
};

}  // namespace sdk
