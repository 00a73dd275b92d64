#include "app/network/Network.h"

#include <poll.h>
#include <sys/socket.h>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>

#include <asio/post.hpp>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>

#include "platform/engine/Debug.h"
#include "protocol/MsgFactory.h"

namespace app {

std::shared_ptr<Network> Network::Create(asio::io_context& io, const msg::MsgFactory& factory) {
    return Create(io, factory, Limits{});
}

std::shared_ptr<Network> Network::Create(asio::io_context& io, const msg::MsgFactory& factory, Limits limits) {
    return std::shared_ptr<Network>(new Network(io, factory, limits));
}

Network::Network(asio::io_context& io, const msg::MsgFactory& factory, Limits limits)
    : io_(io), limits_(limits), socket_(io), cutter_(factory) {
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
    // touches the socket while the receive path is still setting it up. The connect is
    // recorded first: the receive may end before the state is published, and the main thread
    // still owes the connect its report.
    connected_.store(true, std::memory_order_release);
    try {
        PostReceive();
    } catch (const std::exception&) {
        connected_.store(false, std::memory_order_release);
        ChangeState(SocketState::Idle, SocketState::ConnectFailed);
        return;
    }
    ChangeState(SocketState::Idle, SocketState::ConnectSucceed);
}

void Network::EndReceive() {
    SetState(SocketState::Disconnect);
    receiveEnded_.store(true, std::memory_order_release);
}

void Network::PostReceive() {
    const auto target = cutter_.ReceiveTarget();
    if (target.empty()) {  // cannot happen with frames that fit; never spin on it
        EndReceive();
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
        EndReceive();
        return;
    }
    try {
        AfterCut(cutter_.Received(static_cast<std::int32_t>(count), receiveQueue_));
    } catch (const std::exception&) {
        EndReceive();
    }
}

void Network::AfterCut(FrameCutter::Result result) {
    for (;;) {
        switch (result) {
            case FrameCutter::Result::NeedMore:
                PostReceive();
                return;
            case FrameCutter::Result::ProtocolError:
                EndReceive();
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
        EndReceive();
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

bool Network::SendPB(std::int32_t code, std::shared_ptr<const Message> message) {
    if (!message) return false;
    const std::size_t bytes = message->ByteSizeLong() + 8;
    if (bytes > limits_.queuedBytes) {
        // One request that could never fit says nothing about the server: refuse it, keep the link.
        engine::Debug::LogWarning("Network: request " + std::to_string(code) + " of " + std::to_string(bytes) +
                                  " bytes is over the send limit of " + std::to_string(limits_.queuedBytes) +
                                  " bytes; not sent");
        return false;
    }
    if (queuedBytes_.load(std::memory_order_acquire) + bytes > limits_.queuedBytes) {
        // The pump has not taken what was queued: the server has stopped taking bytes, and
        // waiting longer only holds more memory.
        ChangeState(SocketState::Connecting, SocketState::Disconnect);
        return false;
    }
    queuedBytes_.fetch_add(bytes, std::memory_order_acq_rel);
    sendQueue_.Push({std::move(message), code, bytes});
    return true;
}

bool Network::WriteFrame(const std::uint8_t* data, std::size_t size) {
    // The socket itself is non-blocking for the receive path; the wait is here, with a limit.
    const int fd = socket_.native_handle();
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + limits_.writeStall;
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            deadline = Clock::now() + limits_.writeStall;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;  // the server took nothing for the whole limit
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()))) < 0 &&
            errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool Network::Update() {
    if (GetState() != SocketState::Connecting) return true;
    Outgoing node;
    bool broken = false;
    while (sendQueue_.TryPop(node)) {
        queuedBytes_.fetch_sub(node.bytes, std::memory_order_acq_rel);
        if (broken) {  // the stream is cut mid-frame: what is queued is gone
            node.message.reset();
            continue;
        }
        const std::size_t size = node.message->ByteSizeLong();
        if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 8) return false;
        sendMString_.resize(size + 8);
        std::uint8_t* p = sendMString_.data();
        p = google::protobuf::io::CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(size + 4), p);
        p = google::protobuf::io::CodedOutputStream::WriteLittleEndian32ToArray(static_cast<std::uint32_t>(node.code), p);
        node.message->SerializeWithCachedSizesToArray(p);
        node.message.reset();
        if (!WriteFrame(sendMString_.data(), sendMString_.size())) {
            SetState(SocketState::Disconnect);
            broken = true;
        }
    }
    return true;
}

void Network::Abort() {
    // The descriptor stays open until the object goes, so this never reaches another socket.
    // Bytes a stalled server never took would otherwise hold the closed socket open.
    const int fd = socket_.native_handle();
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::shutdown(fd, SHUT_RDWR);
}

void Network::Dispose() {
    if (disposed_.exchange(true)) return;
    // The socket itself closes when the last holder lets go, so that the send pump never writes
    // to a descriptor closed under it. Shut down here, a write in progress ends at once; the
    // worker then ends the pending operations and the peer sees the close.
    ::shutdown(socket_.native_handle(), SHUT_RDWR);
    asio::post(io_, [self = shared_from_this()] {
        asio::error_code ec;
        self->socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        self->socket_.cancel(ec);
    });
}

}  // namespace app
