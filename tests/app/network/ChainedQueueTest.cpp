#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "app/network/ChainedQueue.h"

namespace {

TEST(ChainedQueue, NeverRefusesAndKeepsTheOrderAcrossItsRings) {
    app::ChainedQueue<std::shared_ptr<int>, 4> queue;
    std::shared_ptr<int> out;
    EXPECT_FALSE(queue.TryPop(out));
    int next = 0;
    int expected = 0;
    // Pushes and pops interleaved so the reader crosses ring ends while the writer links new rings.
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 7; ++i) queue.Push(std::make_shared<int>(next++));
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(queue.TryPop(out));
            EXPECT_EQ(*out, expected++);
        }
    }
    EXPECT_EQ(queue.Count(), static_cast<std::size_t>(next - expected));
    while (queue.TryPop(out)) EXPECT_EQ(*out, expected++);
    EXPECT_EQ(expected, next);
    EXPECT_EQ(queue.Count(), 0u);
    // A value taken is let go by the queue at once.
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> weak = held;
    queue.Push(std::move(held));
    ASSERT_TRUE(queue.TryPop(out));
    out.reset();
    EXPECT_TRUE(weak.expired());
    // Values still queued go with the queue.
    auto* left = new app::ChainedQueue<std::shared_ptr<int>, 4>;
    auto kept = std::make_shared<int>(2);
    for (int i = 0; i < 9; ++i) left->Push(kept);
    delete left;
    EXPECT_EQ(kept.use_count(), 1);
}

TEST(ChainedQueue, OneProducerAndOneConsumerThreadHandOverEveryValueInOrder) {
    app::ChainedQueue<int, 32> queue;
    constexpr int kCount = 200000;
    std::thread producer([&queue] {
        for (int i = 1; i <= kCount; ++i) queue.Push(int{i});
    });
    int expected = 1;
    int value = 0;
    while (expected <= kCount) {
        if (!queue.TryPop(value)) continue;
        if (value != expected) break;
        ++expected;
    }
    producer.join();
    EXPECT_EQ(expected, kCount + 1) << "got " << value;
    EXPECT_FALSE(queue.TryPop(value));
}

}  // namespace
