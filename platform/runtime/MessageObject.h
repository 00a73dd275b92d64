#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Object.h"

namespace google::protobuf {
class Message;
}

namespace platform {

// Carries a protobuf message as an Object, so received messages travel wherever an object
// reference does. The message is shared, never copied.
class MessageObject final : public Object {
public:
    explicit MessageObject(std::shared_ptr<google::protobuf::Message> message) : message_(std::move(message)) {}

    const std::shared_ptr<google::protobuf::Message>& Message() const noexcept { return message_; }

    // The message's full type name; never its fields, which may hold secrets.
    std::string ToString() const override;

    // The adapter of `message`, or null for no message.
    static ObjectPtr Wrap(std::shared_ptr<google::protobuf::Message> message);
    // The message carried by `o` when it is an adapter, else null.
    static const std::shared_ptr<google::protobuf::Message>* HeldBy(const Object* o) noexcept {
        const auto* m = dynamic_cast<const MessageObject*>(o);
        return m != nullptr ? &m->message_ : nullptr;
    }

private:
    std::shared_ptr<google::protobuf::Message> message_;
};

}  // namespace platform
