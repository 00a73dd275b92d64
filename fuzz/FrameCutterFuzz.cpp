// The frame cutter and the message factory on a received byte stream split at random points.
// The messages delivered must equal a reference cut of the whole stream at once: frames in order,
// each made by the factory from its code and parsed by protobuf from its payload, a frame that
// cannot be decoded dropped alone, and nothing after a length word no frame can have.
//
// Input: byte 0 picks the buffer size, bytes 1..4 seed the split points and the queue size,
// the rest is the stream.
#include <google/protobuf/message.h>
#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/network/FrameCutter.h"
#include "fuzz/FuzzCheck.h"
#include "protocol/MsgFactory.h"

namespace {

struct Delivered {
    std::int32_t code = 0;
    std::shared_ptr<google::protobuf::Message> message;
};

std::uint32_t Word(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The whole stream cut at once; `broken` when it ends at a length word no frame can have.
std::vector<Delivered> ReferenceCut(const std::uint8_t* p, std::size_t size, std::int64_t bufferSize, bool& broken) {
    const auto& factory = msg::MsgFactory::Instance();
    std::vector<Delivered> out;
    broken = false;
    std::size_t at = 0;
    while (size - at >= 4) {
        const std::int64_t length = static_cast<std::int32_t>(Word(p + at));
        if (length < 1 || length + 4 > bufferSize) {
            broken = true;
            break;
        }
        if (static_cast<std::int64_t>(size - at) < length + 4) break;
        if (length >= 4) {
            const std::int32_t code = static_cast<std::int32_t>(Word(p + at + 4));
            if (auto m = factory.Create(code)) {
                if (m->ParseFromArray(p + at + 8, static_cast<int>(length - 4))) {
                    out.push_back({code, std::shared_ptr<google::protobuf::Message>(std::move(m))});
                }
            }
        }
        at += static_cast<std::size_t>(length) + 4;
    }
    return out;
}

void Drain(app::ReceiveQueue& queue, std::vector<Delivered>& out) {
    app::ConcurrentNode<std::shared_ptr<google::protobuf::Message>> node;
    while (queue.TryPopNode(node)) out.push_back({node.msgCode, std::move(node.value)});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    static constexpr std::int32_t kSizes[] = {16, 64, 256, 1024, 4096, 65536};
    const std::int32_t bufferSize = kSizes[data[0] % std::size(kSizes)];
    std::uint32_t seed = 0;
    std::memcpy(&seed, data + 1, 4);
    const std::uint8_t* stream = data + 5;
    const std::size_t streamSize = size - 5;

    std::minstd_rand rng(seed);
    app::FrameCutter cutter(msg::MsgFactory::Instance(), bufferSize);
    app::ReceiveQueue queue(2 + static_cast<std::int32_t>(rng() % 4));
    std::vector<Delivered> got;
    bool broken = false;
    std::size_t at = 0;
    while (at < streamSize && !broken) {
        auto target = cutter.ReceiveTarget();
        // While no frame is in error, a cutter always has room for the rest of its next frame.
        FUZZ_CHECK(!target.empty());
        std::size_t chunk = 1 + rng() % (rng() % 4 == 0 ? 4096 : 16);
        chunk = std::min({chunk, target.size(), streamSize - at});
        std::memcpy(target.data(), stream + at, chunk);
        at += chunk;
        auto result = cutter.Received(static_cast<std::int32_t>(chunk), queue);
        while (result == app::FrameCutter::Result::QueueFull) {
            Drain(queue, got);
            result = cutter.Cut(queue);
        }
        Drain(queue, got);
        broken = result == app::FrameCutter::Result::ProtocolError;
    }

    bool referenceBroken = false;
    const auto expected = ReferenceCut(stream, streamSize, bufferSize, referenceBroken);
    FUZZ_CHECK(broken == referenceBroken);
    FUZZ_CHECK(got.size() == expected.size());
    // A float field parsed from the same bytes may hold NaN, which is not equal to itself.
    google::protobuf::util::DefaultFieldComparator comparator;
    comparator.set_treat_nan_as_equal(true);
    google::protobuf::util::MessageDifferencer differencer;
    differencer.set_field_comparator(&comparator);
    for (std::size_t i = 0; i < got.size(); ++i) {
        FUZZ_CHECK(got[i].code == expected[i].code);
        FUZZ_CHECK(got[i].message != nullptr);
        FUZZ_CHECK(got[i].message->GetDescriptor() == expected[i].message->GetDescriptor());
        FUZZ_CHECK(differencer.Compare(*got[i].message, *expected[i].message));
    }
    return 0;
}
