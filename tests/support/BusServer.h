#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <google/protobuf/message.h>

#include "app/network/NetworkType.h"

namespace testsupport {

// The game server at the level of the event bus: received messages are published under their
// code as the network manager's dispatch publishes them, and every request the client sends
// through app::MessageSender is captured instead of going to a socket. One per test.
class BusServer {
public:
    struct Sent {
        std::int32_t code;
        std::shared_ptr<const google::protobuf::Message> message;
        app::NetworkType type;
    };

    BusServer();
    ~BusServer();
    BusServer(const BusServer&) = delete;
    BusServer& operator=(const BusServer&) = delete;

    // Publishes a copy of the message under the code, with the argument type of a dispatch.
    void Inject(std::int32_t code, const google::protobuf::Message& message);
    // The connection events (30001-30004), published without arguments.
    void Event(std::int32_t id);

    const std::vector<Sent>& sent() const { return *sent_; }
    // The captured requests of one code, as their type.
    template <class T>
    std::vector<std::shared_ptr<const T>> SentOf(std::int32_t code) const {
        std::vector<std::shared_ptr<const T>> out;
        for (const auto& s : *sent_) {
            if (s.code != code) continue;
            if (auto typed = std::dynamic_pointer_cast<const T>(s.message)) out.push_back(std::move(typed));
        }
        return out;
    }
    void ClearSent() { sent_->clear(); }

private:
    std::shared_ptr<std::vector<Sent>> sent_ = std::make_shared<std::vector<Sent>>();
};

}  // namespace testsupport
