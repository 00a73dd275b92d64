#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "client/StuckFrameGuard.h"

namespace {

using client::StuckFrameGuard;
using namespace std::chrono_literals;

// What a descriptor received, read once the writer end is closed.
class Pipe {
public:
    Pipe() { ok_ = ::pipe(fds_) == 0; }
    ~Pipe() {
        CloseWriter();
        if (ok_) ::close(fds_[0]);
    }
    bool ok() const { return ok_; }
    int writer() const { return fds_[1]; }
    void CloseWriter() {
        if (ok_ && fds_[1] >= 0) ::close(fds_[1]);
        fds_[1] = -1;
    }
    std::string ReadAll() {
        CloseWriter();
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = ::read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    int fds_[2] = {-1, -1};
    bool ok_ = false;
};

// A frame that never ends after the stop signal: the guard tells the step the run waited for and
// the frame, and ends the run as the signal would.
TEST(StuckFrameGuardTest, AFrameThatNeverEndsAfterTheSignalIsToldAndEnded) {
    Pipe out, err;
    ASSERT_TRUE(out.ok() && err.ok());
    std::atomic<int> stop{0};
    std::atomic<int> endedWith{0};
    {
        StuckFrameGuard guard(stop, {20ms, out.writer(), err.writer(), [&endedWith](int signal) { endedWith = signal; }});
        guard.FrameStarted(41);
        guard.SetWaitingFor("tour: step failed: stopped while waiting for UIBag/mCloseBtn (step 7 of 30)");
        guard.FrameStarted(42);
        // The frame is stuck from here on; the signal comes.
        stop = SIGTERM;
        for (int i = 0; i < 100000 && endedWith == 0; ++i) std::this_thread::sleep_for(1ms);
        EXPECT_EQ(endedWith, SIGTERM);
        guard.LoopEnded();
    }
    EXPECT_EQ(out.ReadAll(),
              "tour: step failed: stopped while waiting for UIBag/mCloseBtn (step 7 of 30)\n"
              "client: stopped in a frame that never ended\n");
    EXPECT_EQ(err.ReadAll(), "client: frame 42 never ended after signal 15; the run is ended in it\n");
}

// A loop that ends after the signal, or never gets one, is left alone.
TEST(StuckFrameGuardTest, ALoopThatEndsIsNeverEnded) {
    struct Case {
        const char* what;
        bool signalled;
    };
    for (const Case c : {Case{"signalled, the frame then ends", true}, Case{"no signal", false}}) {
        SCOPED_TRACE(c.what);
        Pipe out, err;
        ASSERT_TRUE(out.ok() && err.ok());
        std::atomic<int> stop{0};
        std::atomic<int> endedWith{0};
        {
            // A grace far above the frame that ends.
            StuckFrameGuard guard(stop, {60s, out.writer(), err.writer(), [&endedWith](int signal) { endedWith = signal; }});
            guard.SetWaitingFor("tour: step failed: stopped while waiting for the sign-in road (step 1 of 3)");
            if (c.signalled) stop = SIGINT;
            std::this_thread::sleep_for(100ms);
            guard.LoopEnded();
        }
        EXPECT_EQ(endedWith, 0);
        EXPECT_EQ(out.ReadAll(), "");
        EXPECT_EQ(err.ReadAll(), "");
    }
}

}  // namespace
