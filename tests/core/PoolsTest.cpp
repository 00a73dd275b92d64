/*
 * Tests two object pools and the ObjList type, which has a pool of its own. Alloc hands out an
 * idle instance or makes one when none is left, Recycle takes it back, and Count covers idle
 * instances only. The list pool empties a vector but keeps its storage, while the other pool calls
 * OnRecycle and reuses instances in the order they came back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ObjList.h"
#include "core/SimpleObjectListPool.h"
#include "core/SimpleObjectPoolWithIRecycle.h"

namespace {

// Counts its resets so that a test can see each OnRecycle call; id tells instances apart when the
// order is checked.
struct Counted : core::IRecycle {
    int recycled = 0;
    int id = 0;
    void OnRecycle() override { ++recycled; }
};

}  // namespace

TEST(SimpleObjectListPool, MadeWithListsOfTheGivenCapacity) {
    core::SimpleObjectListPool<int> pool(2, 4);
    EXPECT_EQ(pool.Count(), 2);
    auto a = pool.Alloc();
    auto b = pool.Alloc();
    EXPECT_EQ(pool.Count(), 0);
    auto c = pool.Alloc();
    EXPECT_GE(c->capacity(), 4u);
    EXPECT_TRUE(c->empty());

    // Ten elements outgrow the initial capacity of 4, so the later comparison proves that the
    // grown storage is kept.
    a->assign(10, 1);
    const auto cap = a->capacity();
    pool.Recycle(a);
    auto again = pool.Alloc();
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), cap);

    pool.Recycle(nullptr);
    EXPECT_EQ(pool.Count(), 0);
    pool.Recycle(b);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    // The test still holds b, so a new list cannot reuse its address; a different pointer means
    // that Clear dropped it.
    EXPECT_NE(pool.Alloc(), b);
}

TEST(SimpleObjectPoolWithIRecycle, FirstInFirstOutAcrossManyCycles) {
    core::SimpleObjectPoolWithIRecycle<Counted> pool;
    EXPECT_EQ(pool.Count(), 0);
    auto fresh = pool.Alloc();  // made on demand
    EXPECT_EQ(pool.Count(), 0);
    std::vector<std::shared_ptr<Counted>> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(std::make_shared<Counted>());
        objects.back()->id = i;
    }
    for (auto& o : objects) pool.Recycle(o);
    // Cycle far past the ring's size: the order stays first in, first out.
    int expected = 0;
    for (int round = 0; round < 40; ++round) {
        auto o = pool.Alloc();
        EXPECT_EQ(o->id, expected);
        expected = (expected + 1) % 5;
        pool.Recycle(std::move(o));
    }
    EXPECT_EQ(pool.Count(), 5);
    // One reset from the filling loop plus 40 rounds shared by 5 objects: 1 + 8 = 9.
    EXPECT_EQ(objects[0]->recycled, 9);
}

TEST(SimpleObjectPoolWithIRecycle, LimitsIdleInstancesButAlwaysResets) {
    core::SimpleObjectPoolWithIRecycle<Counted> pool(4096);
    EXPECT_EQ(pool.Count(), 4096);
    auto extra = std::make_shared<Counted>();
    pool.Recycle(extra);
    EXPECT_EQ(pool.Count(), 4096);
    EXPECT_EQ(extra->recycled, 1);
    // The full pool resets the returned object but keeps no reference to it, so the local pointer
    // is the only owner.
    EXPECT_EQ(extra.use_count(), 1);
    pool.Init(10);  // Init is not limited
    EXPECT_EQ(pool.Count(), 4106);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjList, HoldsItsSequenceUntilRecycled) {
    const auto a = std::make_shared<platform::Object>();
    const auto b = std::make_shared<platform::Object>();
    core::ObjList list({a, b, a});
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], a);
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list[2], a);
    list.OnRecycle();
    EXPECT_EQ(list.Count(), 0);
    // The list held a twice; a count of 1 means both references were released and just the local
    // one remains.
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(core::ObjList::pool.Alloc()->Count(), 0);
}
