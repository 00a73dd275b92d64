#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace client {

// Ends a run whose frame never ends after a stop signal. The frame loop sees the signal only between
// frames, so a client stuck inside one would be killed from outside without a word about what it
// was doing. A thread beside the loop watches the signal's flag; when the loop has not ended
// `grace` after the flag rose, it writes the line the run left for that case (the step a scripted
// run waits for) and a line naming the frame, straight to the descriptors (the stuck frame may hold
// the stdio locks), then ends the process as the signal would have.
class StuckFrameGuard {
public:
    struct Options {
        std::chrono::milliseconds grace{2000};
        int out = 1;  // the run's line and the end's line
        int err = 2;  // the frame's line
        // Ends the process; by default the signal's own action (the status a killed client has).
        std::function<void(int signal)> end;
    };

    // `stop` holds the number of the stop signal once one came (0 before); a signal handler may
    // set it (it is lock-free).
    StuckFrameGuard(const std::atomic<int>& stop, Options options);
    ~StuckFrameGuard();  // stops watching
    StuckFrameGuard(const StuckFrameGuard&) = delete;
    StuckFrameGuard& operator=(const StuckFrameGuard&) = delete;

    // The loop's frame that is running (from 0), set before it starts.
    void FrameStarted(long long frame) { frame_.store(frame, std::memory_order_relaxed); }
    // The line told when the run is ended stuck (one line, no newline); empty for none.
    void SetWaitingFor(std::string line);
    // The loop is over: from now on nothing is ended (the summary after the loop may take its time).
    void LoopEnded();

private:
    void Watch();
    void Report(int signal);

    const std::atomic<int>& stop_;
    Options options_;
    std::atomic<long long> frame_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ended_ = false;
    std::string waitingFor_;
    std::thread watcher_;
};

}  // namespace client
