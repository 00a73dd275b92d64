/*
 * Names a carried protobuf message by its type, with a generic name for none, and wraps messages,
 * keeping null as null.
 */
#include "platform/runtime/MessageObject.h"

#include <google/protobuf/message.h>

namespace platform {

std::string MessageObject::ToString() const {
    return message_ ? message_->GetTypeName() : std::string("google.protobuf.Message");
}

ObjectPtr MessageObject::Wrap(std::shared_ptr<google::protobuf::Message> message) {
    if (!message) return nullptr;
    return std::make_shared<MessageObject>(std::move(message));
}

}  // namespace platform
