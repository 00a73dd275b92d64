/*
 * Checks the fixed-size ring that hands coded values from one thread to another, and the byte
 * buffer with separate read and write positions. The ring is driven first on a single thread, for
 * capacity, refusal and ownership, and then by one producer and one consumer at full speed. The
 * buffer is filled, read past its end and compacted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "app/network/ConcurrentQueue.h"
#include "app/network/StreamBuffer.h"
#include "platform/runtime/Exceptions.h"

namespace {

using app::ConcurrentQueue;

TEST(ConcurrentQueue, HoldsOneLessThanItsSlotsAndNeverOverwrites) {
    // Four slots hold three entries.
    ConcurrentQueue<std::shared_ptr<int>> ring(4);
    // Nine entries pass through four slots in all, so both positions wrap.
    for (int round = 0; round < 3; ++round) {  // wraps around the slots
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(ring.PushNode(100 + i, std::make_shared<int>(i)));
        EXPECT_TRUE(ring.Full());
        auto refused = std::make_shared<int>(99);
        EXPECT_FALSE(ring.PushNode(200, std::move(refused)));
        // std::move is only a cast; the push may take the value only once it has found room.
        ASSERT_NE(refused, nullptr) << "a refused value stays with the caller";
        EXPECT_EQ(ring.Count(), 3u);
        for (int i = 0; i < 3; ++i) {
            auto node = ring.PopNode();
            ASSERT_NE(node.value, nullptr);
            EXPECT_EQ(*node.value, i);
            EXPECT_EQ(node.value.use_count(), 1) << "the ring keeps no copy of what it handed out";
            EXPECT_EQ(node.msgCode, 100 + i);
        }
        auto empty = ring.PopNode();
        EXPECT_EQ(empty.value, nullptr);
        // Code 0 does not mark an empty result, the null value does.
        EXPECT_EQ(empty.msgCode, 0);
        EXPECT_TRUE(ring.Empty());
    }
    // A single slot would leave room for no entry at all.
    EXPECT_THROW(ConcurrentQueue<int>(1), platform::ArgumentOutOfRangeException);
}

TEST(ConcurrentQueue, PassesEveryEntryInOrderBetweenTwoThreads) {
    constexpr int kCount = 200000;
    ConcurrentQueue<std::shared_ptr<int>> ring(32);
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) {
            // Made once per number and moved again on each retry, which works because a refused
            // push leaves it untouched.
            auto v = std::make_shared<int>(i);
            while (!ring.PushNode(i, std::move(v))) std::this_thread::yield();
        }
    });
    int expected = 0;
    app::ConcurrentNode<std::shared_ptr<int>> node;
    while (expected < kCount) {
        if (!ring.TryPopNode(node)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(node.msgCode, expected);
        ASSERT_EQ(*node.value, expected);
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(ring.Empty());
}

TEST(StreamBuffer, ReadsLittleEndianAndRefusesToReadPastTheValidBytes) {
    app::StreamBuffer buffer(16);
    const std::uint8_t bytes[] = {0x01, 0x02, 0x03, 0x84, 0xFE, 0xFF, 0x07};
    ASSERT_TRUE(buffer.Append(bytes));
    // The lowest byte comes first, and the top byte 0x84 makes the result negative.
    EXPECT_EQ(buffer.ReadInt(), static_cast<std::int32_t>(0x84030201u));
    EXPECT_EQ(buffer.ReadShort(), -2);
    // One byte is left. The failed read must not consume it, as the next read still returns 0x07.
    EXPECT_THROW(buffer.ReadInt(), platform::ArgumentOutOfRangeException);
    EXPECT_EQ(buffer.ReadBytes(1), std::vector<std::uint8_t>{0x07});
    EXPECT_EQ(buffer.Available(), 0);

    const std::uint8_t big[12] = {};
    EXPECT_FALSE(buffer.Append(big)) << "7 + 12 bytes exceed 16";
    // Bytes already read keep their space until this call; with none unread, writing restarts at
    // 0.
    buffer.Compact();
    EXPECT_EQ(buffer.writePosition(), 0);
    EXPECT_TRUE(buffer.Append(big));
    // 12 of 16 bytes are taken, so only 4 could be committed.
    EXPECT_THROW(buffer.Commit(5), platform::ArgumentOutOfRangeException);
}

}  // namespace
