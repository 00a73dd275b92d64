// The insertion-ordered map with a constant-time erase: order through erases, replacements and
// copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LinkedOrderedMap.h"

namespace {

using Map = core::LinkedOrderedMap<int, std::string>;

std::vector<int> Keys(const Map& map) {
    std::vector<int> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(LinkedOrderedMap, KeepsArrivalOrderThroughErasesReplacementsAndReAdds) {
    Map map;
    for (int k : {5, 1, 9, 3, 7}) map.emplace(k, std::to_string(k));
    EXPECT_FALSE(map.emplace(9, "again").second);  // a taken key stays as it was
    EXPECT_EQ(map.find(9)->second, "9");

    EXPECT_EQ(map.erase(1), 1u);
    EXPECT_EQ(map.erase(1), 0u);
    map.insert_or_assign(3, "three");  // in place
    map[1] = "back";                   // a removed key comes back at the end
    map.erase(map.find(5));
    EXPECT_EQ(Keys(map), (std::vector<int>{9, 3, 7, 1}));
    EXPECT_EQ(map.find(3)->second, "three");
    EXPECT_EQ(map.size(), 4u);
    EXPECT_TRUE(map.contains(7));
    EXPECT_EQ(map.find(5), map.end());

    // A copy has its own index: erasing from it leaves the original whole.
    Map copy = map;
    copy.erase(9);
    copy[2] = "two";
    EXPECT_EQ(Keys(copy), (std::vector<int>{3, 7, 1, 2}));
    EXPECT_EQ(Keys(map), (std::vector<int>{9, 3, 7, 1}));
    Map moved = std::move(copy);
    EXPECT_EQ(moved.find(2)->second, "two");
    moved.clear();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.find(3), moved.end());
}

TEST(LinkedOrderedMap, EraseKeepsOtherIteratorsValid) {
    Map map;
    for (int k = 0; k < 100; ++k) map.emplace(k, std::string());
    auto last = map.find(99);
    for (int k = 0; k < 99; k += 2) map.erase(k);
    EXPECT_EQ(last->first, 99);
    EXPECT_EQ(map.size(), 50u);
    EXPECT_EQ(map.begin()->first, 1);
}

}  // namespace
