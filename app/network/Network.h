#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/network/ConcurrentQueue.h"
#include "app/network/FrameCutter.h"
#include "app/network/SocketState.h"

namespace google::protobuf {
class Message;
}
namespace msg {
class MsgFactory;
}

namespace app {

// One TCP connection to the game server: writes queued messages as frames, cuts received
// bytes into frames and hands the parsed messages to the main thread. It knows nothing of what
// the messages mean; NetworkManager drives it and turns its state into events.
//
// Threads: Update (the send pump) runs on the network thread; the connect, receive and close
// completions on the socket worker; everything else on the main thread. They share the two
// rings and the state word. Completion handlers hold the object, so it lives until the last
// one has ended, and none of them acts on it once Dispose has run.
class Network : public std::enable_shared_from_this<Network> {
public:
    using Message = google::protobuf::Message;
    using SendNode = ConcurrentNode<std::shared_ptr<const Message>>;
    using ReceiveNode = ConcurrentNode<std::shared_ptr<Message>>;

    static constexpr std::int32_t kSendQueueSize = 32;
    static constexpr std::int32_t kReceiveQueueSize = 2000;

    static std::shared_ptr<Network> Create(asio::io_context& io, const msg::MsgFactory& factory);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    SocketState GetState() const { return socketState_.load(std::memory_order_acquire); }
    void SetState(SocketState state) { socketState_.store(state, std::memory_order_release); }
    // Moves the state only when it still is `expected`; a failure written meanwhile stays.
    bool ChangeState(SocketState expected, SocketState desired);

    // Starts an asynchronous connect to an IPv4 address ("127.0.0.1") and port. An address
    // that is not IPv4 or a port outside 0..65535 sets ConnectFailed at once.
    void Connect(const std::string& address, std::int32_t port);
    // In state Connecting, closes the connection gracefully; Disconnect follows.
    void Disconnect();
    // Queues a message for the send pump, in order; nothing is lost when the ring is full.
    // The message must not be changed afterwards.
    void SendPB(std::int32_t code, std::shared_ptr<const Message> message);
    // Moves messages that waited for a free slot into the send ring (main thread).
    void FlushSendBacklog();
    // The send pump: writes every queued message as its own frame while Connecting. False when
    // the pass failed in a way that ends the connection.
    bool Update();
    // Takes one received message; an empty node (no message, code 0) when there is none.
    ReceiveNode GetRecievePD();
    // Messages received and not yet taken.
    std::size_t PendingReceived() const { return receiveQueue_.Count(); }
    // Abandons the connection: pending completions end without effect and the socket closes
    // once the last of them has. The object is not used afterwards.
    void Dispose();

private:
    Network(asio::io_context& io, const msg::MsgFactory& factory);

    void SocketConnectCallBack(const asio::error_code& ec);
    void PostReceive();
    void ReceiveCallBack(const asio::error_code& ec, std::size_t count);
    void AfterCut(FrameCutter::Result result);
    void ResumeReceive();
    void SocketDisconnectCallBack();
    bool Disposed() const { return disposed_.load(std::memory_order_acquire); }

    asio::io_context& io_;
    std::atomic<SocketState> socketState_{SocketState::Idle};
    std::atomic<bool> disposed_{false};
    // Back-pressure between the receive path and the main thread: Paused while the receive ring
    // is full and no receive is posted; Kicked once the main thread has taken a message since.
    static constexpr std::int32_t kGateOpen = 0;
    static constexpr std::int32_t kGatePaused = 1;
    static constexpr std::int32_t kGateKicked = 2;
    std::atomic<std::int32_t> receiveGate_{kGateOpen};
    asio::ip::tcp::socket socket_;

    ConcurrentQueue<std::shared_ptr<const Message>> sendQueue_{kSendQueueSize};
    std::deque<std::pair<std::int32_t, std::shared_ptr<const Message>>> sendBacklog_;  // main thread
    std::vector<std::uint8_t> sendMString_;  // network thread: one outgoing frame

    ReceiveQueue receiveQueue_{kReceiveQueueSize};
    FrameCutter cutter_;  // receive path only
};

}  // namespace app
