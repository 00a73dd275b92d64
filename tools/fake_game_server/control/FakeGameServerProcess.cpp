/*
 * Starts a child process with one end of a socket pair as its stdin and a pipe as its stdout, and
 * turns its output into lines that callers can wait for. The constructor starts a thread on
 * ReadLoop, which appends to lines_; WaitFor, Sync and Untaken search there, and taken_ keeps one
 * line from answering two waits. mutex_ guards lines_, taken_ and ended_, and changed_ signals
 * their changes. Stop ends the child before it joins the thread, which reads until the output
 * closes.
 */
#include "tools/fake_game_server/control/FakeGameServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace fakeserver {

std::string FakeGameServerProcess::DefaultProgram() {
    const char* build = std::getenv("CLIENT_BUILD_DIR");
    return std::string(build ? build : ".") + "/tools/fake_game_server/fake_game_server";
}

FakeGameServerProcess::FakeGameServerProcess(std::vector<std::string> args, std::string program) {
    // The commands go over a socket rather than a pipe so that a write to a child that has died
    // fails with EPIPE instead of killing this process with SIGPIPE.
    int in[2];
    int out[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The descriptors are close-on-exec, but the copies that dup2 makes on 0 and 1 are not, so
    // these stay open in the child.
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must stay unchanged until the spawn returns.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        ::close(in[1]);
        ::close(out[0]);
        return;
    }
    toChild_ = in[1];
    reader_ = std::thread([this, fd = out[0]] { ReadLoop(fd); });
    // The prefix is 10 characters long, so "LISTENING 40123" gives port 40123. Without such a line
    // port_ stays 0 and Started() is false.
    if (auto line = WaitFor("LISTENING ")) port_ = std::atoi(line->c_str() + 10);
}

FakeGameServerProcess::~FakeGameServerProcess() { Stop(); }

void FakeGameServerProcess::ReadLoop(int fd) {
    std::string buffer;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t eol;
        std::lock_guard<std::mutex> guard(mutex_);
        // A read may end in the middle of a line: "A\nB\nOK" stores A and B and leaves "OK" in the
        // buffer for the next read to complete.
        while ((eol = buffer.find('\n')) != std::string::npos) {
            lines_.push_back(buffer.substr(0, eol));
            taken_.push_back(false);
            buffer.erase(0, eol + 1);
        }
        changed_.notify_all();
    }
    ::close(fd);
    std::lock_guard<std::mutex> guard(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void FakeGameServerProcess::Command(const std::string& line) {
    if (toChild_ < 0) return;
    std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        // send may take only part of the text, so the loop goes on from `done`. On an error the
        // rest of the command is dropped without a report; a caller notices when its WaitFor or
        // Sync fails.
        const ssize_t n = ::send(toChild_, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::optional<std::string> FakeGameServerProcess::WaitFor(const std::string& prefix, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The lines are searched before ended_ is checked, so one that came just before the child
        // ended is still found. The search starts at 0 because waits for other prefixes may have
        // passed over earlier lines.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (!taken_[i] && lines_[i].compare(0, prefix.size(), prefix) == 0) {
                taken_[i] = true;
                return lines_[i];
            }
        }
        if (ended_) return std::nullopt;
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && Clock::now() >= deadline) {
            return std::nullopt;
        }
    }
}

bool FakeGameServerProcess::Sync(std::chrono::milliseconds wait) {
    // A new number for each call keeps a late "OK sync-1" from answering the call that waits for
    // "OK sync-2".
    const std::string token = "sync-" + std::to_string(++syncCounter_);
    Command("echo " + token);
    return WaitFor("OK " + token, wait).has_value();
}

std::vector<std::string> FakeGameServerProcess::Untaken(const std::string& prefix) const {
    std::lock_guard<std::mutex> guard(mutex_);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!taken_[i] && lines_[i].compare(0, prefix.size(), prefix) == 0) out.push_back(lines_[i]);
    }
    return out;
}

std::vector<std::string> FakeGameServerProcess::Lines() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return lines_;
}

void FakeGameServerProcess::Stop() {
    // Each handle is reset once it is dealt with, so the destructor may call Stop again after an
    // explicit Stop.
    if (toChild_ >= 0) {
        Command("quit");
        ::close(toChild_);
        toChild_ = -1;
    }
    if (pid_ > 0) {
        // A server stuck writing to a client that no longer reads is killed after a while.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
}

}  // namespace fakeserver
