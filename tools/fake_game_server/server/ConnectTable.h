#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fakeserver {

// One IPv4 TCP socket of this machine's table, as the kernel's socket diagnostics report it.
struct TcpSocket {
    int state = 0;  // the kernel's TCP state number (2 waits for its handshake, 10 listens)
    std::uint32_t sourceAddress = 0;  // host order
    int sourcePort = 0;
    std::uint32_t destinationAddress = 0;  // host order
    int destinationPort = 0;
    std::uint32_t acceptQueue = 0;  // of a listening socket: connections waiting to be accepted
};

constexpr int kTcpSynSent = 2;
constexpr int kTcpListen = 10;

// Reads the IPv4 TCP sockets in the given states (a mask of 1 << state) from the kernel; false,
// with the reason, when the table cannot be read. Linux only.
bool ReadTcpTable(std::uint32_t stateMask, std::vector<TcpSocket>& sockets, std::string& why);

// Appends the sockets of one netlink reply buffer to `sockets`; returns false on a reply that
// reports an error or does not parse, and sets `done` at the dump's end.
bool ParseTcpTableReply(const void* data, std::size_t size, std::vector<TcpSocket>& sockets, bool& done);

}  // namespace fakeserver
