#pragma once

#include <cstdint>

namespace app {

// Connection events on the bus, published without arguments on the main thread.
enum NetworkEventID : std::int32_t {
    NetworkEventIDStart = 30000,  // start of the range; never published
    ConnectSucceed = 30001,       // a connection is established and accepts sends
    ConnectFailed = 30002,        // a connect failed; the connection is gone
    DisConnect = 30003,           // a connection ended or broke; the connection is gone
    ReachabilityChanged = 30004,  // the platform's network reachability changed
    NetworkEventIDEnd = 30005,    // end of the range; never published
};

}  // namespace app
