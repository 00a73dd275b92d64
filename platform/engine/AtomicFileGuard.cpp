/*
 * Puts one latch, kept_, in front of the reads and whole-file writes of a single path: a Read that
 * ends in Failed sets it, and Replace checks it before touching the disk. Missing, NotRegular and
 * TooLarge leave it alone, so writing stays possible after them. A later Read that succeeds does
 * not clear it; Readmit does, once the owner's data starts from the file again.
 */
#include "platform/engine/AtomicFileGuard.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/engine/Debug.h"

namespace engine {

AtomicFileGuard::AtomicFileGuard(std::string owner, std::filesystem::path path, std::string instead)
    : owner_(std::move(owner)), path_(std::move(path)), instead_(std::move(instead)) {}

AtomicFile::ReadStatus AtomicFileGuard::Read(std::uintmax_t limit, std::string& out, std::string* why,
                                             bool followLink) {
    std::string reason;
    auto status = AtomicFile::Read(path_, limit, out, &reason, followLink);
    for (int attempt = 1; status == AtomicFile::ReadStatus::Failed && attempt < tries_; ++attempt) {
        // With tries_ at 3 and pause_ at 100 ms the waits are 100 and 200 ms. The default tries_
        // of 1 never enters the loop.
        std::this_thread::sleep_for(pause_ * attempt);
        status = AtomicFile::Read(path_, limit, out, &reason, followLink);
    }
    if (status == AtomicFile::ReadStatus::Failed && !kept_) {
        kept_ = true;
        // Treated as damage, the file would be replaced by what this run makes without it, and what
        // it holds (a key, accounts, events) would be lost when the disk or the permission recovers.
        Debug::LogError(owner_ + " " + path_.string() + " " + reason + "; " + instead_ +
                        ", and the file is kept as it is: not overwritten this run");
    }
    if (why != nullptr) *why = std::move(reason);
    return status;
}

void AtomicFileGuard::RetryFailedReads(int tries, std::chrono::milliseconds pause) {
    // The first read counts as a try, so zero or a negative number still means one read.
    tries_ = std::max(1, tries);
    pause_ = std::max(pause, std::chrono::milliseconds(0));
}

void AtomicFileGuard::Readmit() {
    if (!kept_) return;
    kept_ = false;
    Debug::Log(owner_ + " " + path_.string() + " read again; it is written again from now on");
}

bool AtomicFileGuard::Replace(std::string_view bytes, std::string* error, bool syncFolder) {
    if (kept_) {
        if (error != nullptr) *error = "it could not be read this run; not overwritten";
        return false;
    }
    return AtomicFile::Replace(path_, bytes, error, syncFolder);
}

}  // namespace engine
