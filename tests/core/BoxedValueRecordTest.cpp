/*
 * Examines the record itself: the kind tag, the 16-byte union and the held reference. CopyFrom,
 * the resetters and the text views each touch or consult only some of these three, so the tests
 * compare raw bytes and pointers as well as converted values. Leftover union bytes and a leftover
 * reference are normal states, and code that reads them must look at the tag first where that
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"

using core::BoxedValue;
using namespace variant_test;

namespace {

// One row per kind: a sample value, the name it must report, and its expected predicate answers.
struct KindCase {
    BoxedValue value;
    const char* name;
    // IsObject, IsString, IsBoolean, IsChar, IsInteger, IsFloat
    bool preds[6];
};

// Gathers the answers in the order used by KindCase::preds, so the two lists must be changed
// together. One vector comparison then also catches a value that wrongly answers to two kinds.
std::vector<bool> Predicates(const BoxedValue& v) {
    return {v.IsObject(), v.IsString(), v.IsBoolean(), v.IsChar(), v.IsInteger(), v.IsFloat()};
}

}  // namespace

TEST(BoxedValueRecord, KindNamesAndPredicates) {
    const KindCase cases[] = {
        {BoxedValue::From(platform::ObjectPtr(std::make_shared<Shape>())), "object", {1, 0, 0, 0, 0, 0}},
        {BoxedValue::From(std::string("a")), "string", {0, 1, 0, 0, 0, 0}},
        {BoxedValue::From(true), "bool", {0, 0, 1, 0, 0, 0}},
        {BoxedValue::From(u'c'), "char", {0, 0, 0, 1, 0, 0}},
        {BoxedValue::From<std::int8_t>(1), "sbyte", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::int16_t>(1), "short", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From(1), "int", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::int64_t>(1), "long", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::uint8_t>(1), "byte", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::uint16_t>(1), "ushort", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::uint32_t>(1), "uint", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From<std::uint64_t>(1), "ulong", {0, 0, 0, 0, 1, 0}},
        {BoxedValue::From(1.0f), "float", {0, 0, 0, 0, 0, 1}},
        {BoxedValue::From(1.0), "double", {0, 0, 0, 0, 0, 1}},
        {BoxedValue::From(platform::Decimal(1)), "decimal", {0, 0, 0, 0, 0, 1}},
        {BoxedValue::From(engine::Vector2Int(1, 2)), "Vector2Int", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Vector3Int(1, 2, 3)), "Vector3Int", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Vector2(1, 2)), "Vector2", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Vector3(1, 2, 3)), "Vector3", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Vector4(1, 2, 3, 4)), "Vector4", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Quaternion(0, 0, 0, 1)), "Quaternion", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Color(1, 0, 0, 1)), "Color", {0, 0, 0, 0, 0, 0}},
        {BoxedValue::From(engine::Color32(1, 2, 3, 4)), "Color32", {0, 0, 0, 0, 0, 0}},
    };
    // The row position is the expected tag, starting at 0 for object and ending at 22 for Color32.
    // A new kind needs its row at the matching position, or all later rows fail.
    std::int32_t tag = 0;
    for (const KindCase& c : cases) {
        EXPECT_EQ(c.value.Type, tag++) << c.name;
        EXPECT_STREQ(c.value.GetTypeName(), c.name);
        EXPECT_EQ(Predicates(c.value), std::vector<bool>(c.preds, c.preds + 6)) << c.name;
        // The object and string rows hold real content, so neither emptiness test may answer true
        // for any row.
        EXPECT_FALSE(c.value.IsNullObject()) << c.name;
        EXPECT_FALSE(c.value.IsNullOrEmptyString()) << c.name;
    }
}

TEST(BoxedValueRecord, TagsOutsideTheKindsAreNoKind) {
    // 23 is the first number past the last kind, with a negative and a far larger tag beside it.
    for (std::int32_t tag : {23, -1, 1000}) {
        // Starting from a held text shows that an unknown tag hides the reference: the text and
        // object forms come back empty although the object is still there.
        BoxedValue v = BoxedValue::From(std::string("held"));
        v.Type = tag;
        EXPECT_STREQ(v.GetTypeName(), "Unknown");
        EXPECT_EQ(Predicates(v), std::vector<bool>(6, false));
        EXPECT_FALSE(v.IsNullObject());
        EXPECT_EQ(v.AsString(), nullptr);
        EXPECT_EQ(v.ToString(), "");
        EXPECT_EQ(v.ToObject(), nullptr);
        EXPECT_EQ(v.ToLong(), 0);

        // CopyFrom of such a value stores the tag only.
        BoxedValue target = BoxedValue::From(2.5);
        // Taken before the text is attached, as only its union bytes are compared later. The
        // target must keep both its own text and the 16 bytes that came with 2.5.
        const auto before = target;
        target.ObjectVal = Text("mine");
        target.CopyFrom(v);
        EXPECT_EQ(target.Type, tag);
        EXPECT_EQ(std::static_pointer_cast<platform::String>(target.ObjectVal)->Value(), "mine");
        EXPECT_TRUE(SameBytes(target, before, 0, 16));
    }
}

TEST(BoxedValueRecord, TextViewsDependOnTheHeldObject) {
    // Kind text holding a non-text object: no text.
    BoxedValue v;
    v.Type = BoxedValue::c_StringType;
    v.ObjectVal = std::make_shared<Shape>();
    EXPECT_TRUE(v.IsString());
    // IsString looks at the tag alone, whereas the emptiness test also needs a real text object. A
    // value can thus be a string and still have no text to read.
    EXPECT_TRUE(v.IsNullOrEmptyString());
    EXPECT_EQ(v.AsString(), nullptr);
    EXPECT_EQ(v.StringVal(), nullptr);

    // Kind object holding a text: both views give it.
    const auto text = Text("hi");
    BoxedValue o;
    o.ObjectVal = text;
    EXPECT_TRUE(o.IsObject());
    EXPECT_EQ(o.AsString(), text);
    EXPECT_EQ(o.StringVal(), text);
    EXPECT_FALSE(o.IsNullOrEmptyString());

    // A text overwritten by an int: only StringVal still sees it, and it stays referenced.
    BoxedValue s = BoxedValue::From(std::string("old"));
    // CopyFrom an int writes the tag and the number but does not clear ObjectVal, so the old text
    // lives on as long as this record refers to it.
    s.CopyFrom(BoxedValue::From(5));
    EXPECT_STREQ(s.GetTypeName(), "int");
    EXPECT_EQ(s.AsString(), nullptr);
    ASSERT_NE(s.StringVal(), nullptr);
    EXPECT_EQ(s.StringVal()->Value(), "old");

    // StringVal's setter leaves tag and union.
    BoxedValue d = BoxedValue::From(2.5);
    d.SetStringVal(text);
    // Still a double after the call: the reference is stored beside the number without changing
    // how the value reads.
    EXPECT_EQ(d.Type, BoxedValue::c_DoubleType);
    EXPECT_EQ(d.Get<double>(), 2.5);
    EXPECT_EQ(d.StringVal(), text);
}

TEST(BoxedValueRecord, CopyFromWritesOnlyTheKindsBytes) {
    // A long decimal fills the union with recognisable bytes first. Vector3 covers bytes 0 to 11,
    // so bytes 12 to 15 must still be those of the decimal.
    BoxedValue v = BoxedValue::From(platform::Decimal::Parse("-123456789.123456789"));
    const BoxedValue decimal = v;
    v.CopyFrom(BoxedValue::From(engine::Vector3(1, 2, 3)));
    EXPECT_TRUE(SameBytes(v, BoxedValue::From(engine::Vector3(1, 2, 3)), 0, 12));
    EXPECT_TRUE(SameBytes(v, decimal, 12, 16));

    BoxedValue d = BoxedValue::From(2.5);
    const auto text = Text("t");
    d.CopyFrom(BoxedValue::From(text));
    EXPECT_EQ(d.Type, BoxedValue::c_StringType);
    EXPECT_EQ(d.ObjectVal, text);
    // A text lives in ObjectVal and not in the union, so the eight bytes of the former 2.5 stay.
    EXPECT_TRUE(SameBytes(d, BoxedValue::From(2.5), 0, 8));

    // A text kind holding a non-text object copies as no text.
    BoxedValue odd;
    odd.Type = BoxedValue::c_StringType;
    odd.ObjectVal = std::make_shared<Shape>();
    BoxedValue copy;
    copy.CopyFrom(odd);
    EXPECT_TRUE(copy.IsString());
    // The tag is copied but the Shape is not, so a mismatched record does not spread through
    // CopyFrom.
    EXPECT_EQ(copy.ObjectVal, nullptr);

    // A truth value copies as its lowest bit.
    BoxedValue three = BoxedValue::From<std::uint8_t>(3);
    three.Type = BoxedValue::c_BoolType;
    // 0xFE has every bit set but the lowest. Writing the whole byte gives 1, while merging in a
    // single bit would give 0xFF, so the next check tells these apart.
    BoxedValue b = BoxedValue::From<std::uint8_t>(0xFE);
    b.CopyFrom(three);
    EXPECT_EQ(Byte(b, 0), 1);
    EXPECT_TRUE(b.Get<bool>());
}

TEST(BoxedValueRecord, ResettersAndSharedValues) {
    BoxedValue v = BoxedValue::From(7);
    // Null and empty text are separate states, although IsNullOrEmptyString is true for both:
    // AsString gives null for the first and a real text object for the second.
    v.SetNullString();
    EXPECT_TRUE(v.IsString());
    EXPECT_TRUE(v.IsNullOrEmptyString());
    EXPECT_EQ(v.AsString(), nullptr);
    v.SetEmptyString();
    EXPECT_TRUE(v.IsNullOrEmptyString());
    ASSERT_NE(v.AsString(), nullptr);
    EXPECT_EQ(v.AsString()->Value(), "");
    v.SetNullObject();
    EXPECT_TRUE(v.IsNullObject());
    // The 7 still lies in the union, but under the object tag it is not read, so the result is 0.
    EXPECT_EQ(v.Get<std::int32_t>(), 0);
    EXPECT_EQ(Byte(v, 0), 7);  // the union is left as it was

    // NullObject must hand out an independent value: changing this copy may not alter what the
    // next call returns.
    BoxedValue copy = BoxedValue::NullObject();
    copy.SetEmptyString();
    EXPECT_TRUE(BoxedValue::NullObject().IsNullObject());
    const BoxedValue zero;
    EXPECT_TRUE(zero.IsNullObject());
    // A default-constructed record matches the null object in its tag and in all 16 union bytes.
    EXPECT_TRUE(SameBytes(zero, BoxedValue::NullObject(), 0, 16));
    EXPECT_TRUE(AllZero(BoxedValue::EmptyString(), 0, 16));
    EXPECT_EQ(BoxedValue::EmptyString().AsString()->Value(), "");
}
