#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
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
// their code, one per connection per frame, from Update on the main thread, which also turns
// connection states into the events 30001-30004. A connection that connected reports 30001
// before anything else, even when it broke at once; one that ends reports 30003 only after
// every message it had received whole has been dispatched, in order. A network thread writes
// queued requests every 100 ms. Everything but the network thread and the socket worker runs
// on the main thread.
class NetworkManager {
public:
    using MessagePtr = std::shared_ptr<google::protobuf::Message>;
    // Every address of a host in text form, in the resolver's order; none when it failed.
    using AddressList = std::optional<std::vector<std::string>>;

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
    // Queues a message under its code while the connection of the kind is established;
    // otherwise drops it. Never blocks. A server that takes nothing while the queue grows past
    // its limits breaks the connection (30003). The message must not be changed afterwards.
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

private:
    NetworkManager();
    ~NetworkManager();

    void Update_NetworkThreading();
    void StopThread();
    void CloseAll();
    void Reset();
    std::shared_ptr<Network> Find(NetworkType type) const;
    std::vector<std::pair<NetworkType, std::shared_ptr<Network>>> Snapshot() const;
    void RemoveIfSame(NetworkType type, const std::shared_ptr<Network>& network);

    // Declared first so that it is destroyed last: pending completions still hold connections.
    SocketWorker worker_;
    mutable std::mutex tableLock_;  // guards writes by the main thread and walks by the network thread
    std::map<NetworkType, std::shared_ptr<Network>> networks_;
    std::atomic<bool> netWorkThreadRunning_{false};
    std::thread networkThread_;
    std::mutex sleepLock_;
    std::condition_variable wake_;
    engine::NetworkReachability currReachability_;
};

}  // namespace app
