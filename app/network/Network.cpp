#include "app/network/Network.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>

#include <asio/post.hpp>
#include <asio/write.hpp>

#include <exception>
#include <limits>

#include "protocol/MsgFactory.h"

namespace app {

std::shared_ptr<Network> Network::Create(asio::io_context& io, const msg::MsgFactory& factory) {
    return std::shared_ptr<Network>(new Network(io, factory));
}

Network::Network(asio::io_context& io, const msg::MsgFactory& factory)
    : io_(io), socket_(io), cutter_(factory) {
    asio::error_code ec;
    socket_.open(asio::ip::tcp::v4(), ec);  // a failure shows when connecting
}

Network::~Network() = default;

bool Network::ChangeState(SocketState expected, SocketState desired) {
    return socketState_.compare_exchange_strong(expected, desired, std::memory_order_acq_rel);
}

void Network::Connect(const std::string& address, std::int32_t port) {
    cutter_.Clear();
    asio::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec || !ip.is_v4() || port < 0 || port > 65535) {
        SetState(SocketState::ConnectFailed);
        return;
    }
    const asio::ip::tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    try {
        socket_.async_connect(endpoint, [self = shared_from_this()](const asio::error_code& e) {
            self->SocketConnectCallBack(e);
        });
    } catch (const std::exception&) {
        SetState(SocketState::ConnectFailed);
    }
}

void Network::SocketConnectCallBack(const asio::error_code& ec) {
    if (Disposed()) return;
    if (ec) {
        ChangeState(SocketState::Idle, SocketState::ConnectFailed);
        return;
    }
    // The receive is posted before the state is published, so that the send pump never
    // touches the socket while the receive path is still setting it up.
    try {
        PostReceive();
    } catch (const std::exception&) {
        ChangeState(SocketState::Idle, SocketState::ConnectFailed);
        return;
    }
    ChangeState(SocketState::Idle, SocketState::ConnectSucceed);
}

void Network::PostReceive() {
    const auto target = cutter_.ReceiveTarget();
    if (target.empty()) {  // cannot happen with frames that fit; never spin on it
        SetState(SocketState::Disconnect);
        return;
    }
    socket_.async_read_some(asio::buffer(target.data(), target.size()),
                            [self = shared_from_this()](const asio::error_code& e, std::size_t n) {
                                self->ReceiveCallBack(e, n);
                            });
}

void Network::ReceiveCallBack(const asio::error_code& ec, std::size_t count) {
    if (Disposed()) return;
    if (ec || count == 0) {  // closed by the server (end of stream) or failed
        SetState(SocketState::Disconnect);
        return;
    }
    try {
        AfterCut(cutter_.Received(static_cast<std::int32_t>(count), receiveQueue_));
    } catch (const std::exception&) {
        SetState(SocketState::Disconnect);
    }
}

void Network::AfterCut(FrameCutter::Result result) {
    for (;;) {
        switch (result) {
            case FrameCutter::Result::NeedMore:
                PostReceive();
                return;
            case FrameCutter::Result::ProtocolError:
                SetState(SocketState::Disconnect);
                return;
            case FrameCutter::Result::QueueFull:
                // Back-pressure: stop receiving until the main thread takes a message. Both
                // sides only exchange the gate, so either this thread learns of a freed slot or
                // the main thread learns of the pause and posts the resume.
                if (receiveGate_.exchange(kGatePaused, std::memory_order_acq_rel) != kGateKicked) return;
                if (auto expected = kGatePaused;
                    !receiveGate_.compare_exchange_strong(expected, kGateOpen, std::memory_order_acq_rel)) {
                    return;  // the main thread saw the pause and posted the resume
                }
                result = cutter_.Cut(receiveQueue_);
                break;
        }
    }
}

void Network::ResumeReceive() {
    if (Disposed()) return;
    try {
        AfterCut(cutter_.Cut(receiveQueue_));
    } catch (const std::exception&) {
        SetState(SocketState::Disconnect);
    }
}

Network::ReceiveNode Network::GetRecievePD() {
    ReceiveNode node;
    if (!receiveQueue_.TryPopNode(node)) return node;
    if (receiveGate_.exchange(kGateKicked, std::memory_order_acq_rel) == kGatePaused) {
        asio::post(io_, [self = shared_from_this()] { self->ResumeReceive(); });
    }
    return node;
}

void Network::Disconnect() {
    if (GetState() != SocketState::Connecting) return;
    asio::post(io_, [self = shared_from_this()] { self->SocketDisconnectCallBack(); });
}

void Network::SocketDisconnectCallBack() {
    asio::error_code ec;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    if (!Disposed()) SetState(SocketState::Disconnect);
}

void Network::SendPB(std::int32_t code, std::shared_ptr<const Message> message) {
    if (!message) return;
    FlushSendBacklog();
    if (!sendBacklog_.empty() || !sendQueue_.PushNode(code, std::move(message))) {
        sendBacklog_.emplace_back(code, std::move(message));
    }
}

void Network::FlushSendBacklog() {
    while (!sendBacklog_.empty()) {
        auto& [code, message] = sendBacklog_.front();
        if (!sendQueue_.PushNode(code, std::move(message))) return;
        sendBacklog_.pop_front();
    }
}

bool Network::Update() {
    if (GetState() != SocketState::Connecting) return true;
    SendNode node;
    while (sendQueue_.TryPopNode(node)) {
        const std::size_t size = node.value->ByteSizeLong();
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 8) return false;
        sendMString_.resize(size + 8);
        std::uint8_t* p = sendMString_.data();
        p = google::protobuf::io::CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(size + 4), p);
        p = google::protobuf::io::CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(node.msgCode), p);
        node.value->SerializeWithCachedSizesToArray(p);
        node.value.reset();
        asio::error_code ec;
        asio::write(socket_, asio::buffer(sendMString_), ec);
        if (ec) SetState(SocketState::Disconnect);  // the pass goes on; those messages are gone
    }
    return true;
}

void Network::Dispose() {
    if (disposed_.exchange(true)) return;
    // The socket itself closes when the last holder lets go, so that the send pump never writes
    // to a descriptor closed under it; here pending operations end and the peer sees the close.
    asio::post(io_, [self = shared_from_this()] {
        asio::error_code ec;
        self->socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        self->socket_.cancel(ec);
    });
}

}  // namespace app
