#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/network/ChainedQueue.h"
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
// completions on the socket worker; Abort on any thread; everything else on the main thread.
// They share the two rings, the state word and the connect and receive flags. Completion
// handlers hold the object, so it lives until the last one has ended, and none of them acts on
// it once Dispose has run.
class Network : public std::enable_shared_from_this<Network> {
public:
    using Message = google::protobuf::Message;
    using ReceiveNode = ConcurrentNode<std::shared_ptr<Message>>;

    // The send queue is a chain of rings of this many slots, so it never refuses a message.
    static constexpr std::int32_t kSendQueueSize = 32;
    static constexpr std::int32_t kReceiveQueueSize = 2000;

    // How much a server that stops reading may hold up before the connection counts as broken.
    struct Limits {
        // One frame write waits at most this long for the socket to take more bytes.
        std::chrono::milliseconds writeStall{10000};
        // Frame bytes queued and not yet taken by the send pump. A pump that keeps up holds next
        // to nothing; only a socket that stops taking bytes lets the queue grow this far.
        std::size_t queuedBytes = 4u * 1024 * 1024;
    };

    static std::shared_ptr<Network> Create(asio::io_context& io, const msg::MsgFactory& factory);
    static std::shared_ptr<Network> Create(asio::io_context& io, const msg::MsgFactory& factory, Limits limits);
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
    // True once the connect has completed, whatever happened after.
    bool Connected() const { return connected_.load(std::memory_order_acquire); }
    // True once no received message can be added any more: the receive path has stopped for
    // good, or never started. Read it before the last look at the ring.
    bool ReceiveEnded() const { return receiveEnded_.load(std::memory_order_acquire) || !Connected(); }
    // In state Connecting, closes the connection gracefully; Disconnect follows.
    void Disconnect();
    // Queues a message for the send pump, in order; false when it was not queued. Past the
    // queue's byte limit the connection counts as broken (Disconnect) and the message is
    // dropped. The message must not be changed afterwards. Main thread.
    bool SendPB(std::int32_t code, std::shared_ptr<const Message> message);
    // Messages queued and not yet taken by the send pump.
    std::size_t PendingSend() const { return sendQueue_.Count(); }
    // The send pump: writes every queued message as its own frame while Connecting, also those
    // queued while it runs, until the queue is empty. A write that fails or stalls sets
    // Disconnect and drops what is queued. False when the pass failed in a way that ends the
    // connection.
    bool Update();
    // Takes one received message; an empty node (no message, code 0) when there is none.
    ReceiveNode GetRecievePD();
    // Messages received and not yet taken.
    std::size_t PendingReceived() const { return receiveQueue_.Count(); }
    // Breaks the connection at once, from any thread: a write in progress fails, the pending
    // receive ends, and bytes not yet sent are dropped (the peer sees a reset once the socket
    // closes). The state follows from those failures.
    void Abort();
    // Abandons the connection: pending completions end without effect and the socket closes
    // once the last of them has. The object is not used afterwards.
    void Dispose();

    // Main thread: whether 30001 has been published for this connection.
    bool ConnectReported() const { return connectReported_; }
    void SetConnectReported() { connectReported_ = true; }

private:
    Network(asio::io_context& io, const msg::MsgFactory& factory, Limits limits);

    void SocketConnectCallBack(const asio::error_code& ec);
    void PostReceive();
    void ReceiveCallBack(const asio::error_code& ec, std::size_t count);
    void AfterCut(FrameCutter::Result result);
    void ResumeReceive();
    void SocketDisconnectCallBack();
    // The receive path stops for good: the state is Disconnect and no message follows.
    void EndReceive();
    bool WriteFrame(const std::uint8_t* data, std::size_t size);
    bool Disposed() const { return disposed_.load(std::memory_order_acquire); }

    asio::io_context& io_;
    const Limits limits_;
    std::atomic<SocketState> socketState_{SocketState::Idle};
    std::atomic<bool> disposed_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> receiveEnded_{false};
    bool connectReported_ = false;  // main thread
    // Back-pressure between the receive path and the main thread: Paused while the receive ring
    // is full and no receive is posted; Kicked once the main thread has taken a message since.
    static constexpr std::int32_t kGateOpen = 0;
    static constexpr std::int32_t kGatePaused = 1;
    static constexpr std::int32_t kGateKicked = 2;
    std::atomic<std::int32_t> receiveGate_{kGateOpen};
    asio::ip::tcp::socket socket_;

    struct Outgoing {
        std::shared_ptr<const Message> message;
        std::int32_t code = 0;
        std::size_t bytes = 0;  // its frame's size
    };

    ChainedQueue<Outgoing, kSendQueueSize> sendQueue_;
    std::atomic<std::size_t> queuedBytes_{0};  // added by the main thread, taken by the pump
    std::vector<std::uint8_t> sendMString_;  // network thread: one outgoing frame

    ReceiveQueue receiveQueue_{kReceiveQueueSize};
    FrameCutter cutter_;  // receive path only
};

}  // namespace app
