// open() is defined here, so the C library's checked inline form of it must stay out.
#undef _FORTIFY_SOURCE
#include "tests/engine/WatchedFile.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

struct Watch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string path;
    std::string temporaryLead;  // the folder and ".<name>.tmp-" of the name's temporary files
    int error = 0;
    int failuresLeft = -1;  // opens still to fail; -1: every one
    int renameError = 0;
    int syncError = 0;
    bool hold = false;
    int held = 0;
    int opens = 0;
    int renames = 0;
};

Watch& W() {
    static Watch* watch = new Watch();
    return *watch;
}

std::atomic<bool> watching{false};

// The error an open of `path` fails with (0: none), after the wait of a held open.
int OnOpen(const char* path) {
    if (!watching.load() || path == nullptr) return 0;
    auto& w = W();
    std::unique_lock lock(w.mutex);
    if (w.path != path) return 0;
    ++w.opens;
    if (w.hold) {
        ++w.held;
        w.changed.notify_all();
        w.changed.wait(lock, [&] { return !w.hold; });
        --w.held;
    }
    if (w.error == 0 || w.failuresLeft == 0) return 0;
    if (w.failuresLeft > 0) --w.failuresLeft;
    return w.error;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (const int error = OnOpen(path); error != 0) {
        errno = error;
        return -1;
    }
    using Real = int (*)(const char*, int, ...);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "open"));
    return real(path, flags, mode);
}

extern "C" int rename(const char* from, const char* to) {
    if (watching.load() && to != nullptr) {
        auto& w = W();
        std::lock_guard lock(w.mutex);
        if (w.path == to) {
            ++w.renames;
            if (w.renameError != 0) {
                errno = w.renameError;
                return -1;
            }
        }
    }
    using Real = int (*)(const char*, const char*);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

extern "C" int fsync(int fd) {
    if (watching.load()) {
        // The file the descriptor is open on, by its name in the process's descriptor table.
        char target[4096];
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        auto& w = W();
        std::lock_guard lock(w.mutex);
        if (n > 0 && w.syncError != 0 && !w.temporaryLead.empty() &&
            std::string(target, static_cast<std::size_t>(n)).rfind(w.temporaryLead, 0) == 0) {
            errno = w.syncError;
            return -1;
        }
    }
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

namespace enginetest {

WatchedFile::WatchedFile(const std::filesystem::path& file) {
    auto& w = W();
    {
        std::lock_guard lock(w.mutex);
        w.path = file.string();
        std::error_code ec;
        // As the descriptor table names it: links in the folder's path resolved.
        const auto folder = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec).parent_path(), ec);
        w.temporaryLead = ec ? std::string() : (folder / ("." + file.filename().string() + ".tmp-")).string();
        w.error = 0;
        w.failuresLeft = -1;
        w.renameError = 0;
        w.syncError = 0;
        w.hold = false;
        w.opens = 0;
        w.renames = 0;
    }
    watching = true;
}

WatchedFile::~WatchedFile() {
    ReleaseOpens();
    watching = false;
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.path.clear();
    w.temporaryLead.clear();
    w.error = 0;
    w.renameError = 0;
    w.syncError = 0;
}

void WatchedFile::FailOpens(int error, int times) {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.error = error;
    w.failuresLeft = times < 0 ? -1 : times;
}

void WatchedFile::FailRenames(int error) {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.renameError = error;
}

void WatchedFile::FailSyncs(int error) {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.syncError = error;
}

void WatchedFile::HoldOpens() {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.hold = true;
}

bool WatchedFile::WaitForHeldOpen() {
    auto& w = W();
    std::unique_lock lock(w.mutex);
    return w.changed.wait_for(lock, std::chrono::minutes(2), [&] { return w.held > 0; });
}

void WatchedFile::ReleaseOpens() {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    w.hold = false;
    w.changed.notify_all();
}

int WatchedFile::opens() const {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    return w.opens;
}

int WatchedFile::renames() const {
    auto& w = W();
    std::lock_guard lock(w.mutex);
    return w.renames;
}

}  // namespace enginetest
