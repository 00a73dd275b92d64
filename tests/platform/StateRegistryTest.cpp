/*
 * Checks that ResetAll runs the registered callbacks from the last name to the first, and that
 * DroppedOnReset gives up its instance on such a reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/StateRegistry.h"

TEST(StateRegistry, ResetsInReverseOrderAndReplacesByName) {
    std::vector<int> order;
    platform::StateRegistry::Register("test.a", [&] { order.push_back(1); });
    platform::StateRegistry::Register("test.b", [&] { order.push_back(2); });
    platform::StateRegistry::Register("test.a", [&] { order.push_back(3); });
    platform::StateRegistry::ResetAll();
    // The second test.a callback keeps the first one's position, so test.b still runs before it.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    // The callbacks hold a reference to the local vector, so they must go before it does.
    platform::StateRegistry::Register("test.a", nullptr);
    platform::StateRegistry::Register("test.b", nullptr);
}

namespace {

struct Store {
    int value = 0;
};

}  // namespace

TEST(StateRegistry, DroppedOnResetKeepsOneInstanceUntilTheNextReset) {
    auto& first = platform::DroppedOnReset<Store>::Instance("test.store");
    first.value = 7;
    EXPECT_EQ(&platform::DroppedOnReset<Store>::Instance("test.store"), &first);
    platform::StateRegistry::ResetAll();
    EXPECT_EQ(platform::DroppedOnReset<Store>::Instance("test.store").value, 0);  // a fresh one
    platform::StateRegistry::ResetAll();
}
