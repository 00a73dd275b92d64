/*
 * Measures how long a TCP connect takes, on a thread of its own. Start launches the worker,
 * Measure returns the milliseconds or -1, and Finish publishes them to the polling thread.
 */
#include "features/login/LoginPing.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace features::login {
namespace {

// -1 unless a TCP connection to address:port opens within the time-out.
std::int64_t Measure(const std::string& address, int port, int timeoutMs) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // inet_pton takes a dotted IPv4 address and resolves no host names, so a name ends here with
    // -1.
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return -1;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // Non-blocking, so that connect returns at once and poll can limit the wait.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t result = -1;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        rc = ::poll(&p, 1, timeoutMs);
        int error = 0;
        socklen_t len = sizeof error;
        // A refused connection also wakes poll, so SO_ERROR has to tell success from failure.
        rc = (rc == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) ? 0 : -1;
    }
    if (rc == 0) {
        result = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(fd);
    return result;
}

}  // namespace

std::shared_ptr<LoginPing> LoginPing::Start(const std::string& address, int port, float timeoutSeconds) {
    auto ping = std::make_shared<LoginPing>();
    // 2.5 seconds become 2500 ms; zero, negative values, NaN and 60 or more fall back to 1000 ms.
    const int timeoutMs = timeoutSeconds > 0.0f && timeoutSeconds < 60.0f ? static_cast<int>(timeoutSeconds * 1000.0f) : 1000;
    // The raw pointer stays valid because the destructor joins the worker before the members go.
    ping->worker_ = std::thread([raw = ping.get(), address, port, timeoutMs] { raw->Finish(Measure(address, port, timeoutMs)); });
    return ping;
}

LoginPing::~LoginPing() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace features::login
