#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/StateRegistry.h"

TEST(StateRegistry, ResetsInReverseOrderAndReplacesByName) {
    std::vector<int> order;
    platform::StateRegistry::Register("test.a", [&] { order.push_back(1); });
    platform::StateRegistry::Register("test.b", [&] { order.push_back(2); });
    platform::StateRegistry::Register("test.a", [&] { order.push_back(3); });
    platform::StateRegistry::ResetAll();
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    platform::StateRegistry::Register("test.a", nullptr);
    platform::StateRegistry::Register("test.b", nullptr);
}
