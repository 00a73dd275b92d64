#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace features::login {

// The round trip to a game-server address, measured as a TCP connect to its port on a worker
// thread; polled from the main thread once per frame. A ping that fails, is refused or has not
// answered within its time-out is done with a time of -1. Destroying it waits for the worker,
// which never runs longer than the time-out.
class LoginPing {
public:
    static std::shared_ptr<LoginPing> Start(const std::string& address, int port, float timeoutSeconds);

    LoginPing() = default;
    virtual ~LoginPing();
    LoginPing(const LoginPing&) = delete;
    LoginPing& operator=(const LoginPing&) = delete;

    virtual bool isDone() const { return done_.load(std::memory_order_acquire); }
    // Milliseconds; -1 for a failed ping. Read once isDone.
    virtual std::int64_t time() const { return time_.load(std::memory_order_acquire); }

protected:
    void Finish(std::int64_t ms) {
        time_.store(ms, std::memory_order_release);
        done_.store(true, std::memory_order_release);
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<std::int64_t> time_{-1};
    std::thread worker_;
};

}  // namespace features::login
