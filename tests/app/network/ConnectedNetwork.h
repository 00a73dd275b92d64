#pragma once

#include <cstdint>
#include <memory>

#include "app/network/Network.h"
#include "app/network/SocketWorker.h"
#include "protocol/MsgFactory.h"
#include "tests/app/network/NetworkTestSupport.h"

namespace nettest {

// A network connected to a local port and past its connect step, ready to send; none when it does
// not connect in time.
inline std::shared_ptr<app::Network> ConnectedNetwork(app::SocketWorker& worker, std::int32_t port) {
    auto network = app::Network::Create(worker.Context(), msg::MsgFactory::Instance(), app::Network::Limits());
    network->Connect("127.0.0.1", port);
    if (!WaitUntil([&] { return network->GetState() == app::SocketState::ConnectSucceed; })) return nullptr;
    if (!network->ChangeState(app::SocketState::ConnectSucceed, app::SocketState::Connecting)) return nullptr;
    return network;
}

}  // namespace nettest
