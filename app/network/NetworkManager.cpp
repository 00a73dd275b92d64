#include "app/network/NetworkManager.h"

#include <google/protobuf/message.h>

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <exception>

#include "app/network/Network.h"
#include "core/EventManager.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgFactory.h"

namespace app {
namespace {

constexpr auto kSendInterval = std::chrono::milliseconds(100);

}  // namespace

NetworkManager& NetworkManager::Instance() {
    // The factory is made first so that it outlives the manager's socket worker.
    static NetworkManager& instance = [] () -> NetworkManager& {
        msg::MsgFactory::Instance();
        static NetworkManager manager;
        platform::StateRegistry::Register("app.NetworkManager", [] { manager.Reset(); });
        return manager;
    }();
    return instance;
}

NetworkManager::NetworkManager() : currReachability_(engine::GetInternetReachability()) {}

NetworkManager::~NetworkManager() {
    StopThread();
    CloseAll();
}

void NetworkManager::Reset() {
    StopThread();
    CloseAll();
    currReachability_ = engine::GetInternetReachability();
}

std::shared_ptr<Network> NetworkManager::Find(NetworkType type) const {
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = networks_.find(type);
    return it == networks_.end() ? nullptr : it->second;
}

std::vector<std::pair<NetworkType, std::shared_ptr<Network>>> NetworkManager::Snapshot() const {
    std::lock_guard<std::mutex> guard(tableLock_);
    return {networks_.begin(), networks_.end()};
}

void NetworkManager::RemoveIfSame(NetworkType type, const std::shared_ptr<Network>& network) {
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = networks_.find(type);
    if (it != networks_.end() && it->second == network) networks_.erase(it);
}

void NetworkManager::StartNetWorkThreading() {
    if (netWorkThreadRunning_.exchange(true)) return;
    if (networkThread_.joinable()) networkThread_.join();
    networkThread_ = std::thread([this] { Update_NetworkThreading(); });
}

void NetworkManager::Update_NetworkThreading() {
    while (netWorkThreadRunning_.load()) {
        for (const auto& [type, network] : Snapshot()) {
            try {
                if (!network->Update()) network->SetState(SocketState::Disconnect);
            } catch (const std::exception&) {
                network->SetState(SocketState::Disconnect);
            }
        }
        std::unique_lock<std::mutex> lock(sleepLock_);
        wake_.wait_for(lock, kSendInterval, [this] { return !netWorkThreadRunning_.load(); });
    }
    CloseAll();
}

void NetworkManager::CloseAll() {
    decltype(networks_) closing;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        closing.swap(networks_);
    }
    for (auto& [type, network] : closing) {
        network->Disconnect();
        network->Dispose();
    }
}

void NetworkManager::StopThread() {
    {
        std::lock_guard<std::mutex> lock(sleepLock_);
        netWorkThreadRunning_.store(false);
    }
    wake_.notify_all();
    // A send pump waiting on a server that takes nothing would hold up the join; shut down, its
    // write fails at once and the thread closes the connections on its way out.
    if (networkThread_.joinable()) {
        for (const auto& [type, network] : Snapshot()) network->Abort();
    }
    if (networkThread_.joinable() && networkThread_.get_id() != std::this_thread::get_id()) networkThread_.join();
}

void NetworkManager::Destroy() {
    const bool wasRunning = networkThread_.joinable();
    StopThread();
    if (!wasRunning) CloseAll();  // no thread to close them
}

void NetworkManager::Update() {
    auto& bus = core::EventManager::Instance();
    for (const auto& [type, network] : Snapshot()) {
        switch (network->GetState()) {
            case SocketState::Connecting: {
                network->FlushSendBacklog();
                auto node = network->GetRecievePD();
                if (node.value) bus.Publish<MessagePtr>(node.msgCode, std::move(node.value));
                break;
            }
            case SocketState::ConnectSucceed:
                // A failure written meanwhile by another thread wins; the connect is reported
                // all the same, next frame, before the failure.
                if (network->ChangeState(SocketState::ConnectSucceed, SocketState::Connecting)) {
                    network->SetConnectReported();
                    bus.Publish(NetworkEventID::ConnectSucceed);
                }
                break;
            case SocketState::ConnectFailed:
                network->SetState(SocketState::Idle);
                bus.Publish(NetworkEventID::ConnectFailed);
                network->Dispose();
                RemoveIfSame(type, network);  // a handler may already have connected anew
                return;
            case SocketState::Disconnect: {
                // A connection that connected reports it first, even when it broke before this
                // thread saw it established.
                if (network->Connected() && !network->ConnectReported()) {
                    network->SetConnectReported();
                    bus.Publish(NetworkEventID::ConnectSucceed);
                    break;
                }
                // What was received whole before the end is dispatched first, one per frame as
                // ever: a notice sent just before a close (a logout) still reaches its handler.
                const bool ended = network->ReceiveEnded();  // read before the ring's last look
                if (auto node = network->GetRecievePD(); node.value) {
                    bus.Publish<MessagePtr>(node.msgCode, std::move(node.value));
                    break;
                }
                if (!ended) {
                    network->Abort();  // the receive path stops with what it holds
                    break;
                }
                network->SetState(SocketState::Idle);
                bus.Publish(NetworkEventID::DisConnect);
                network->Dispose();
                RemoveIfSame(type, network);
                return;
            }
            case SocketState::Idle:
                break;
        }
    }

    const auto reachability = engine::GetInternetReachability();
    if (reachability == currReachability_) return;
    currReachability_ = reachability;
    bus.Publish(NetworkEventID::ReachabilityChanged);
    if (reachability == engine::NetworkReachability::NotReachable) {
        decltype(networks_) dropped;
        {
            std::lock_guard<std::mutex> guard(tableLock_);
            dropped.swap(networks_);
        }
        for (auto& [type, network] : dropped) {
            network->Disconnect();
            network->SetState(SocketState::Disconnect);
            network->Dispose();
        }
    }
}

void NetworkManager::CreateConnect(NetworkType type, const std::string& address, std::int32_t port) {
    if (auto old = Find(type)) {
        // Closed in every state: one still in its handshake would otherwise live on unseen.
        old->Disconnect();
        old->Dispose();
        RemoveIfSame(type, old);
    }
    auto network = Network::Create(worker_.Context(), msg::MsgFactory::Instance());
    network->Connect(address, port);
    std::lock_guard<std::mutex> guard(tableLock_);
    networks_[type] = std::move(network);
}

void NetworkManager::SendPB(std::int32_t msgCode, std::shared_ptr<const google::protobuf::Message> message,
                            NetworkType type) {
    auto network = Find(type);
    if (!network || network->GetState() != SocketState::Connecting) return;
    network->SendPB(msgCode, std::move(message));
}

bool NetworkManager::CheckNetworkState(NetworkType type) const {
    auto network = Find(type);
    return network && network->GetState() == SocketState::Connecting;
}

std::size_t NetworkManager::PendingReceived(NetworkType type) const {
    auto network = Find(type);
    return network ? network->PendingReceived() : 0;
}

std::size_t NetworkManager::PendingSend(NetworkType type) const {
    auto network = Find(type);
    return network ? network->PendingSend() : 0;
}

void NetworkManager::RegisterReceivePBCallBack(std::int32_t msgCode, core::MyEventAction<MessagePtr> callback) {
    core::EventManager::Instance().Subscribe(msgCode, std::move(callback));
}

void NetworkManager::UnregisterReceivePBCallBack(std::int32_t msgCode) {
    core::EventManager::Instance().RemoveAllSubscribe(msgCode);
}

std::future<NetworkManager::AddressList> NetworkManager::ResolveDomain(const std::string& host) {
    auto promise = std::make_shared<std::promise<AddressList>>();
    auto result = promise->get_future();
    auto resolver = std::make_shared<asio::ip::tcp::resolver>(worker_.Context());
    resolver->async_resolve(
        host, "",
        [promise, resolver](const asio::error_code& ec, const asio::ip::tcp::resolver::results_type& results) {
            if (ec) {
                engine::Debug::LogError("Failed to resolve domain: " + ec.message());
                promise->set_value(std::nullopt);
                return;
            }
            std::vector<std::string> addresses;
            for (const auto& entry : results) addresses.push_back(entry.endpoint().address().to_string());
            promise->set_value(std::move(addresses));
        });
    return result;
}

}  // namespace app
