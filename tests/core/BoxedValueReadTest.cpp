/*
 * Verifies what Get<T> returns for each pairing of stored kind and requested type. Integer
 * requests go through a long and wrap, real requests go through a double, and text goes through a
 * parser that throws when a number does not fit. Vectors, colors and enumerations are returned
 * only for an exact match and otherwise fall back to a zero value. Reference requests test the
 * type of the held or newly boxed object and give null when it does not fit.
 */
#include <gtest/gtest.h>

#include <google/protobuf/wrappers.pb.h>

#include <cmath>
#include <limits>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "platform/runtime/Exceptions.h"

using core::BoxedValue;
using namespace variant_test;

namespace {
BoxedValue TextValue(const char* s) { return BoxedValue::From(std::string(s)); }
}  // namespace

// Narrowing keeps the low bits and never throws for these numeric kinds. 300 is 256 + 44 and reads
// as 44; 200 as a signed byte is 200 - 256 = -56; 65537 is 65536 + 1 and reads as 1.
TEST(BoxedValueRead, IntegersWrapThroughTheLongForm) {
    EXPECT_EQ(BoxedValue::From(300).Get<std::uint8_t>(), 44);
    EXPECT_EQ(BoxedValue::From(200).Get<std::int8_t>(), -56);
    EXPECT_EQ(BoxedValue::From(65537).Get<std::int16_t>(), 1);
    EXPECT_EQ(BoxedValue::From(65537).Get<std::uint16_t>(), 1);
    EXPECT_EQ(BoxedValue::From(-1).Get<std::uint32_t>(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(BoxedValue::From<std::int64_t>(-1).Get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    // This is 2^63 + 1, chosen because it is above the signed range: the round trip as uint64 must
    // be exact, while the same bits read as int64 are negative.
    const std::uint64_t big = 9223372036854775809ull;
    EXPECT_EQ(BoxedValue::From(big).Get<std::uint64_t>(), big);
    EXPECT_LT(BoxedValue::From(big).Get<std::int64_t>(), 0);
    EXPECT_EQ(BoxedValue::From(2.9f).Get<std::int32_t>(), 2);
    EXPECT_EQ(BoxedValue::From(-2.9f).Get<std::int32_t>(), -2);
    // The fraction is cut before the truth test, so 0.5 becomes 0 and then false.
    EXPECT_FALSE(BoxedValue::From(0.5f).Get<bool>());
    EXPECT_TRUE(BoxedValue::From(2).Get<bool>());
    EXPECT_EQ(BoxedValue::From(true).Get<std::int32_t>(), 1);
    EXPECT_EQ(BoxedValue::From(false).Get<std::int32_t>(), 0);
    EXPECT_EQ(BoxedValue::From(65).Get<char16_t>(), u'A');
    EXPECT_EQ(BoxedValue::From(u'A').Get<std::int32_t>(), 65);
    // Two steps: -1.5 truncates to -1, and -1 then wraps to 65535 in 16 bits.
    EXPECT_EQ(BoxedValue::From(-1.5).Get<std::uint16_t>(), 65535);
    EXPECT_EQ(BoxedValue::From(engine::Vector2(1, 2)).Get<std::int32_t>(), 0);
}

TEST(BoxedValueRead, RealsThroughTheDoubleForm) {
    EXPECT_EQ(BoxedValue::From(0.1).Get<float>(), 0.1f);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and it rounds to the even
    // neighbour 16777216.
    EXPECT_EQ(BoxedValue::From(16777217).Get<float>(), 16777216.0f);
    // A double too large for a float turns into infinity without an exception. The text "1e39"
    // read as a float throws instead.
    EXPECT_EQ(BoxedValue::From(1e39).Get<float>(), INFINITY);
    EXPECT_TRUE(std::isnan(BoxedValue::From(std::nan("")).Get<float>()));
    EXPECT_EQ(BoxedValue::From(7).Get<double>(), 7.0);
    EXPECT_EQ(BoxedValue::From(2.5).Get<platform::Decimal>().ToString(), "2.5");
    EXPECT_THROW(BoxedValue::From(std::nan("")).Get<platform::Decimal>(), platform::OverflowException);
    // Decimal ends near 7.9e28, so 1e30 overflows; unlike float it has no infinity to fall back
    // on.
    EXPECT_THROW(BoxedValue::From(1e30).Get<platform::Decimal>(), platform::OverflowException);
    // A decimal keeps its scale when read as itself.
    EXPECT_EQ(BoxedValue::From(platform::Decimal::Parse("1.50")).Get<platform::Decimal>().Scale(), 2);
}

// Two kinds of bad text are kept apart. Text that is not of the wanted form, such as "4.2" or
// "letters" for an integer, gives 0. Text that is a valid number but outside the target's range
// throws.
TEST(BoxedValueRead, TextsAreCastByTheGeneralConversion) {
    EXPECT_EQ(TextValue("42").Get<std::int32_t>(), 42);
    EXPECT_EQ(TextValue("42").Get<std::int64_t>(), 42);
    EXPECT_EQ(TextValue("42").Get<double>(), 42.0);
    EXPECT_EQ(TextValue("4.2").Get<std::int32_t>(), 0);
    EXPECT_EQ(TextValue("letters").Get<std::uint16_t>(), 0);
    EXPECT_EQ(TextValue("123").Get<std::int8_t>(), 123);
    // A text converts to a char only when it is one character long; "xy" gives 0, not its first
    // letter.
    EXPECT_EQ(TextValue("x").Get<char16_t>(), u'x');
    EXPECT_EQ(TextValue("xy").Get<char16_t>(), 0);
    EXPECT_TRUE(TextValue("True").Get<bool>());
    EXPECT_EQ(TextValue("0.25").Get<platform::Decimal>().ToString(), "0.25");
    EXPECT_EQ(TextValue("1").Get<engine::Vector2>().x, 0.0f);
    BoxedValue none;
    none.SetNullString();
    // Text without a value reads as 0, just like text that cannot be parsed.
    EXPECT_EQ(none.Get<std::int32_t>(), 0);

    // The stored int 200 wraps to -56 for this same request, but the text "200" throws. The kind
    // of the source therefore decides whether a caller must expect an exception.
    EXPECT_THROW(TextValue("200").Get<std::int8_t>(), platform::OverflowException);
    EXPECT_THROW(TextValue("-1").Get<std::uint32_t>(), platform::OverflowException);
    EXPECT_THROW(TextValue("-1").Get<std::uint64_t>(), platform::OverflowException);
    EXPECT_THROW(TextValue("3000000000").Get<std::int32_t>(), platform::OverflowException);
    EXPECT_THROW(TextValue("1e39").Get<float>(), platform::OverflowException);
}

TEST(BoxedValueRead, TextRequests) {
    BoxedValue none;
    none.SetNullString();
    // The three text requests treat a missing text differently: the optional and the pointer can
    // say there is none, while a plain std::string can only become empty.
    EXPECT_EQ(none.Get<std::optional<std::string>>(), std::nullopt);
    EXPECT_EQ(none.Get<std::shared_ptr<platform::String>>(), nullptr);
    EXPECT_EQ(none.Get<std::string>(), "");
    // A null object is not a missing text: the optional is filled, with an empty string.
    EXPECT_EQ(BoxedValue::NullObject().Get<std::optional<std::string>>(), std::optional<std::string>(""));
    const auto text = Text("same");
    // Asking for the text object returns the stored instance itself, not a copy with equal
    // characters.
    EXPECT_EQ(BoxedValue::From(text).Get<std::shared_ptr<platform::String>>(), text);
    EXPECT_EQ(BoxedValue::From(5).Get<std::string>(), "5");
    BoxedValue shape;
    shape.ObjectVal = std::make_shared<Shape>();
    // An object with no special text form prints something containing its type name; only that
    // part is checked, so the surrounding text may change.
    EXPECT_NE(shape.Get<std::string>().find("Shape"), std::string::npos);
}

TEST(BoxedValueRead, VectorsOnlyFromTheirOwnKind) {
    EXPECT_EQ(BoxedValue::From(engine::Vector2Int(1, 2)).Get<engine::Vector2>().x, 0.0f);
    const auto q = BoxedValue::From(engine::Vector4(1, 2, 3, 4)).Get<engine::Quaternion>();
    // The fallback quaternion is all zeros, not the identity, so w is 0 and not 1.
    EXPECT_EQ(q.w, 0.0f);
    const auto c = BoxedValue::From(7).Get<engine::Color>();
    EXPECT_EQ(c.a, 0.0f);
    EXPECT_EQ(BoxedValue::From(engine::Color(1, 1, 1, 1)).Get<engine::Color32>(), engine::Color32(0, 0, 0, 0));
    BoxedValue held;
    // The vector sits in a box under the default object tag instead of in the union. It is still
    // unboxed, but only for its exact type: the Vector3 request below gives 0.
    held.ObjectVal = platform::Box(engine::Vector3Int(1, 2, 3));
    EXPECT_EQ(held.Get<engine::Vector3Int>(), engine::Vector3Int(1, 2, 3));
    EXPECT_EQ(held.Get<engine::Vector3>().x, 0.0f);
    const auto exact = BoxedValue::From(engine::Quaternion(1, 2, 3, 4)).Get<engine::Quaternion>();
    EXPECT_EQ(exact.x, 1.0f);
    EXPECT_EQ(exact.w, 4.0f);
}

TEST(BoxedValueRead, EnumerationsOnlyFromTheSameEnumeration) {
    // A bare number never becomes an enumeration, even if a member has that number, and neither
    // does its text. The reverse direction works, as the last check shows.
    EXPECT_EQ(BoxedValue::From(3).Get<Step>(), Step::None);
    EXPECT_EQ(BoxedValue::From<std::int64_t>(3).Get<Step>(), Step::None);
    EXPECT_EQ(TextValue("3").Get<Step>(), Step::None);
    EXPECT_EQ(BoxedValue::From(Step::Three).Get<Step>(), Step::Three);
    // Both enumerations have a member called Two, but the type of the box is what counts.
    EXPECT_EQ(BoxedValue::From(Other::Two).Get<Step>(), Step::None);
    // The number of a held enumeration is what the integer requests see.
    EXPECT_EQ(BoxedValue::From(Step::Three).Get<std::int32_t>(), 3);
}

TEST(BoxedValueRead, ObjectsAndReferenceTypes) {
    const BoxedValue five = BoxedValue::From(5);
    const auto a = five.Get<platform::ObjectPtr>();
    const auto b = five.Get<platform::ObjectPtr>();
    // Every object request on a value kind makes a new box, whereas a held text comes back as the
    // same instance.
    EXPECT_NE(a, b);
    EXPECT_EQ(*platform::UnboxExact<std::int32_t>(a.get()), 5);
    const auto text = Text("ref");
    EXPECT_EQ(BoxedValue::From(text).Get<platform::ObjectPtr>(), text);

    const auto circle = std::make_shared<Circle>();
    const BoxedValue c = BoxedValue::From(circle);
    EXPECT_EQ(c.Get<std::shared_ptr<Shape>>(), circle);
    EXPECT_EQ(c.Get<std::shared_ptr<Unrelated>>(), nullptr);
    EXPECT_EQ(BoxedValue::From(text).Get<std::shared_ptr<Shape>>(), nullptr);
    // A value kind read as a base of the boxed values is the new boxed value.
    EXPECT_NE(five.Get<std::shared_ptr<platform::BoxedBase>>(), nullptr);
    // The new box is a BoxedBase but no Shape, so the same int gives an object above and null
    // here.
    EXPECT_EQ(five.Get<std::shared_ptr<Shape>>(), nullptr);
    // Requesting a BoxedValue gives the record itself back, with its kind intact.
    const BoxedValue copy = five.Get<BoxedValue>();
    EXPECT_EQ(copy.Get<std::int32_t>(), 5);

    const auto msg = std::make_shared<google::protobuf::Int32Value>();
    // Stored through the base message pointer, yet found again by its concrete type. The result
    // shares the caller's instance, and a different message type gives null.
    const BoxedValue m = BoxedValue::From(std::shared_ptr<google::protobuf::Message>(msg));
    EXPECT_EQ(m.Get<std::shared_ptr<google::protobuf::Int32Value>>(), msg);
    EXPECT_EQ(m.Get<std::shared_ptr<google::protobuf::Message>>(), msg);
    EXPECT_EQ(m.Get<std::shared_ptr<google::protobuf::Int64Value>>(), nullptr);
    EXPECT_EQ(five.Get<std::shared_ptr<google::protobuf::Int32Value>>(), nullptr);
}
