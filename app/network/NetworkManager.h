#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/network/NetworkEventID.h"
#include "app/network/NetworkType.h"
#include "app/network/SocketState.h"
#include "app/network/SocketWorker.h"
#include "core/MyEventAction.h"
#include "platform/engine/NetworkReachability.h"

namespace google::protobuf {
class Message;
}

namespace app {

class Network;

// Owner of the game-server connections. Features send through SendPB and receive by
// registering a handler for a message code; received messages are published on the bus under
// their code, up to kDispatchPerFrame per connection per frame, in order, from Update on the
// main thread, which also turns connection states into the events 30001-30004. A connection
// that connected reports 30001 before anything else, even when it broke at once; one that ends
// reports 30003 only after every message it had received whole has been dispatched, in order.
// A network thread writes queued requests as soon as they are queued (and looks every 100 ms).
// Everything but the network thread and the socket worker runs on the main thread.
class NetworkManager {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    // Every address of a host in text form, in the resolver's order; none when it failed.
    using AddressList = std::optional<std::vector<std::string>>;

    // Received messages dispatched per connection in one frame at most; the rest wait, in order.
    static constexpr int kDispatchPerFrame = 32;
    // Wall time a frame gives the dispatch of all connections; each connection's first message of
    // a frame goes whatever is left, so a slow handler delays the rest and never stops it.
    static constexpr double kDispatchSeconds = 0.004;

    static NetworkManager& Instance();

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Starts the network thread (once; again after Destroy).
    void StartNetWorkThreading();
    // The main-thread frame update: connection events and the dispatch of received messages.
    void Update();
    // Opens a new connection of the kind to an IPv4 address and port, replacing (and closing,
    // without an event) the one that exists. The outcome arrives as 30001 or 30002.
    void CreateConnect(NetworkType type, const std::string& address, std::int32_t port);
    // Closes and drops the connection of the kind without an event, as CreateConnect does with
    // the one it replaces; what it had received is discarded.
    void CloseConnect(NetworkType type = NetworkType::GameServer);
    // Queues a message under its code while the connection of the kind is established;
    // otherwise drops it. Never blocks. A server that takes nothing while the queue grows past
    // its limits breaks the connection (30003); one message larger than that limit alone is refused
    // with a log line and the connection stays. The message must not be changed afterwards.
    void SendPB(std::int32_t msgCode, std::shared_ptr<const google::protobuf::Message> message,
                NetworkType type = NetworkType::GameServer);
    // True while the connection of the kind exists and is established.
    bool CheckNetworkState(NetworkType type = NetworkType::GameServer) const;
    // Subscribes a handler on the bus under the code; an equal handler is not added twice.
    void RegisterReceivePBCallBack(std::int32_t msgCode, core::MyEventAction<MessagePtr> callback);
    // Removes every handler of the code, whoever registered it.
    void UnregisterReceivePBCallBack(std::int32_t msgCode);
    // Resolves a host name on the socket worker. A failure writes the log line
    // "Failed to resolve domain: <reason>" and yields no list.
    std::future<AddressList> ResolveDomain(const std::string& host);
    // Stops the network thread, which closes every connection on its way out; no event follows.
    // Returns within one pass of the thread: the sockets are shut down first, so a write to a
    // server that stopped reading fails at once.
    void Destroy();

    // Received messages of the kind's connection waiting for dispatch (diagnostics and tests).
    std::size_t PendingReceived(NetworkType type = NetworkType::GameServer) const;
    // Messages queued on the kind's connection that its send pump has not taken yet (likewise).
    std::size_t PendingSend(NetworkType type = NetworkType::GameServer) const;

    // How a received message's delivery went: no subscriber under its code just before it, each
    // subscriber served, or a subscriber's failure ended it (the bus drops the failure and counts it).
    enum class Delivery { NoHandler, Handled, Failed };
    // What a run that reports the traffic (the tour) is told, on the main thread: each request a
    // connection queued, each received message once it was dispatched (Failed only when the
    // failure ended its own delivery, not a publish one of its handlers made in turn), and each
    // receive callback registered. The messages are only valid during the call.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnSent(std::int32_t msgCode, const google::protobuf::Message& message) = 0;
        virtual void OnDispatched(std::int32_t msgCode, const google::protobuf::Message& message, Delivery delivery) = 0;
        virtual void OnRegistered(std::int32_t msgCode) = 0;
    };
    // None by default, and then nothing is looked at. The observer stays valid until it is
    // replaced (null: none).
    void SetObserver(Observer* observer) { observer_ = observer; }

private:
    NetworkManager();
    ~NetworkManager();

    // One slot per connection kind.
    static constexpr std::size_t kKinds = 1;

    void Update_NetworkThreading();
    void WakeSendPump();
    void StopThread();
    void CloseAll();
    void Reset();
    // The main thread's connection of the kind, or none (also for a kind out of range).
    const std::shared_ptr<Network>& Find(NetworkType type) const;
    void Put(std::size_t kind, std::shared_ptr<Network> network);
    void RemoveIfSame(std::size_t kind, const std::shared_ptr<Network>& network);

    // Declared first so that it is destroyed last: pending completions still hold connections.
    SocketWorker worker_;
    // The table, by kind. Only the main thread changes it and reads its own copy without a lock;
    // the network thread reads the other under pumpedLock_, which the main thread takes only to
    // change it (connect, close). Both hold the same connections.
    std::array<std::shared_ptr<Network>, kKinds> networks_;
    std::mutex pumpedLock_;
    std::array<std::shared_ptr<Network>, kKinds> pumped_;
    std::shared_ptr<Network> Pumped(std::size_t kind);
    std::atomic<bool> netWorkThreadRunning_{false};
    std::thread networkThread_;
    // The send pump sleeps until a request is queued: SendPB counts, and wakes it when it sleeps.
    std::atomic<std::uint64_t> sendSignal_{0};
    std::atomic<bool> pumpSleeping_{false};
    std::mutex sleepLock_;
    std::condition_variable wake_;
    engine::NetworkReachability currReachability_;
    Observer* observer_ = nullptr;
};

}  // namespace app
