/*
 * Checks the runtime type descriptors: which C++ types share one, which differ, and which objects
 * count as instances. Boxed values and wrapped protobuf messages are tested through the same
 * IsInstanceOfType call as plain objects.
 */
#include <gtest/gtest.h>

#include <google/protobuf/wrappers.pb.h>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/MessageObject.h"
#include "platform/runtime/String.h"
#include "platform/runtime/Type.h"

using platform::Type;

namespace {
struct Base : platform::Object {};
struct Derived : Base {};
enum class Kind : std::int32_t { A };
}  // namespace

TEST(Type, DescriptorsAreInternedPerType) {
    // Equality is checked on the descriptor pointers, so both spellings must yield the very same
    // object. The inequality checks dereference them and compare the descriptors themselves.
    EXPECT_EQ(Type::Of<Base>(), Type::Of<std::shared_ptr<Base>>());
    EXPECT_EQ(Type::Of<std::string>(), Type::Of<platform::String>());
    EXPECT_NE(*Type::Of<Kind>(), *Type::Of<std::int32_t>());
    EXPECT_NE(*Type::Of<Base>(), *Type::Of<Derived>());
    EXPECT_TRUE(Type::Of<std::int32_t>()->IsValueType());
    EXPECT_FALSE(Type::Of<Base>()->IsValueType());
}

TEST(Type, InstanceTests) {
    const Derived d;
    const auto boxedInt = platform::Box(7);
    const auto boxedKind = platform::Box(Kind::A);
    EXPECT_TRUE(Type::Of<Base>()->IsInstanceOfType(&d));
    EXPECT_TRUE(Type::Of<platform::Object>()->IsInstanceOfType(&d));
    EXPECT_FALSE(Type::Of<Derived>()->IsInstanceOfType(boxedInt.get()));
    EXPECT_TRUE(Type::Of<std::int32_t>()->IsInstanceOfType(boxedInt.get()));
    // A boxed enum keeps its own type and is no instance of its underlying integer.
    EXPECT_FALSE(Type::Of<std::int32_t>()->IsInstanceOfType(boxedKind.get()));
    EXPECT_TRUE(Type::Of<Kind>()->IsInstanceOfType(boxedKind.get()));
    EXPECT_FALSE(Type::Of<Base>()->IsInstanceOfType(nullptr));

    const auto msg = platform::MessageObject::Wrap(std::make_shared<google::protobuf::Int32Value>());
    EXPECT_TRUE(Type::Of<google::protobuf::Int32Value>()->IsInstanceOfType(msg.get()));
    // The general Message type matches a wrapped message of a concrete type, while the sibling
    // Int64Value does not.
    EXPECT_TRUE(Type::Of<google::protobuf::Message>()->IsInstanceOfType(msg.get()));
    EXPECT_FALSE(Type::Of<google::protobuf::Int64Value>()->IsInstanceOfType(msg.get()));
    EXPECT_EQ(msg->ToString(), "google.protobuf.Int32Value");
    EXPECT_EQ(platform::MessageObject::Wrap(nullptr), nullptr);
}
