/*
 * Tests how values enter a BoxedValue. From builds on a zeroed record, whereas Set changes an
 * existing one and overwrites only the parts the new kind uses. For references the static type of
 * the argument picks the route, and the object's own type picks the kind only under the root
 * object type. The form of Set that takes a descriptor unboxes strictly and throws on a mismatch,
 * leaving the record unchanged.
 */
#include <gtest/gtest.h>

#include <google/protobuf/wrappers.pb.h>

#include <cmath>
#include <bit>
#include <cstring>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

using core::BoxedValue;
using namespace variant_test;

TEST(BoxedValueStore, FromStartsFromTheZeroRecord) {
    const BoxedValue v = BoxedValue::From(5);
    EXPECT_EQ(v.Type, BoxedValue::c_IntType);
    EXPECT_EQ(v.Get<std::int32_t>(), 5);
    EXPECT_EQ(v.ObjectVal, nullptr);
    // The int takes bytes 0 to 3; bytes 4 to 15 must be zero so that equal values have equal
    // bytes.
    EXPECT_TRUE(AllZero(v, 4, 16));
}

TEST(BoxedValueStore, SetWritesOnlyTheNewKind) {
    const auto text = Text("keep");
    BoxedValue v = BoxedValue::From(text);
    v.Set(engine::Vector4(5, 6, 7, 8));  // fills the union; the text stays referenced
    // The copy captures the record after the vector went in, since bytes 4 to 15 are later
    // compared with that state and not with the zeroed one.
    const BoxedValue before = v;
    v.Set(5);
    EXPECT_EQ(v.Type, BoxedValue::c_IntType);
    EXPECT_EQ(v.ObjectVal, text);
    EXPECT_TRUE(SameBytes(v, before, 4, 16));

    // -1 sets all eight bytes to 0xFF, so any byte touched beyond the first would show up in the
    // loop below.
    BoxedValue l = BoxedValue::From<std::int64_t>(-1);
    l.Set<std::uint8_t>(200);
    EXPECT_EQ(l.Get<std::uint8_t>(), 200);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(Byte(l, i), 0xFF);

    BoxedValue d = BoxedValue::From(2.5);
    d.Set(std::string("t"));
    EXPECT_EQ(d.Type, BoxedValue::c_StringType);
    EXPECT_TRUE(SameBytes(d, BoxedValue::From(2.5), 0, 8));

    BoxedValue q = BoxedValue::From(engine::Vector4(5, 6, 7, 8));
    q.Set(engine::Vector3(1, 2, 3));
    float w = 0;
    // Offset 12 is where the fourth float of the former Vector4 lies, just behind the 12 bytes a
    // Vector3 writes. The old 8 must still be there.
    std::memcpy(&w, q.UnionBytes() + 12, 4);
    EXPECT_EQ(w, 8.0f);
}

TEST(BoxedValueStore, FloatsAreStoredBitForBit) {
    // A NaN with a marked payload. NaN never equals itself and -0.0 equals 0.0, so both are
    // compared as bit patterns and not as floats.
    const float nan = std::bit_cast<float>(0x7fc01234u);
    EXPECT_EQ(Bits(BoxedValue::From(-0.0f).Get<float>()), Bits(-0.0f));
    EXPECT_EQ(Bits(BoxedValue::From(nan).Get<float>()), 0x7fc01234u);
    const BoxedValue c = BoxedValue::From(engine::Color32(1, 2, 3, 4));
    // Fixes the byte order in the union: red comes first and alpha last, and for the quaternion
    // below w is the last float.
    EXPECT_EQ(Byte(c, 0), 1);
    EXPECT_EQ(Byte(c, 3), 4);
    const BoxedValue q = BoxedValue::From(engine::Quaternion(0, 0, 0, 1));
    float qw = 0;
    std::memcpy(&qw, q.UnionBytes() + 12, 4);
    EXPECT_EQ(qw, 1.0f);
}

TEST(BoxedValueStore, ReferencesByStaticType) {
    // No object: kind text under a text type, kind object otherwise.
    EXPECT_TRUE(BoxedValue::From(std::shared_ptr<platform::String>()).IsNullOrEmptyString());
    EXPECT_TRUE(BoxedValue::From(std::optional<std::string>()).IsNullOrEmptyString());
    EXPECT_TRUE(BoxedValue::From(platform::ObjectPtr()).IsNullObject());
    EXPECT_TRUE(BoxedValue::From(std::shared_ptr<Shape>()).IsNullObject());

    // Under the root object type the object's own type picks the kind.
    const BoxedValue fromInt = BoxedValue::From(platform::Box(7));
    EXPECT_EQ(fromInt.Type, BoxedValue::c_IntType);
    EXPECT_EQ(fromInt.Get<std::int32_t>(), 7);
    EXPECT_EQ(BoxedValue::From(platform::Box(2.5)).Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(BoxedValue::From(platform::ObjectPtr(Text("x"))).Type, BoxedValue::c_StringType);
    // A boxed BoxedValue is unwrapped and its content copied, so the result is a double and not an
    // object holding another record.
    const BoxedValue fromBoxed = BoxedValue::From(platform::Box(BoxedValue::From(2.5)));
    EXPECT_EQ(fromBoxed.Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(fromBoxed.Get<double>(), 2.5);
    const auto boxedEnum = platform::Box(Step::Two);
    const BoxedValue fromEnum = BoxedValue::From(boxedEnum);
    // An enumeration has no kind of its own and stays an object; the given box is kept as it is.
    EXPECT_EQ(fromEnum.Type, BoxedValue::c_ObjectType);
    EXPECT_EQ(fromEnum.ObjectVal, boxedEnum);

    // An enumeration under its own type: a new boxed value of its own type on every store.
    const BoxedValue e1 = BoxedValue::From(Step::Two);
    const BoxedValue e2 = BoxedValue::From(Step::Two);
    EXPECT_EQ(e1.Type, BoxedValue::c_ObjectType);
    EXPECT_NE(platform::UnboxExact<Step>(e1.ObjectVal.get()), nullptr);
    // Two stores of the same member must not share a box, so comparing ObjectVal pointers does not
    // tell whether two enumerations are equal.
    EXPECT_NE(e1.ObjectVal, e2.ObjectVal);

    // Under a base of the boxed values the converter does not unbox: the kind's fallback.
    const BoxedValue viaBase = BoxedValue::From(std::static_pointer_cast<platform::BoxedBase>(platform::Box(7)));
    // The kind is still taken from the box, but the content is lost: the boxed 7 arrives as an int
    // 0. Pass boxes as ObjectPtr to keep the value.
    EXPECT_EQ(viaBase.Type, BoxedValue::c_IntType);
    EXPECT_EQ(viaBase.Get<std::int32_t>(), 0);
    const BoxedValue quatViaBase =
        BoxedValue::From(std::static_pointer_cast<platform::BoxedBase>(platform::Box(engine::Quaternion(1, 2, 3, 4))));
    // The stored w is 1 although 4 was passed in. This fallback differs from the read side, where
    // a failed quaternion request gives w 0.
    EXPECT_EQ(quatViaBase.Get<engine::Quaternion>().w, 1.0f);  // identity fallback
    EXPECT_TRUE(BoxedValue::From(std::static_pointer_cast<platform::BoxedBase>(platform::Box(BoxedValue::From(2.5)))).IsNullObject());

    // A protobuf message travels as kind object through the adapter.
    const auto msg = std::make_shared<google::protobuf::Int32Value>();
    const BoxedValue m = BoxedValue::From(std::shared_ptr<google::protobuf::Message>(msg));
    EXPECT_EQ(m.Type, BoxedValue::c_ObjectType);
    const auto* held = platform::MessageObject::HeldBy(m.ObjectVal.get());
    ASSERT_NE(held, nullptr);
    // The adapter must share the caller's message, not copy it, so the raw pointers are compared.
    EXPECT_EQ(held->get(), msg.get());
    EXPECT_TRUE(BoxedValue::From(std::shared_ptr<google::protobuf::Message>()).IsNullObject());
}

TEST(BoxedValueStore, SetWithADescriptorUnboxesOrFails) {
    using platform::Type;
    BoxedValue v;
    v.Set(Type::Of<std::int32_t>(), platform::Box(7));
    EXPECT_EQ(v.Type, BoxedValue::c_IntType);
    EXPECT_EQ(v.Get<std::int32_t>(), 7);

    // Failures leave the record as it was.
    const BoxedValue before = BoxedValue::From(2.5);
    BoxedValue f = before;
    // Unboxing needs the exact type: a boxed long is refused for int even though 7 would fit.
    EXPECT_THROW(f.Set(Type::Of<std::int32_t>(), platform::Box<std::int64_t>(7)), platform::InvalidCastException);
    // An int cannot be null, so a null object throws here, whereas the string descriptor further
    // down accepts null and stores a text without a value.
    EXPECT_THROW(f.Set(Type::Of<std::int32_t>(), nullptr), platform::NullReferenceException);
    EXPECT_THROW(f.Set(Type::Of<std::string>(), platform::Box(7)), platform::InvalidCastException);
    EXPECT_THROW(f.Set(Type::Of<BoxedValue>(), platform::Box(7)), platform::InvalidCastException);
    // f has gone through four failed calls by now, so its old kind and number prove that the check
    // comes before the first write.
    EXPECT_EQ(f.Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(f.Get<double>(), 2.5);

    // An int-based enumeration unboxes as its base.
    v.Set(Type::Of<std::int32_t>(), platform::Box(Step::Three));
    EXPECT_EQ(v.Type, BoxedValue::c_IntType);
    EXPECT_EQ(v.Get<std::int32_t>(), 3);

    // Any other descriptor, an empty one included, stores the object as it is.
    const auto boxed = platform::Box(7);
    // The Shape descriptor does not match the boxed int, yet nothing is checked or unpacked: the
    // record becomes an object holding that same box.
    v.Set(Type::Of<Shape>(), boxed);
    EXPECT_EQ(v.Type, BoxedValue::c_ObjectType);
    EXPECT_EQ(v.ObjectVal, boxed);
    v.Set(nullptr, boxed);
    EXPECT_EQ(v.ObjectVal, boxed);

    v.Set(Type::Of<std::string>(), nullptr);
    EXPECT_TRUE(v.IsNullOrEmptyString());
    // With the BoxedValue descriptor the inner record is copied out, so the char is readable
    // directly.
    v.Set(Type::Of<BoxedValue>(), platform::Box(BoxedValue::From(u'z')));
    EXPECT_EQ(v.Get<char16_t>(), u'z');
}
