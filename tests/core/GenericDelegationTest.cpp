/*
 * Checks how GenericDelegation unpacks a BoxedValueList into the arguments of a typed callback.
 * The free functions append a line of text to g_Seen, so one comparison shows both whether a
 * callback ran and what it received. That vector is shared by the whole file, which is why the
 * fixture empties it before each case.
 */
#include <gtest/gtest.h>

#include <google/protobuf/duration.pb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BoxedValueList.h"
#include "core/GenericDelegation.h"

namespace {

using core::BoxedValue;
using core::BoxedValueList;
using core::GenericDelegation;
using core::MyEventAction;

std::vector<std::string> g_Seen;

void OnNone() { g_Seen.push_back("none"); }
void OnTwo(int a, int b) { g_Seen.push_back(std::to_string(a) + "," + std::to_string(b)); }
void OnFloat(float v) { g_Seen.push_back("float " + std::to_string(v)); }
void OnLong(std::int64_t v) { g_Seen.push_back("long " + std::to_string(v)); }

BoxedValueList ListOf(std::vector<int> values) {
    BoxedValueList list;
    for (int v : values) list.Add(BoxedValue::From(v));
    return list;
}

class GenericDelegationTest : public ::testing::Test {
protected:
    void SetUp() override { g_Seen.clear(); }
};

TEST_F(GenericDelegationTest, TypedWrapperNeedsEnoughValuesAndReadsTheFirstOnes) {
    GenericDelegation<int, int> two(MyEventAction<int, int>::Bind<&OnTwo>());
    const BoxedValueList one = ListOf({1});
    const BoxedValueList three = ListOf({1, 2, 3});
    // A null list and a list shorter than the two parameters both leave the callback uncalled.
    // With three values, 1 and 2 are passed and 3 is ignored.
    two.Execute(nullptr);
    two.Execute(&one);
    EXPECT_TRUE(g_Seen.empty());
    two.Execute(&three);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"1,2"}));
}

TEST_F(GenericDelegationTest, ParameterlessWrapperIgnoresTheList) {
    GenericDelegation<> none(MyEventAction<>::Bind<&OnNone>());
    const BoxedValueList empty;
    const BoxedValueList five = ListOf({1, 2, 3, 4, 5});
    // No parameters means no minimum length, so even a null or empty list runs the callback, once
    // per Execute.
    none.Execute(nullptr);
    none.Execute(&empty);
    none.Execute(&five);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"none", "none", "none"}));
}

TEST_F(GenericDelegationTest, AbsentCallbackInvokesNothing) {
    // Two values would satisfy both wrappers, so only the absent callback can explain why nothing
    // is recorded.
    const BoxedValueList values = ListOf({1, 2});
    GenericDelegation<> none;
    GenericDelegation<int, int> two(MyEventAction<int, int>{});
    none.Execute(&values);
    two.Execute(&values);
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_EQ(none.Action(), nullptr);
    // Without a callback the type accessors give null too, although the template arguments are
    // known.
    EXPECT_EQ(two.ExactTypeKey(), nullptr);
    EXPECT_EQ(two.Parameters(), nullptr);
}

TEST_F(GenericDelegationTest, ValuesAreReadInTheCallbacksTypes) {
    GenericDelegation<float> asFloat(MyEventAction<float>::Bind<&OnFloat>());
    GenericDelegation<std::int64_t> asLong(MyEventAction<std::int64_t>::Bind<&OnLong>());
    // ListOf boxes plain ints, and the wrapper converts them to the parameter type: 3 reaches
    // OnFloat as 3.0f, which std::to_string prints with six decimals.
    const BoxedValueList three = ListOf({3});
    const BoxedValueList seven = ListOf({7});
    asFloat.Execute(&three);
    asLong.Execute(&seven);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"float 3.000000", "long 7"}));

    auto message = std::make_shared<google::protobuf::Duration>();
    std::shared_ptr<google::protobuf::Duration> received;
    int token = 0;
    GenericDelegation<std::shared_ptr<google::protobuf::Duration>> asMessage(
        MyEventAction<std::shared_ptr<google::protobuf::Duration>>::FromClosure(
            [&](const std::shared_ptr<google::protobuf::Duration>& m) { received = m; }, &token));
    BoxedValueList held;
    // The message is boxed through its base pointer type, while the callback asks for the derived
    // one. Comparing pointers afterwards proves that the very same object arrived, not a copy.
    held.Add(BoxedValue::From(std::static_pointer_cast<google::protobuf::Message>(message)));
    asMessage.Execute(&held);
    EXPECT_EQ(received, message);
}

TEST_F(GenericDelegationTest, ParametersAreDescribedOnceInOrder) {
    GenericDelegation<int, std::string> wrapper(MyEventAction<int, std::string>::FromClosure(
        [](int, const std::string&) {}, nullptr));
    const std::vector<std::string>* first = wrapper.Parameters();
    ASSERT_NE(first, nullptr);
    // Equal addresses show that the second call returns the list already built instead of making a
    // new one.
    EXPECT_EQ(first, wrapper.Parameters());
    ASSERT_EQ(first->size(), 2u);
    // Only the first name is compared; the text used for std::string is left open by this case.
    EXPECT_EQ((*first)[0], "int");
}

}  // namespace
