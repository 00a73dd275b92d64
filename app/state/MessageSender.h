#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/network/NetworkType.h"

namespace google::protobuf {
class Message;
}

namespace app {

// Where the global state, the scene modules and the boot send their requests: the network
// manager, unless a hook takes them instead (tests capture requests this way).
class MessageSender {
public:
    using Hook = std::function<void(std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                                    NetworkType type)>;

    // False when the request was dropped (no hook and the connection is not established).
    static bool Send(std::int32_t code, std::shared_ptr<const google::protobuf::Message> message,
                     NetworkType type = NetworkType::GameServer);
    // None sends through the network manager again.
    static void SetHook(Hook hook);
};

}  // namespace app
