/*
 * Asks the Linux kernel over a netlink socket for its IPv4 TCP sockets and turns the binary answer
 * into TcpSocket entries. ReadTcpTable sends one dump request and receives buffers until
 * ParseTcpTableReply, which walks the messages in each, sets `done`. Entries add up in `sockets`
 * across buffers, so after a failure it may hold part of the table.
 */
#include "tools/fake_game_server/server/ConnectTable.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fakeserver {
namespace {

// A table larger than this is not this machine's loopback tests: stop reading rather than grow.
constexpr std::size_t kMaxSockets = 1 << 16;

}  // namespace

bool ParseTcpTableReply(const void* data, std::size_t size, std::vector<TcpSocket>& sockets, bool& done) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    while (size - at >= sizeof(nlmsghdr)) {
        nlmsghdr header;
        std::memcpy(&header, bytes + at, sizeof header);
        // nlmsg_len counts the header too. A smaller value, such as 0, would keep the walk on the
        // same message, and a larger one than the bytes left would read past the buffer.
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > size - at) return false;
        if (header.nlmsg_type == NLMSG_DONE) {
            done = true;
            return true;
        }
        if (header.nlmsg_type == NLMSG_ERROR) return false;
        if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY) {
            if (header.nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) return false;
            inet_diag_msg msg;
            std::memcpy(&msg, bytes + at + NLMSG_HDRLEN, sizeof msg);
            // Past the limit entries are dropped, but the walk goes on, so the end of the dump is
            // still found.
            if (msg.idiag_family == AF_INET && sockets.size() < kMaxSockets) {
                TcpSocket s;
                s.state = msg.idiag_state;
                s.sourceAddress = ntohl(msg.id.idiag_src[0]);
                s.sourcePort = ntohs(msg.id.idiag_sport);
                s.destinationAddress = ntohl(msg.id.idiag_dst[0]);
                s.destinationPort = ntohs(msg.id.idiag_dport);
                s.acceptQueue = msg.idiag_rqueue;
                sockets.push_back(s);
            }
        }
        // Messages start on 4-byte boundaries: a length of 74 gives a step of 76. The last one may
        // lack its padding, and stopping there keeps `at` from passing `size`, where the unsigned
        // `size - at` would wrap.
        const std::size_t step = NLMSG_ALIGN(header.nlmsg_len);
        if (step > size - at) break;
        at += step;
    }
    return true;
}

bool ReadTcpTable(std::uint32_t stateMask, std::vector<TcpSocket>& sockets, std::string& why) {
    sockets.clear();
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) {
        why = std::string("no socket diagnostics: ") + std::strerror(errno);
        return false;
    }
    // The kernel answers at once; the limit only keeps a broken answer from hanging the server.
    timeval limit{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } ask{};
    ask.header.nlmsg_len = sizeof ask;
    ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.request.sdiag_family = AF_INET;
    ask.request.sdiag_protocol = IPPROTO_TCP;
    // Bit n selects state n: for SYN-sent (2) and listening (10) the mask is 4 + 1024 = 1028.
    ask.request.idiag_states = stateMask;
    // The port id left at 0 addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) != static_cast<ssize_t>(sizeof ask)) {
        why = std::string("the socket table cannot be asked for: ") + std::strerror(errno);
        ::close(fd);
        return false;
    }
    alignas(nlmsghdr) static thread_local unsigned char buffer[1 << 15];
    bool done = false;
    while (!done) {
        // A dump may span several datagrams, and each recv returns one. If none comes within the
        // time limit, recv fails and the read ends with an error.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || !ParseTcpTableReply(buffer, static_cast<std::size_t>(n), sockets, done)) {
            // The reason is built before the close, which could change errno.
            why = n < 0 ? std::string("the socket table cannot be read: ") + std::strerror(errno) : "a socket table reply that does not parse";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace fakeserver
