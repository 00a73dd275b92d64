/*
 * Checks how a byte stream is cut into length-prefixed frames and how each frame becomes a message
 * in a queue. Streams are built as strings and go in either through Feed or, as a socket would do
 * it, by writing into ReceiveTarget and reporting the count with Received. The cutter keeps
 * incomplete frames between calls, so the tests vary where the stream is split, what the length
 * word says and how much room the queue has. Results are mostly compared as text made of the code
 * and the message's debug form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/network/FrameCutter.h"
#include "login.pb.h"
#include "player.pb.h"
#include "protocol/MsgFactory.h"
#include "public_structs.pb.h"
#include "tests/app/network/NetworkTestSupport.h"

namespace {

using app::FrameCutter;
using nettest::Frame;
using nettest::RawLength;
using Result = FrameCutter::Result;

// A view only, so the string has to outlive the call that uses it. A temporary passed directly to
// Feed lives until that full expression ends.
std::span<const std::uint8_t> Span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct Received {
    std::int32_t code;
    std::string text;  // the message's debug form
};

// Stops at a null value and not at code 0, because a message may carry code 0.
std::vector<Received> Drain(app::ReceiveQueue& queue) {
    std::vector<Received> out;
    for (auto node = queue.PopNode(); node.value; node = queue.PopNode()) {
        out.push_back({node.msgCode, node.value->GetDescriptor()->name() + "{" + node.value->ShortDebugString() + "}"});
    }
    return out;
}

// Plain strings let one comparison cover codes, types, contents and order, with readable output on
// a mismatch.
std::vector<std::string> Texts(const std::vector<Received>& r) {
    std::vector<std::string> out;
    for (const auto& x : r) out.push_back(std::to_string(x.code) + " " + x.text);
    return out;
}

// Feeds `stream` in pieces of `chunk` bytes, collecting what is cut.
std::vector<std::string> FeedInChunks(const std::string& stream, std::size_t chunk) {
    // One cutter serves all pieces, since the unfinished tail of a piece has to be there when the
    // next one comes.
    FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue queue(2000);
    std::vector<Received> all;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        const auto piece = stream.substr(at, chunk);
        EXPECT_EQ(cutter.Feed(Span(piece), queue), Result::NeedMore);
        // Emptied after each piece, so a long stream does not fill the queue and change the
        // result.
        auto got = Drain(queue);
        all.insert(all.end(), got.begin(), got.end());
    }
    // Holds only for a stream that ends on a frame boundary; a trailing part would stay in the
    // buffer.
    EXPECT_EQ(cutter.Buffer().Available(), 0);
    return Texts(all);
}

msg::player::TipsNtf Tip(int code, const std::string& param) {
    msg::player::TipsNtf tip;
    tip.set_code(code);
    tip.add_param(param);
    return tip;
}

TEST(FrameCutter, CutsFramesInOrderHoweverTheBytesArrive) {
    msg::login::LoginAck ack;
    ack.set_pid(5);
    // The last frame has no payload, only its length word and code, yet still yields a message
    // with default fields.
    const std::string stream = Frame(3001, Tip(300, "7")) + Frame(106, ack) + Frame(3008);
    const std::vector<std::string> expected = {"3001 TipsNtf{code: 300 param: \"7\"}", "106 LoginAck{pid: 5}",
                                               "3008 PlayerLevelUpReq{}"};
    // Small pieces split the length word, the code and the payload at different places; the last
    // size delivers the stream in one go.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{7},
                              std::size_t{13}, stream.size()}) {
        EXPECT_EQ(FeedInChunks(stream, chunk), expected) << "pieces of " << chunk;
    }
}

TEST(FrameCutter, WaitsForTheRestOfAFrameOrOfItsLengthWord) {
    FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue queue(8);
    const std::string frame = Frame(3001, Tip(1, "x"));
    // Three bytes do not even complete the four-byte length word.
    EXPECT_EQ(cutter.Feed(Span(frame.substr(0, 3)), queue), Result::NeedMore);
    EXPECT_EQ(cutter.Buffer().Available(), 3);
    // Starts at 3 and takes size - 4 bytes, which leaves exactly the last byte of the frame
    // outstanding.
    EXPECT_EQ(cutter.Feed(Span(frame.substr(3, frame.size() - 4)), queue), Result::NeedMore);
    EXPECT_TRUE(queue.Empty()) << "cut only once the last byte is there";
    EXPECT_EQ(cutter.Feed(Span(frame.substr(frame.size() - 1)), queue), Result::NeedMore);
    EXPECT_EQ(Texts(Drain(queue)), std::vector<std::string>{"3001 TipsNtf{code: 1 param: \"x\"}"});
}

// A bad frame costs only itself: its length word is still trusted to find the next one, so the two
// good messages after the dropped frames arrive.
TEST(FrameCutter, DropsFramesThatCarryNoMessageOneByOne) {
    msg::structs::TroopAvatarInfo avatar;
    avatar.set_pid(7);
    const std::string invalidUtf8 = std::string("\x12\x02\xC3\x28", 4);
    // Lengths 1 to 3 are too short for the four-byte code that a frame starts with.
    const std::string stream = RawLength(1, "a") + RawLength(2, "ab") + RawLength(3, "abc") +
                               Frame(8000, Tip(1, "a")) + Frame(2) + Frame(-5) +
                               Frame(3001, std::string("\x12\x05\x61", 3)) + Frame(3001, invalidUtf8) +
                               Frame(0, avatar) + Frame(106);
    EXPECT_EQ(FeedInChunks(stream, stream.size()),
              (std::vector<std::string>{"0 TroopAvatarInfo{pid: 7}", "106 LoginAck{}"}));
}

TEST(FrameCutter, ALengthWordNoFrameCanHaveIsAProtocolError) {
    constexpr std::int32_t kSize = 64;
    // The length word counts what follows it: 60 + 4 = 64 bytes fill the buffer exactly. The
    // explicit 4 is needed because the literal contains zero bytes, at which a plain string would
    // end.
    const std::string fits = RawLength(kSize - 4, std::string("\xB9\x0B\x00\x00", 4) + std::string(kSize - 8, '\0'));
    const struct {
        const char* what;
        std::string stream;
        Result result;
        // Frames cut before the bad length word stay delivered, hence the 1 in the first case.
        std::size_t messages;
    } cases[] = {
        {"length 0", Frame(106) + RawLength(0, "abcd"), Result::ProtocolError, 1},
        {"negative length", RawLength(-1, "abcd"), Result::ProtocolError, 0},
        {"most negative length", RawLength(std::numeric_limits<std::int32_t>::min()), Result::ProtocolError, 0},
        {"frame one byte larger than the buffer", RawLength(kSize - 3), Result::ProtocolError, 0},
        {"largest length word", RawLength(std::numeric_limits<std::int32_t>::max()), Result::ProtocolError, 0},
        {"frame exactly as large as the buffer", fits, Result::NeedMore, 0},
    };
    // A new cutter for each case, so no bytes or error state carry over. The oversized cases send
    // no body at all: the length word alone decides, and 61 + 4 = 65 is already one too many.
    for (const auto& c : cases) {
        FrameCutter cutter(msg::MsgFactory::Instance(), kSize);
        app::ReceiveQueue queue(8);
        EXPECT_EQ(cutter.Feed(Span(c.stream), queue), c.result) << c.what;
        EXPECT_EQ(queue.Count(), c.messages) << c.what;
    }
    // The frame that fills the buffer is cut (its payload of zero bytes is not a valid TipsNtf,
    // so it yields nothing) and leaves the buffer empty.
    FrameCutter cutter(msg::MsgFactory::Instance(), kSize);
    app::ReceiveQueue queue(8);
    ASSERT_EQ(cutter.Feed(Span(fits), queue), Result::NeedMore);
    EXPECT_EQ(cutter.Buffer().Available(), 0);
}

// Five frames do not fit the queue. Those without a place stay in the cutter's buffer, and Cut
// goes on from there without new bytes.
TEST(FrameCutter, AFullQueueHoldsFramesBackWithoutLosingAny) {
    FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue queue(3);
    std::string stream;
    for (int i = 0; i < 5; ++i) stream += Frame(3001, Tip(i, "p"));
    EXPECT_EQ(cutter.Feed(Span(stream), queue), Result::QueueFull);
    std::vector<std::int32_t> order;
    for (;;) {
        auto node = queue.PopNode();
        if (!node.value) {
            const Result r = cutter.Cut(queue);
            // NeedMore alone is not the end, as the same call may just have queued the last
            // frames; the queue has to be empty as well.
            if (r == Result::NeedMore && queue.Empty()) break;
            continue;
        }
        order.push_back(static_cast<const msg::player::TipsNtf&>(*node.value).code());
    }
    EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cutter.Buffer().Available(), 0);
}

TEST(FrameCutter, ALargeFrameArrivesInSmallReceives) {
    FrameCutter cutter(msg::MsgFactory::Instance());
    app::ReceiveQueue queue(8);
    msg::player::GmReq gm;
    // The 16 bytes spared leave room for the length word, the code and the field's own header, so
    // the whole frame stays within 1572864 bytes, as asserted below.
    gm.set_params(std::string(1572864 - 16, 'x'));
    const std::string frame = Frame(3002, gm);
    ASSERT_LE(frame.size(), 1572864u);
    std::size_t at = 0;
    while (at < frame.size()) {
        // Fetched again for each piece, because taking in bytes changes the free space and the old
        // span may no longer fit it.
        auto target = cutter.ReceiveTarget();
        ASSERT_LE(target.size(), static_cast<std::size_t>(FrameCutter::kReceiveSize));
        // Bounded by the piece size, the room offered and what is left of the frame.
        const std::size_t n = std::min<std::size_t>({1024, target.size(), frame.size() - at});
        std::memcpy(target.data(), frame.data() + at, n);
        at += n;
        ASSERT_EQ(cutter.Received(static_cast<std::int32_t>(n), queue), Result::NeedMore);
        if (at < frame.size()) {
            // Nothing may be queued before the last byte is in.
            ASSERT_TRUE(queue.Empty());
        }
    }
    auto node = queue.PopNode();
    ASSERT_NE(node.value, nullptr);
    EXPECT_EQ(node.msgCode, 3002);
    EXPECT_EQ(static_cast<const msg::player::GmReq&>(*node.value).params().size(), gm.params().size());
}

}  // namespace
