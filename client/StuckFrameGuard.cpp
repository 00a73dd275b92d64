/*
 * A second thread polls the stop flag and, once it is set, gives the frame loop the grace time to
 * finish. LoopEnded calls the watcher off and joins it; otherwise the watcher reports the stuck
 * frame and calls the end function with the signal. The mutex guards ended_ and waitingFor_, which
 * the two threads share.
 */
#include "client/StuckFrameGuard.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>

namespace client {
namespace {

// Writes past stdio, whose lock the stuck frame may hold. A short write goes on from where it
// stopped, an interrupted one is retried, and other failures drop the rest.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void EndAsTheSignalWould(int signal) {
    // With the default action back, the raised signal ends the process so that its parent sees a
    // death by signal. Should it survive that, the exit status says the same: 143 for signal 15.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler sets the stop flag");

StuckFrameGuard::StuckFrameGuard(const std::atomic<int>& stop, Options options)
    : stop_(stop), options_(std::move(options)) {
    // Filled in before the thread starts, since Watch calls it unchecked.
    if (!options_.end) options_.end = EndAsTheSignalWould;
    watcher_ = std::thread([this] { Watch(); });
}

StuckFrameGuard::~StuckFrameGuard() { LoopEnded(); }

void StuckFrameGuard::SetWaitingFor(std::string line) {
    std::lock_guard<std::mutex> lock(mutex_);
    waitingFor_ = std::move(line);
}

void StuckFrameGuard::LoopEnded() {
    {
        // The lock is released before the join: Watch needs it to wake and return, and holding it
        // would block both threads.
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
}

void StuckFrameGuard::Watch() {
    // The flag is set in a signal handler, which cannot wake this thread: it is looked at often.
    constexpr auto kLook = std::chrono::milliseconds(50);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!ended_ && stop_.load() == 0) wake_.wait_for(lock, kLook);
    if (ended_) return;
    const int signal = stop_.load();
    // True as soon as the loop ends within the grace time; a wake without that keeps waiting.
    if (wake_.wait_for(lock, options_.grace, [this] { return ended_; })) return;
    // Report takes the same mutex, which cannot be locked twice by one thread.
    lock.unlock();
    Report(signal);
    options_.end(signal);
}

void StuckFrameGuard::Report(int signal) {
    std::string line;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        line = waitingFor_;
    }
    // What the frames before wrote is on its way out unless the stuck frame holds the stream.
    if (ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        funlockfile(stdout);
    }
    const long long frame = frame_.load(std::memory_order_relaxed);
    if (!line.empty()) WriteAll(options_.out, line + "\n");
    WriteAll(options_.err, "client: frame " + std::to_string(frame) + " never ended after signal " + std::to_string(signal) +
                               "; the run is ended in it\n");
    WriteAll(options_.out, "client: stopped in a frame that never ended\n");
}

}  // namespace client
