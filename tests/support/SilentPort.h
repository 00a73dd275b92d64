#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

// A loopback port where a connect never completes, as at an address that drops packets: a
// listener with an accept queue of one that is never accepted, and already holds a connection of
// its own, so that Linux drops every later opening (the connect waits for the system's time-out,
// minutes). Held for the object's life.
class SilentPort {
public:
    SilentPort() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        plug_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (plug_ < 0 || ::connect(plug_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
        // The plug counts once the listener holds it, ready to be accepted (it never is).
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(std::chrono::minutes(1)).count())) != 1) return;
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() {
        if (plug_ >= 0) ::close(plug_);
        if (listener_ >= 0) ::close(listener_);
    }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;

    // 0 when the port could not be made silent.
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int plug_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
