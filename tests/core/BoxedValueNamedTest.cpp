/*
 * Covers the named, non-template face of BoxedValue: setters such as SetInteger, getters that fill
 * out parameters, and the From factories. Setters and factories fix the stored kind by their name,
 * except the object ones, which look at what the object is. The vector and color getters demand
 * the exact kind and report a mismatch through their return value, whereas GetInteger, GetNumber,
 * GetBool and GetString convert.
 */
#include <gtest/gtest.h>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

using core::BoxedValue;
using namespace variant_test;

TEST(BoxedValueNamed, SettersStoreTheirKinds) {
    BoxedValue v;
    // A null C string is stored as a text without a value, which GetString reports as nullopt and
    // not as "".
    v.SetString(nullptr);
    EXPECT_TRUE(v.IsNullOrEmptyString());
    EXPECT_EQ(v.GetString(), std::nullopt);
    v.SetString("abc");
    EXPECT_EQ(v.GetString(), std::optional<std::string>("abc"));
    v.SetObject(nullptr);
    EXPECT_TRUE(v.IsNullObject());
    // A boxed int is unpacked, so the record becomes an int and not an object holding a box. A
    // boxed enumeration has no kind of its own, and the very same box is kept as the held object.
    v.SetObject(platform::Box(7));
    EXPECT_EQ(v.Type, BoxedValue::c_IntType);
    const auto boxedEnum = platform::Box(Step::Two);
    v.SetObject(boxedEnum);
    EXPECT_EQ(v.ObjectVal, boxedEnum);
    v.SetObject(Text("t"));
    EXPECT_EQ(v.Type, BoxedValue::c_StringType);
    v.SetBool(true);
    EXPECT_EQ(v.Type, BoxedValue::c_BoolType);
    // The method decides the kind, not the argument: the int literal 9 is stored as a long here
    // and as a double by SetNumber.
    v.SetInteger(9);
    EXPECT_EQ(v.Type, BoxedValue::c_LongType);
    v.SetNumber(9);
    EXPECT_EQ(v.Type, BoxedValue::c_DoubleType);
    v.SetColor32(1, 2, 3, 4);
    EXPECT_EQ(v.Get<engine::Color32>(), engine::Color32(1, 2, 3, 4));
    v.SetQuaternion(0, 0, 0, 1);
    EXPECT_EQ(v.Type, BoxedValue::c_QuaternionType);
}

TEST(BoxedValueNamed, ComponentGettersTestTheKindFirst) {
    BoxedValue v;
    v.SetVector2Int(3, -4);
    // Outputs start at 9 so that the checks can tell a written 0 from a variable that was left
    // alone.
    std::int32_t x = 9, y = 9, z = 9;
    EXPECT_TRUE(v.GetVector2Int(x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);
    float fx = 9, fy = 9, fz = 9, fw = 9;
    // On a kind mismatch the getter returns false and still overwrites its outputs with 0, so a
    // caller cannot keep a default in them. Vector2Int and Vector2 count as different kinds in
    // both directions.
    EXPECT_FALSE(v.GetVector2(fx, fy));
    EXPECT_EQ(fx, 0.0f);
    EXPECT_EQ(fy, 0.0f);
    EXPECT_FALSE(BoxedValue::From(engine::Vector2(1, 2)).GetVector2Int(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(BoxedValue::From(engine::Vector3(1, 2, 3)).GetVector3Int(x, y, z));
    EXPECT_EQ(z, 0);
    EXPECT_TRUE(BoxedValue::From(engine::Vector3(1, 2, 3)).GetVector3(fx, fy, fz));
    EXPECT_EQ(fz, 3.0f);
    // Vector4 and Quaternion both consist of four floats, yet one is not readable as the other.
    // The fallback w is 0 here, so it is not an identity rotation.
    EXPECT_FALSE(BoxedValue::From(engine::Vector4(1, 2, 3, 4)).GetQuaternion(fx, fy, fz, fw));
    EXPECT_EQ(fw, 0.0f);
    std::uint8_t r = 9, g = 9, b = 9, a = 9;
    // Color and Color32 are not converted into each other either, and alpha falls to 0 like the
    // other channels.
    EXPECT_FALSE(BoxedValue::From(engine::Color(1, 1, 1, 1)).GetColor32(r, g, b, a));
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(BoxedValue::From(engine::Color32(1, 1, 1, 1)).GetColor(fx, fy, fz, fw));
    EXPECT_EQ(fw, 0.0f);
    v.SetColor(0.5f, 0.25f, 0, 1);
    EXPECT_TRUE(v.GetColor(fx, fy, fz, fw));
    EXPECT_EQ(fy, 0.25f);
    v.SetVector4(1, 2, 3, 4);
    EXPECT_TRUE(v.GetVector4(fx, fy, fz, fw));
    EXPECT_EQ(fw, 4.0f);
}

TEST(BoxedValueNamed, GettersAndFactories) {
    EXPECT_EQ(BoxedValue::From(2.9).GetInteger(), 2);
    EXPECT_EQ(BoxedValue::From(7).GetNumber(), 7.0);
    EXPECT_EQ(BoxedValue::From(7).GetString(), std::optional<std::string>("7"));
    // The word "True" is understood here, while ToBool gives false for it.
    EXPECT_TRUE(BoxedValue::FromString("True").GetBool());
    // Text beyond the long range throws from GetInteger, where ToLong on a text value gives 0.
    EXPECT_THROW(BoxedValue::FromString("99999999999999999999").GetInteger(), platform::OverflowException);

    // Get with a descriptor ignores it: a new boxed value for a value kind, the same text otherwise.
    const BoxedValue five = BoxedValue::From(5);
    const auto a = five.Get(platform::Type::Of<Shape>());
    EXPECT_EQ(*platform::UnboxExact<std::int32_t>(a.get()), 5);
    // Each call boxes the int again, so the two results differ by identity even though both hold
    // 5.
    EXPECT_NE(a, five.Get(nullptr));
    const auto text = Text("t");
    EXPECT_EQ(BoxedValue::From(text).Get(platform::Type::Of<std::int32_t>()), text);
    EXPECT_EQ(BoxedValue::From(text).GetObject(), text);

    // The Shape descriptor does not decide the kind: the boxed 7 is unpacked to an int. Set with
    // the same kind of descriptor behaves differently and stores the box untouched as an object.
    const BoxedValue f = BoxedValue::From(platform::Type::Of<Shape>(), platform::Box(7));
    EXPECT_EQ(f.Type, BoxedValue::c_IntType);
    EXPECT_EQ(f.Get<std::int32_t>(), 7);
    EXPECT_STREQ(BoxedValue::FromInteger(5).GetTypeName(), "long");
    EXPECT_STREQ(BoxedValue::FromNumber(5).GetTypeName(), "double");
    EXPECT_STREQ(BoxedValue::FromBool(true).GetTypeName(), "bool");
    EXPECT_TRUE(BoxedValue::FromString(nullptr).IsNullOrEmptyString());
    EXPECT_TRUE(BoxedValue::FromObject(nullptr).IsNullObject());

    // A factory's record has zero bytes behind the value; a setter keeps the former ones.
    BoxedValue set = BoxedValue::From(-1.0);
    set.SetInteger(0);
    set.SetBool(true);
    const BoxedValue made = BoxedValue::FromBool(true);
    EXPECT_EQ(set.Type, made.Type);
    EXPECT_EQ(set.Get<bool>(), made.Get<bool>());
    // The bool takes byte 0, so bytes 1 to 15 of the 16-byte union must be zero in a freshly made
    // record.
    EXPECT_TRUE(AllZero(made, 1, 16));
}
