#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// mkostemp's suffix: six letters or digits.
constexpr std::size_t kSuffixLength = 6;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

bool AtomicFile::IsTemporaryOf(std::string_view fileName, std::string_view targetName) {
    if (targetName.empty() || fileName.size() != targetName.size() + 1 + kSuffixLength) return false;
    if (fileName.substr(0, targetName.size()) != targetName || fileName[targetName.size()] != '.') return false;
    for (char c : fileName.substr(targetName.size() + 1)) {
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
    std::string temp = path.string() + ".XXXXXX";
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
