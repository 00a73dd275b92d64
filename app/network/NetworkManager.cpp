#include "app/network/NetworkManager.h"

#include <google/protobuf/message.h>

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <exception>

#include "app/network/Network.h"
#include "core/EventManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameBudget.h"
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
    observer_ = nullptr;
}

const std::shared_ptr<Network>& NetworkManager::Find(NetworkType type) const {
    static const std::shared_ptr<Network> none;
    const auto kind = static_cast<std::size_t>(type);
    return kind < kKinds ? networks_[kind] : none;
}

void NetworkManager::Put(std::size_t kind, std::shared_ptr<Network> network) {
    {
        std::lock_guard<std::mutex> guard(pumpedLock_);
        pumped_[kind] = network;
    }
    networks_[kind] = std::move(network);
}

std::shared_ptr<Network> NetworkManager::Pumped(std::size_t kind) {
    std::lock_guard<std::mutex> guard(pumpedLock_);
    return pumped_[kind];
}

void NetworkManager::RemoveIfSame(std::size_t kind, const std::shared_ptr<Network>& network) {
    if (networks_[kind] != network) return;
    Put(kind, nullptr);
}

void NetworkManager::StartNetWorkThreading() {
    if (netWorkThreadRunning_.exchange(true)) return;
    if (networkThread_.joinable()) networkThread_.join();
    networkThread_ = std::thread([this] { Update_NetworkThreading(); });
}

void NetworkManager::Update_NetworkThreading() {
    while (netWorkThreadRunning_.load()) {
        const auto seen = sendSignal_.load();
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            const auto network = Pumped(kind);
            if (!network) continue;
            try {
                if (!network->Update()) network->SetState(SocketState::Disconnect);
            } catch (const std::exception&) {
                network->SetState(SocketState::Disconnect);
            }
        }
        // Sleeps until a request is queued; SendPB sees the flag and wakes it (see WakeSendPump).
        std::unique_lock<std::mutex> lock(sleepLock_);
        pumpSleeping_.store(true);
        wake_.wait_for(lock, kSendInterval,
                       [this, seen] { return !netWorkThreadRunning_.load() || sendSignal_.load() != seen; });
        pumpSleeping_.store(false);
    }
    // On its way out the thread closes what it writes to; the main thread's table follows in
    // Destroy, once the thread has ended.
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        std::shared_ptr<Network> network;
        {
            std::lock_guard<std::mutex> guard(pumpedLock_);
            network.swap(pumped_[kind]);
        }
        if (!network) continue;
        network->Disconnect();
        network->Dispose();
    }
}

void NetworkManager::WakeSendPump() {
    // Either the pump sees the new count before it sleeps, or this thread sees it asleep: both
    // are sequentially consistent, so a request is never left waiting for the next look.
    sendSignal_.fetch_add(1);
    if (!pumpSleeping_.load()) return;
    { std::lock_guard<std::mutex> lock(sleepLock_); }  // the pump is in its wait, or past it
    wake_.notify_one();
}

void NetworkManager::CloseAll() {
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        auto network = networks_[kind];
        Put(kind, nullptr);
        if (!network) continue;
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
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            if (auto network = Pumped(kind)) network->Abort();
        }
    }
    if (networkThread_.joinable() && networkThread_.get_id() != std::this_thread::get_id()) networkThread_.join();
}

void NetworkManager::Destroy() {
    StopThread();
    CloseAll();  // what the thread closed, or everything when no thread ran
}

void NetworkManager::Update() {
    auto& bus = core::EventManager::Instance();
    // Shared by the connections: however long their handlers take, the frame's own work waits for
    // at most this much of them.
    const engine::FrameBudget budget(kDispatchSeconds);
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        if (!networks_[kind]) continue;
        // Held across the handlers: one of them may replace or drop the connection.
        const std::shared_ptr<Network> network = networks_[kind];
        // Dispatches up to a frame's share of what was received, in order; stops once a handler
        // has replaced or dropped the connection. Returns the number dispatched.
        auto dispatch = [&] {
            int dispatched = 0;
            while (dispatched < kDispatchPerFrame && (dispatched == 0 || !budget.Spent()) && networks_[kind] == network) {
                auto node = network->GetRecievePD();
                if (!node.value) break;
                ++dispatched;
                if (!observer_) {
                    bus.Publish<MessagePtr>(node.msgCode, std::move(node.value));
                    continue;
                }
                // Only this message's own delivery decides: a publish one of its handlers makes in
                // turn fails or not on its own account.
                const bool subscribed = bus.SubscriberCount(node.msgCode) > 0;
                const MessagePtr message = node.value;
                const bool served = bus.PublishReporting<MessagePtr>(node.msgCode, std::move(node.value));
                // A handler may have replaced or dropped the observer.
                if (observer_) {
                    observer_->OnDispatched(node.msgCode, *message,
                                            !subscribed ? Delivery::NoHandler : served ? Delivery::Handled : Delivery::Failed);
                }
            }
            return dispatched;
        };
        switch (network->GetState()) {
            case SocketState::Connecting:
                dispatch();
                break;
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
                RemoveIfSame(kind, network);  // a handler may already have connected anew
                return;
            case SocketState::Disconnect: {
                // A connection that connected reports it first, even when it broke before this
                // thread saw it established.
                if (network->Connected() && !network->ConnectReported()) {
                    network->SetConnectReported();
                    bus.Publish(NetworkEventID::ConnectSucceed);
                    break;
                }
                // What was received whole before the end is dispatched first, a frame's share
                // at a time: a notice sent just before a close (a logout) still reaches its
                // handler, and 30003 comes in the frame after the last.
                const bool ended = network->ReceiveEnded();  // read before the ring's last look
                if (dispatch() > 0) break;
                if (networks_[kind] != network) break;
                if (!ended) {
                    network->Abort();  // the receive path stops with what it holds
                    break;
                }
                network->SetState(SocketState::Idle);
                bus.Publish(NetworkEventID::DisConnect);
                network->Dispose();
                RemoveIfSame(kind, network);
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
        for (std::size_t kind = 0; kind < kKinds; ++kind) {
            auto network = networks_[kind];
            Put(kind, nullptr);
            if (!network) continue;
            network->Disconnect();
            network->SetState(SocketState::Disconnect);
            network->Dispose();
        }
    }
}

void NetworkManager::CloseConnect(NetworkType type) {
    const auto kind = static_cast<std::size_t>(type);
    if (kind >= kKinds) return;
    if (auto old = networks_[kind]) {
        // Closed in every state: one still in its handshake would otherwise live on unseen.
        old->Disconnect();
        old->Dispose();
        Put(kind, nullptr);
    }
}

void NetworkManager::CreateConnect(NetworkType type, const std::string& address, std::int32_t port) {
    const auto kind = static_cast<std::size_t>(type);
    if (kind >= kKinds) return;
    CloseConnect(type);
    auto network = Network::Create(worker_.Context(), msg::MsgFactory::Instance());
    network->Connect(address, port);
    Put(kind, std::move(network));
}

void NetworkManager::SendPB(std::int32_t msgCode, std::shared_ptr<const google::protobuf::Message> message,
                            NetworkType type) {
    const auto& network = Find(type);
    if (!network || network->GetState() != SocketState::Connecting) return;
    // Kept for the observer: once queued, the message is the send pump's to drop.
    const auto sent = observer_ ? message : nullptr;
    if (!network->SendPB(msgCode, std::move(message))) return;
    WakeSendPump();
    if (observer_ && sent) observer_->OnSent(msgCode, *sent);
}

bool NetworkManager::CheckNetworkState(NetworkType type) const {
    const auto& network = Find(type);
    return network && network->GetState() == SocketState::Connecting;
}

std::size_t NetworkManager::PendingReceived(NetworkType type) const {
    const auto& network = Find(type);
    return network ? network->PendingReceived() : 0;
}

std::size_t NetworkManager::PendingSend(NetworkType type) const {
    const auto& network = Find(type);
    return network ? network->PendingSend() : 0;
}

void NetworkManager::RegisterReceivePBCallBack(std::int32_t msgCode, core::MyEventAction<MessagePtr> callback) {
    core::EventManager::Instance().Subscribe(msgCode, std::move(callback));
    if (observer_) observer_->OnRegistered(msgCode);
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
