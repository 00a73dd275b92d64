/*
 * Turns buffered stream bytes into parsed messages on the receive queue. Received and Feed differ
 * only in how bytes enter the buffer; both end in Cut, which can also be called alone to continue
 * after QueueFull. Incomplete frames stay buffered between calls.
 */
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

namespace {

std::int32_t LittleEndian32(const std::uint8_t* p) {
    // Bytes are widened to unsigned before shifting, so a high top byte cannot overflow a signed
    // int.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

FrameCutter::Result FrameCutter::Cut(ReceiveQueue& queue) {
    Result result = Result::NeedMore;
    std::int32_t available = buffer_.Available();
    const std::uint8_t* frame = buffer_.ReadPointer();
    std::int32_t consumed = 0;
    while (available >= 4) {
        // A length word of 6 means a 10-byte frame: length, code, 2 payload bytes. The limit check
        // adds in 64 bits because a huge length would overflow.
        const std::int32_t length = LittleEndian32(frame);
        // A frame occupies length + 4 bytes and must fit the buffer whole.
        if (length < 1 || static_cast<std::int64_t>(length) + 4 > buffer_.MaxLength()) {
            result = Result::ProtocolError;
            break;
        }
        const std::int32_t frameSize = length + 4;
        if (available < frameSize) break;
        if (length >= 4) {
            // Tested before parsing: the frame is not counted as consumed, so the next Cut starts
            // with it.
            if (queue.Full()) {
                result = Result::QueueFull;
                break;
            }
            const std::int32_t code = LittleEndian32(frame + 4);
            // An unknown code or failed parse queues nothing, yet the frame is still stepped over.
            if (auto message = factory_.CreateShared(code)) {
                const int payload = length - 4;
                if (payload == 0 || message->ParseFromArray(frame + 8, payload)) {
                    queue.PushNode(code, std::move(message));
                }
            }
        }
        // Lengths 1 to 3 carry no code; their bytes are skipped all the same.
        frame += frameSize;
        available -= frameSize;
        consumed += frameSize;
    }
    // Released only after the loop, since frame points into the buffer; this also runs after an
    // early break.
    buffer_.Skip(consumed);
    buffer_.Compact();
    return result;
}

}  // namespace app
