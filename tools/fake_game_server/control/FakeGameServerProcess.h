#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fakeserver {

// Runs the fake game server as a child process and talks to it over its control channel:
// commands go to its stdin, its report lines are collected from its stdout.
class FakeGameServerProcess {
public:
    using Clock = std::chrono::steady_clock;
    // A wait ends at once when the line comes or the program ends; the limit only ends a wait on a
    // program that hangs, and lies far above a start or an answer on a loaded machine.
    static constexpr std::chrono::milliseconds kDefaultWait{300000};

    // The program built beside the tests: $CLIENT_BUILD_DIR/tools/fake_game_server/fake_game_server.
    static std::string DefaultProgram();

    // Starts the program with the arguments and waits for it to listen; Started() tells.
    explicit FakeGameServerProcess(std::vector<std::string> args = {}, std::string program = DefaultProgram());
    ~FakeGameServerProcess();
    FakeGameServerProcess(const FakeGameServerProcess&) = delete;
    FakeGameServerProcess& operator=(const FakeGameServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }

    // Sends one command line.
    void Command(const std::string& line);
    // Waits for the first report line not yet taken that starts with `prefix`, and takes it.
    std::optional<std::string> WaitFor(const std::string& prefix, std::chrono::milliseconds wait = kDefaultWait);
    // Runs "echo" and waits for its answer: every command sent before it has run.
    bool Sync(std::chrono::milliseconds wait = kDefaultWait);
    // Report lines not yet taken that start with `prefix`.
    std::vector<std::string> Untaken(const std::string& prefix) const;
    // Every report line so far.
    std::vector<std::string> Lines() const;

    // Stops the program (quit, then end of its stdin) and waits for it.
    void Stop();

private:
    void ReadLoop(int fd);

    pid_t pid_ = -1;
    int toChild_ = -1;
    int port_ = 0;
    int syncCounter_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<bool> taken_;
    bool ended_ = false;
};

}  // namespace fakeserver
