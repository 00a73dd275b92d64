#pragma once

#include <chrono>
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
// not start from the file, unless the owner rebuilt it from the file and says so (Readmit). An
// owner that reads where a short wait blocks nothing can have a failed read tried again before it
// counts (RetryFailedReads). Not thread-safe: one owner uses it.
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

    // A Read that fails is tried again up to `tries` times in all, the n-th wait `pause` * n long
    // (a descriptor, an I/O or a permission error may pass); only the last failure counts. Read
    // then blocks its thread for up to the sum of the waits.
    void RetryFailedReads(int tries, std::chrono::milliseconds pause);
    // The owner read the file again after a failed read (not through this guard: on another
    // thread, say) and what it holds now starts from the file: writes are allowed again, with one
    // line. Nothing when the file was not kept.
    void Readmit();

private:
    std::string owner_;
    std::filesystem::path path_;
    std::string instead_;
    bool kept_ = false;
    int tries_ = 1;
    std::chrono::milliseconds pause_{0};
};

}  // namespace engine
