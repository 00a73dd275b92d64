/*
 * Captures outgoing requests through a send hook for as long as the object lives, and publishes
 * incoming messages and bare events on the bus.
 */
#include "tests/support/BusServer.h"

#include "app/state/MessageSender.h"
#include "core/EventManager.h"

namespace testsupport {

BusServer::BusServer() {
    // The hook shares ownership of the list instead of pointing back at this object.
    app::MessageSender::SetHook([sent = sent_](std::int32_t code,
                                               std::shared_ptr<const google::protobuf::Message> message,
                                               app::NetworkType type) { sent->push_back({code, std::move(message), type}); });
}

BusServer::~BusServer() { app::MessageSender::SetHook(nullptr); }

void BusServer::Inject(std::int32_t code, const google::protobuf::Message& message) {
    // New() creates the argument's concrete type, so subscribers can still cast the copy down.
    std::shared_ptr<google::protobuf::Message> copy(message.New());
    copy->CopyFrom(message);
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(code, std::move(copy));
}

void BusServer::Event(std::int32_t id) { core::EventManager::Instance().Publish(id); }

}  // namespace testsupport
