#pragma once

#include <cstdint>

namespace app {

// The state word of one game-server connection.
enum class SocketState : std::int32_t {
    Idle = 0,            // new, handshake in progress, or being released after a report
    Connecting = 1,      // established: frames are written and received messages dispatched
    ConnectSucceed = 2,  // connected and receiving; not yet reported by the main thread
    ConnectFailed = 3,   // the connect could not start or failed
    Disconnect = 4,      // the connection ended or broke
};

}  // namespace app
