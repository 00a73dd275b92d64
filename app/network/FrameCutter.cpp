#include "app/network/FrameCutter.h"

#include <google/protobuf/message.h>

#include <algorithm>

#include "protocol/MsgFactory.h"

namespace app {

FrameCutter::FrameCutter(const msg::MsgFactory& factory, std::int32_t bufferSize)
    : factory_(factory), buffer_(bufferSize) {}

std::span<std::uint8_t> FrameCutter::ReceiveTarget() {
    auto tail = buffer_.WritableTail();
    return tail.first(std::min<std::size_t>(tail.size(), kReceiveSize));
}

FrameCutter::Result FrameCutter::Received(std::int32_t count, ReceiveQueue& queue) {
    buffer_.Commit(count);
    return Cut(queue);
}

FrameCutter::Result FrameCutter::Feed(std::span<const std::uint8_t> bytes, ReceiveQueue& queue) {
    if (!buffer_.Append(bytes)) return Result::ProtocolError;
    return Cut(queue);
}

FrameCutter::Result FrameCutter::Cut(ReceiveQueue& queue) {
    Result result = Result::NeedMore;
    while (buffer_.Available() >= 4) {
        const std::int32_t length = buffer_.PeekInt(0);
        // A frame occupies length + 4 bytes and must fit the buffer whole.
        if (length < 1 || static_cast<std::int64_t>(length) + 4 > buffer_.MaxLength()) {
            result = Result::ProtocolError;
            break;
        }
        const std::int32_t frameSize = length + 4;
        if (buffer_.Available() < frameSize) break;
        if (length >= 4) {
            if (queue.Full()) {
                result = Result::QueueFull;
                break;
            }
            const std::int32_t code = buffer_.PeekInt(4);
            if (const auto* prototype = factory_.Prototype(code)) {
                std::shared_ptr<google::protobuf::Message> message(prototype->New());
                const int payload = length - 4;
                if (payload == 0 || message->ParseFromArray(buffer_.ReadPointer() + 8, payload)) {
                    queue.PushNode(code, std::move(message));
                }
            }
        }
        // Lengths 1 to 3 carry no code; their bytes are skipped all the same.
        buffer_.Skip(frameSize);
    }
    buffer_.Compact();
    return result;
}

}  // namespace app
