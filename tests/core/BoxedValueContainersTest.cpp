/*
 * Checks the pooled list and dictionary of boxed values: what their adders store, which indexes
 * and keys they refuse, and how the pools hand out, clear and take back instances. The shared
 * pools are static, so the fixture resets the registered state around each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "VariantFixtures.h"
#include "core/BoxedValueList.h"
#include "core/StrBoxedValueDict.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"

using core::BoxedValue;
using core::BoxedValueList;
using core::StrBoxedValueDict;
using namespace variant_test;

// The pool tests depend on the starting state. One takes the 16 idle lists without returning them,
// and another counts on 15 being left after a single Alloc.
class BoxedValueContainers : public ::testing::Test {
protected:
    void SetUp() override { platform::StateRegistry::ResetAll(); }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
};

TEST_F(BoxedValueContainers, TheListPoolStartsWithSixteenIdleLists) {
    auto& pool = BoxedValueList::pool;
    EXPECT_EQ(pool.Count(), 16);
    std::set<BoxedValueList*> first;
    // Keeps the lists alive. If one were freed, a new list could get the same address and the
    // pointer comparisons would prove nothing.
    std::vector<std::shared_ptr<BoxedValueList>> taken;
    for (int i = 0; i < 16; ++i) {
        taken.push_back(pool.Alloc());
        EXPECT_EQ(taken.back()->Count(), 0);
        first.insert(taken.back().get());
    }
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(pool.Count(), 0);
    taken.push_back(pool.Alloc());  // a new one
    EXPECT_EQ(first.count(taken.back().get()), 0u);
    EXPECT_EQ(pool.Count(), 0);
}

TEST_F(BoxedValueContainers, RecycledListsComeBackEmptyAndDropTheirReferences) {
    auto& pool = BoxedValueList::pool;
    auto list = pool.Alloc();
    const auto text = Text("held");
    list->Add(BoxedValue::From(text));
    list->Add(1);
    list->Add(2.5);
    const auto capacity = list->Capacity();
    // Kept for comparing identity after the move below, which leaves this test without a reference
    // to the list.
    const BoxedValueList* raw = list.get();
    pool.Recycle(std::move(list));
    EXPECT_EQ(text.use_count(), 1);  // the records were reset
    // First in, first out: the recycled list comes after the 15 still idle.
    std::vector<std::shared_ptr<BoxedValueList>> earlier;
    // Of 16 idle lists one was taken and returned to the end of the queue, so 15 calls use up the
    // others and the next must give it back. Its capacity is unchanged, so clearing keeps the
    // storage.
    for (int i = 0; i < 15; ++i) earlier.push_back(pool.Alloc());
    const auto again = pool.Alloc();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->Count(), 0);
    EXPECT_EQ(again->Capacity(), capacity);
}

TEST_F(BoxedValueContainers, ListAdders) {
    BoxedValueList list;
    list.AddNumber(1);
    list.AddString(nullptr);
    list.AddObject(nullptr);
    list.AddObject(platform::Box(7));
    list.AddObject(Text("t"));
    // A boxed value inside a box is unwrapped rather than nested: entry 5 below is a plain double
    // of 2.5. The boxed enum, by contrast, stays the very object that was passed in.
    list.AddObject(platform::Box(BoxedValue::From(2.5)));
    const auto boxedEnum = platform::Box(Step::Two);
    list.AddObject(boxedEnum);
    list.AddBool(true);
    list.AddString("s");
    ASSERT_EQ(list.Count(), 9);
    // AddNumber stores a double even when given the integer 1, whereas AddObject keeps a boxed 7
    // as an int.
    EXPECT_EQ(list[0].Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(list[0].Get<double>(), 1.0);
    EXPECT_TRUE(list[1].IsNullOrEmptyString());
    EXPECT_EQ(list[1].ObjectVal, nullptr);
    EXPECT_TRUE(list[2].IsNullObject());
    EXPECT_EQ(list[3].Type, BoxedValue::c_IntType);
    EXPECT_EQ(list[3].Get<std::int32_t>(), 7);
    EXPECT_EQ(list[4].Type, BoxedValue::c_StringType);
    EXPECT_EQ(list[5].Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(list[5].Get<double>(), 2.5);
    EXPECT_EQ(list[6].ObjectVal, boxedEnum);
    EXPECT_EQ(list[7].Type, BoxedValue::c_BoolType);
    EXPECT_EQ(list[8].Get<std::string>(), "s");
    // Nine entries make 0 to 8 the valid indexes, so 9 is the first one past the end.
    EXPECT_THROW((void)list[9], platform::ArgumentOutOfRangeException);
    EXPECT_THROW((void)list[-1], platform::ArgumentOutOfRangeException);
    EXPECT_THROW(BoxedValueList(-1), platform::ArgumentOutOfRangeException);

    const BoxedValueList copy({BoxedValue::From(1), BoxedValue::From(2)});
    EXPECT_EQ(copy[1].Get<std::int32_t>(), 2);
}

TEST_F(BoxedValueContainers, DictionaryKeysAreExactAndUnique) {
    auto dict = StrBoxedValueDict::pool.Alloc();
    dict->AddBool("k", true);
    EXPECT_THROW(dict->AddNumber("k", 2), platform::ArgumentException);
    // The refused duplicate must leave the first entry as it was, still a bool and not the number
    // 2.
    EXPECT_EQ((*dict)["k"].Type, BoxedValue::c_BoolType);
    EXPECT_TRUE((*dict)["k"].Get<bool>());
    dict->AddNumber("K", 2);
    EXPECT_EQ(dict->Count(), 2);
    dict->AddString("s", nullptr);
    dict->AddObject("o", platform::Box(7));
    EXPECT_TRUE((*dict)["s"].IsNullOrEmptyString());
    EXPECT_EQ((*dict)["o"].Type, BoxedValue::c_IntType);
    EXPECT_THROW((void)(*dict)["missing"], platform::KeyNotFoundException);
    BoxedValue out;
    EXPECT_FALSE(dict->TryGetValue("missing", out));
    // Passed without a move, so the test still holds the dictionary and can see that recycling
    // emptied it.
    StrBoxedValueDict::pool.Recycle(dict);
    EXPECT_EQ(dict->Count(), 0);
}

// Uses a pool of its own, filled to the limit. A list returned to a full pool is still cleared but
// not kept, so the count stays at 4096 and the test's pointer is the sole owner again.
TEST_F(BoxedValueContainers, APoolHoldsAtMost4096IdleLists) {
    core::BoxedValueListPool pool(4096);
    EXPECT_EQ(pool.Count(), 4096);
    auto extra = std::make_shared<BoxedValueList>();
    extra->Add(1);
    pool.Recycle(extra);
    EXPECT_EQ(pool.Count(), 4096);
    EXPECT_EQ(extra->Count(), 0);
    EXPECT_EQ(extra.use_count(), 1);  // dropped by the pool
}
