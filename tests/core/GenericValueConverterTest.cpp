/*
 * Pins down three ways of converting with GenericValueConverter. The To methods and From pass a
 * value on only when its static type is exactly the one wanted, and otherwise give a fallback
 * without any numeric widening. CastTo starts from a boxed object instead, and for integer targets
 * it really converts numbers, enums and text, throwing for values that do not fit. The fallbacks
 * of the To methods and of From differ for some engine types, so the two must not be swapped
 * freely.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "core/GenericValueConverter.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

using core::BoxedValue;
using core::GenericValueConverter;
using namespace variant_test;

TEST(GenericValueConverter, StoringPassesOnlyTheKindsOwnType) {
    using G = GenericValueConverter;
    EXPECT_EQ(G::ToInt(7), 7);
    // The argument is an int, so asking for 64 bits gives 0 even though widening would lose
    // nothing.
    EXPECT_EQ(G::ToLong(7), 0);
    EXPECT_EQ(G::ToInt(std::int64_t{7}), 0);
    EXPECT_EQ(G::ToUInt(7), 0u);
    EXPECT_EQ(G::ToDouble(1.5f), 0.0);
    EXPECT_EQ(G::ToFloat(1.5), 0.0f);
    // A char16_t and a uint16_t have the same width but are different kinds, so neither passes as
    // the other.
    EXPECT_EQ(G::ToUShort(u'a'), 0);
    EXPECT_EQ(G::ToChar(std::uint16_t{97}), u'\0');
    EXPECT_EQ(G::ToInt(Step::Two), 0);
    const auto text = Text("s");
    EXPECT_EQ(G::ToString(text), text);
    EXPECT_EQ(G::ToString(std::shared_ptr<platform::String>()), nullptr);
    // The pointer's static type decides, not the object behind it: a String held by an ObjectPtr
    // is no string here, and a String pointer is no object.
    EXPECT_EQ(G::ToString(platform::ObjectPtr(text)), nullptr);
    EXPECT_EQ(G::ToObject(platform::ObjectPtr(text)), text);
    EXPECT_EQ(G::ToObject(text), nullptr);
    // A plain int is not wrapped on the way; only an argument that is already a BoxedValue comes
    // through.
    EXPECT_TRUE(G::ToBoxedValue(5).IsNullObject());
    EXPECT_EQ(G::ToBoxedValue(BoxedValue::From(5)).Get<std::int32_t>(), 5);
    // A rejected quaternion falls back to w = 1, not to the w = 4 of the argument or to plain
    // zeros.
    const engine::Quaternion q = G::ToQuaternion(engine::Vector4(1, 2, 3, 4));
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(G::ToVector4(engine::Quaternion(1, 2, 3, 4)).w, 0.0f);
    // The colour fallbacks are opaque: alpha is 1 for floats and 255 for bytes.
    EXPECT_EQ(G::ToColor(engine::Vector4(1, 2, 3, 4)).a, 1.0f);
    EXPECT_EQ(G::ToColor32(engine::Color(1, 1, 1, 1)), engine::Color32(0, 0, 0, 255));
    EXPECT_EQ(G::ToVector3(engine::Vector3Int(1, 2, 3)).x, 0.0f);
    EXPECT_EQ(G::ToVector3Int(engine::Vector3(1, 2, 3)), engine::Vector3Int(0, 0, 0));
    // A scale of 2 shows that the trailing zero of 1.50 survives.
    EXPECT_EQ(G::ToDecimal(platform::Decimal::Parse("1.50")).Scale(), 2);
}

TEST(GenericValueConverter, ReadingPassesOnlyTheRequestedKind) {
    using G = GenericValueConverter;
    EXPECT_EQ(G::From<std::int32_t>(7), 7);
    EXPECT_EQ(G::From<std::int64_t>(7), 0);
    EXPECT_EQ(G::From<std::uint32_t>(7), 0u);
    EXPECT_EQ(G::From<float>(7), 0.0f);
    EXPECT_EQ(G::From<std::int32_t>(std::int64_t{7}), 0);
    EXPECT_EQ(G::From<double>(1.5f), 0.0);
    EXPECT_EQ(G::From<float>(1.5), 0.0f);
    // Bit patterns are compared because -0.0f equals 0.0f, which would hide a lost sign, and a NaN
    // never equals itself.
    EXPECT_EQ(Bits(G::From<float>(-0.0f)), Bits(-0.0f));
    const float nan = std::bit_cast<float>(0x7fc0beefu);
    EXPECT_EQ(Bits(G::From<float>(nan)), 0x7fc0beefu);
    EXPECT_EQ(G::From<std::int8_t>(std::uint8_t{200}), 0);
    EXPECT_EQ(G::From<std::uint16_t>(u'a'), 0);
    EXPECT_EQ(G::From<char16_t>(std::uint16_t{97}), u'\0');
    // The number 3 matches Step::Three, yet an int is not a Step, so the result is None.
    EXPECT_EQ(G::From<Step>(3), Step::None);
    EXPECT_EQ(G::From<std::int32_t>(true), 0);
    EXPECT_EQ(G::From<std::int64_t>(BoxedValue::From<std::int64_t>(5)), 0);

    const auto text = Text("s");
    EXPECT_EQ(G::From<std::shared_ptr<platform::String>>(text), text);
    EXPECT_EQ(G::From<std::shared_ptr<platform::String>>(std::shared_ptr<platform::String>()), nullptr);
    EXPECT_EQ(G::From<platform::ObjectPtr>(text), nullptr);
    EXPECT_EQ(G::From<std::shared_ptr<platform::String>>(platform::ObjectPtr(text)), nullptr);
    EXPECT_EQ(G::From<platform::ObjectPtr>(platform::ObjectPtr(text)), text);

    EXPECT_EQ(G::From<engine::Quaternion>(engine::Quaternion(1, 2, 3, 4)).w, 4.0f);
    // Here a rejected value gives w = 0, where ToQuaternion gives 1.
    EXPECT_EQ(G::From<engine::Quaternion>(engine::Vector4(1, 2, 3, 4)).w, 0.0f);
    EXPECT_EQ(G::From<engine::Quaternion>(engine::Color(1, 2, 3, 4)).w, 0.0f);
    EXPECT_EQ(G::From<engine::Vector3>(engine::Vector3Int(1, 2, 3)).x, 0.0f);
    EXPECT_EQ(G::From<engine::Vector2>(engine::Vector3(1, 2, 3)).x, 0.0f);
    // Alpha is 0 in this fallback, unlike the 255 from ToColor32.
    EXPECT_EQ(G::From<engine::Color32>(engine::Color(1, 1, 1, 1)), engine::Color32(0, 0, 0, 0));
    EXPECT_EQ(G::From<platform::Decimal>(platform::Decimal::Parse("1.50")).Scale(), 2);
}

TEST(GenericValueConverter, CastToIntegers) {
    using G = GenericValueConverter;
    EXPECT_EQ(G::CastTo<std::int64_t>(platform::Box<std::int64_t>(7)), 7);
    // A boxed enum converts through its underlying number, so Step::Three gives 3. An object with
    // no numeric form and a null both give 0 without throwing.
    EXPECT_EQ(G::CastTo<std::int64_t>(platform::Box(Step::Three)), 3);
    EXPECT_EQ(G::CastTo<std::int64_t>(std::make_shared<Shape>()), 0);
    EXPECT_EQ(G::CastTo<std::int64_t>(nullptr), 0);
    EXPECT_EQ(G::CastTo<std::int32_t>(Text("12")), 12);
    EXPECT_EQ(G::CastTo<std::int32_t>(Text("abc")), 0);
    EXPECT_EQ(G::CastTo<std::int32_t>(platform::Box(2.5)), 2);  // ties to even
    EXPECT_EQ(G::CastTo<std::int32_t>(platform::Box(3.5)), 4);
    // Text that is no number gives 0, as "abc" does above, but a number beyond 2147483647 throws,
    // whether it comes as text or as a wider integer.
    EXPECT_THROW(G::CastTo<std::int32_t>(Text("99999999999")), platform::OverflowException);
    EXPECT_THROW(G::CastTo<std::int32_t>(platform::Box<std::int64_t>(5000000000)), platform::OverflowException);
    // The retry converts the text form; a text form the target rejects fails with a format failure.
    EXPECT_THROW(G::CastTo<std::int32_t>(platform::Box(1e20)), platform::FormatException);
}

TEST(GenericValueConverter, CastToOtherTargets) {
    using G = GenericValueConverter;
    EXPECT_EQ(G::CastTo<engine::Vector2>(platform::Box(engine::Vector3(1, 2, 3))).x, 0.0f);
    EXPECT_EQ(G::CastTo<engine::Vector2>(platform::Box(engine::Vector2(1, 2))).y, 2.0f);
    EXPECT_EQ(G::CastTo<Step>(platform::Box(Step::Two)), Step::Two);
    // Enum targets need a box of exactly that enum: the int 2 and Other::Two carry the same number
    // as Step::Two and still give None.
    EXPECT_EQ(G::CastTo<Step>(platform::Box(2)), Step::None);
    EXPECT_EQ(G::CastTo<Step>(platform::Box(Other::Two)), Step::None);
    EXPECT_EQ(G::CastTo<BoxedValue>(platform::Box(BoxedValue::From(u'q'))).Get<char16_t>(), u'q');
    EXPECT_TRUE(G::CastTo<BoxedValue>(platform::Box(5)).IsNullObject());
    EXPECT_TRUE(G::CastTo<BoxedValue>(nullptr).IsNullObject());
    const auto shape = std::make_shared<Circle>();
    EXPECT_EQ(G::CastTo<platform::ObjectPtr>(shape), shape);
    EXPECT_EQ(G::CastTo<platform::ObjectPtr>(nullptr), nullptr);
    // Pointer targets go by the object's runtime type: a Circle passes as its base Shape, while an
    // unrelated class gives null.
    EXPECT_EQ(G::CastTo<std::shared_ptr<Shape>>(shape), shape);
    EXPECT_EQ(G::CastTo<std::shared_ptr<Unrelated>>(shape), nullptr);
    EXPECT_FALSE(G::CastTo<bool>(nullptr));
}
