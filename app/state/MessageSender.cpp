/*
 * Routes an outgoing request either to the installed hook, which then takes it entirely, or to the
 * NetworkManager.
 */
#include "app/state/MessageSender.h"

#include "app/network/NetworkManager.h"
#include "platform/runtime/StateRegistry.h"

namespace app {
namespace {

MessageSender::Hook& Slot() {
    // Allocated once and not freed here; a registry reset only empties it, so the reference stays
    // usable.
    static MessageSender::Hook* slot = [] {
        auto* h = new MessageSender::Hook();
        platform::StateRegistry::Register("app.MessageSender", [] { Slot() = nullptr; });
        return h;
    }();
    return *slot;
}

}  // namespace

bool MessageSender::Send(std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                         NetworkType type) {
    if (auto& hook = Slot()) {
        hook(code, std::move(message), type);
        return true;
    }
    auto& network = NetworkManager::Instance();
    // Read before SendPB, which is called even when this is false.
    const bool up = network.CheckNetworkState(type);
    network.SendPB(code, std::move(message), type);
    return up;
}

void MessageSender::SetHook(Hook hook) { Slot() = std::move(hook); }

}  // namespace app
