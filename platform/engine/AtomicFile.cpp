#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {
namespace {

// A temporary file is ".<target>.tmp-" and mkostemp's six letters or digits: hidden, and of a
// shape no user gives a copy of their own (such as "prefs.json.backup"), so that clearing a dead
// writer's file never takes one of theirs.
constexpr std::string_view kTempLead = ".";
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kSuffixLength = 6;

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a link";
    return "not a plain file";
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool AtomicFile::IsTemporaryOf(std::string_view fileName, std::string_view targetName) {
    const std::size_t lead = kTempLead.size() + targetName.size() + kTempMark.size();
    if (targetName.empty() || fileName.size() != lead + kSuffixLength) return false;
    if (!fileName.starts_with(kTempLead) || fileName.substr(kTempLead.size(), targetName.size()) != targetName ||
        fileName.substr(kTempLead.size() + targetName.size(), kTempMark.size()) != kTempMark) {
        return false;
    }
    for (char c : fileName.substr(lead)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

bool AtomicFile::SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool AtomicFile::Replace(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                         bool syncFolder) {
    if (path.empty() || !path.has_filename()) {
        if (error != nullptr) *error = "no file path";
        return false;
    }
    std::string temp = (FolderOf(path) / (std::string(kTempLead) + path.filename().string() + std::string(kTempMark) +
                                          std::string(kSuffixLength, 'X')))
                           .string();
    auto fail = [&](const char* step, int code) {
        if (error != nullptr) *error = std::string(step) + " " + temp + ": " + std::strerror(code);
        return false;
    };
    // O_EXCL: the name is new, so nothing planted at it is followed or shared.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("create", errno);
    // Held until the rename: RemoveStale leaves a file alone while its writer is at work.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    auto abandon = [&](const char* step) {
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(step, code);
    };
    if (::fchmod(fd, 0600) != 0) return abandon("chmod");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("write");
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("sync");
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename");
    ::close(fd);
    // The rename is durable only once the folder's entry is on the disk; a failure there leaves
    // the new file in place, so it is not a failed write.
    if (syncFolder) (void)SyncFolder(FolderOf(path));
    return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::filesystem::path& path, std::uintmax_t limit, std::string& out,
                                        std::string* why, bool followLink) {
    out.clear();
    auto say = [&](ReadStatus status, std::string text) {
        if (why != nullptr) *why = std::move(text);
        return status;
    };
    // O_NONBLOCK: opening a FIFO without a writer, or a device, must not wait; the kind is
    // checked on the opened file, so nothing can be swapped in between the check and the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) return ReadStatus::Missing;
        // A socket does not open at all (ENXIO), a link is refused (ELOOP): tell those from a real failure.
        struct stat st {};
        const int found = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
        if (found == 0 && !S_ISREG(st.st_mode)) return say(ReadStatus::NotRegular, std::string("is ") + KindOf(st.st_mode));
        return say(ReadStatus::Failed, std::string("cannot be read: ") + std::strerror(code));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return say(ReadStatus::Failed, std::string("cannot be read: ") + std::strerror(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return say(ReadStatus::NotRegular, std::string("is ") + KindOf(st.st_mode));
    }
    auto tooLarge = [&](std::uintmax_t size, bool atLeast) {
        return say(ReadStatus::TooLarge, std::string("holds ") + (atLeast ? "more than " : "") + std::to_string(size) +
                                             " bytes, over the limit of " + std::to_string(limit));
    };
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return tooLarge(static_cast<std::uintmax_t>(st.st_size), false);
    }
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return say(ReadStatus::Failed, std::string("cannot be read: ") + std::strerror(code));
        }
        if (n == 0) break;
        // A file that grows while it is read, or that tells no size (as some system files do).
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return tooLarge(limit, true);
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

std::size_t AtomicFile::RemoveStale(const std::filesystem::path& path) {
    if (path.empty() || !path.has_filename()) return 0;
    const std::string target = path.filename().string();
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(path), ec);
    if (ec) return 0;
    std::size_t removed = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& entry = it->path();
        if (!IsTemporaryOf(entry.filename().string(), target)) continue;
        // Only plain files of this user; a link there is not followed.
        const int fd = ::open(entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        const bool plain = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid();
        // A writer that is still at work holds the lock; a dead one has released it.
        if (plain && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(entry.c_str(), &named) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino && ::unlink(entry.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

}  // namespace engine
