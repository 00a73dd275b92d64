#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "app/network/ConcurrentQueue.h"
#include "app/network/StreamBuffer.h"

namespace google::protobuf {
class Message;
}
namespace msg {
class MsgFactory;
}

namespace app {

using ReceiveQueue = ConcurrentQueue<std::shared_ptr<google::protobuf::Message>>;

// Cuts the received byte stream into frames (length word, code word, payload; little-endian,
// the length counting the code and the payload), makes the message each code names and parses
// it. A frame that cannot be decoded is dropped alone; the stream stays in step.
class FrameCutter {
public:
    static constexpr std::int32_t kReceiveBufferSize = 2 * 1024 * 1024;
    // One receive delivers at most this much.
    static constexpr std::int32_t kReceiveSize = 512 * 1024;

    enum class Result {
        NeedMore,       // every complete frame is cut; receive again
        QueueFull,      // a complete frame waits for a free slot; cut again once there is one
        ProtocolError,  // a length word no frame can have; the stream cannot be followed
    };

    explicit FrameCutter(const msg::MsgFactory& factory, std::int32_t bufferSize = kReceiveBufferSize);

    // Where the next receive writes; empty when the buffer has no room.
    std::span<std::uint8_t> ReceiveTarget();
    // Counts `count` bytes received into the target, then cuts.
    Result Received(std::int32_t count, ReceiveQueue& queue);
    // Copies bytes in and cuts; ProtocolError when they do not fit.
    Result Feed(std::span<const std::uint8_t> bytes, ReceiveQueue& queue);
    // Cuts every complete frame into the queue, in order.
    Result Cut(ReceiveQueue& queue);
    // Forgets the buffered bytes.
    void Clear() { buffer_.ClearBuffer(); }

    const StreamBuffer& Buffer() const { return buffer_; }

private:
    const msg::MsgFactory& factory_;
    StreamBuffer buffer_;
};

}  // namespace app
