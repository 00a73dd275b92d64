#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/AtomicFile.h"

namespace engine {

// One stored file as the reader that also rewrites it sees it (the stored settings, the key
// store's key, the user table, the event list): reads through AtomicFile::Read, writes through
// AtomicFile::Replace, and the one rule for a file that is there but cannot be read (Failed: a
// permission, I/O or descriptor error, not damaged content). Such a file is kept as it is: from
// that read on, Replace refuses for the rest of this guard's life, which is the run of its owner,
// and one error line (at the first failure only) says so and what the owner does instead. A later
// read that succeeds reads the file, but writes stay refused: what the owner made meanwhile did
// not start from the file. Not thread-safe: one owner uses it.
class AtomicFileGuard {
public:
    // `owner` leads the line ("stored settings"); `instead` says what the owner does without the
    // file ("starting empty").
    AtomicFileGuard(std::string owner, std::filesystem::path path, std::string instead);

    const std::filesystem::path& path() const { return path_; }
    AtomicFile::ReadStatus Read(std::uintmax_t limit, std::string& out, std::string* why = nullptr,
                                bool followLink = true);
    // False without writing once a read failed (error says so).
    bool Replace(std::string_view bytes, std::string* error = nullptr, bool syncFolder = true);
    // A read failed: the file is not written over this run.
    bool kept() const { return kept_; }

private:
    std::string owner_;
    std::filesystem::path path_;
    std::string instead_;
    bool kept_ = false;
};

}  // namespace engine
