/*
 * Pins down how a BoxedValue of each kind turns into a long, double, bool, char, text or object,
 * and which held references As hands out. Values go in through From or by writing Type and
 * ObjectVal directly, and the To methods are then read against exact results. Unusable input
 * mostly gives a neutral result such as 0, empty text or null, while a few overflow and
 * null-descriptor cases throw. The direct writes to Type and ObjectVal build records whose tag and
 * held object disagree, so the tests show which of the two each method follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VariantFixtures.h"
#include "core/BoxedValue.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

using core::BoxedValue;
using namespace variant_test;

namespace {
// The long that infinities and NaN are expected to become, for float and double sources alike.
constexpr std::int64_t kMinLong = std::numeric_limits<std::int64_t>::min();
BoxedValue TextValue(const char* s) { return BoxedValue::From(std::string(s)); }
}  // namespace

// Reals and decimals drop their fraction toward zero, so -2.9 gives -2. Unsigned sources keep
// their bits: the largest uint64 reads as -1, while the largest uint32 still fits and stays
// 4294967295. Text must be a plain whole number, with spaces around it allowed; a fraction, a
// thousands separator, a hex prefix or a number one past the long range all give 0 and do not
// throw.
TEST(BoxedValueConversion, ToLongOfEveryKind) {
    const std::pair<BoxedValue, std::int64_t> cases[] = {
        {BoxedValue::From(2.9f), 2},
        {BoxedValue::From(-2.9f), -2},
        {BoxedValue::From(INFINITY), kMinLong},
        {BoxedValue::From(2.9), 2},
        {BoxedValue::From(-2.9), -2},
        {BoxedValue::From(static_cast<double>(INFINITY)), kMinLong},
        {BoxedValue::From(std::nan("")), kMinLong},
        {BoxedValue::From(std::numeric_limits<std::uint64_t>::max()), -1},
        {BoxedValue::From<std::int8_t>(-5), -5},
        {BoxedValue::From<std::uint32_t>(4294967295u), 4294967295},
        {BoxedValue::From(true), 1},
        {BoxedValue::From(u'\uffff'), 65535},
        {TextValue(" -42 "), -42},
        {TextValue("12.5"), 0},
        {TextValue("1,000"), 0},
        {TextValue("0x10"), 0},
        {TextValue("abc"), 0},
        {TextValue("9223372036854775808"), 0},
        {BoxedValue::From(platform::Decimal::Parse("1.9")), 1},
        {BoxedValue::From(platform::Decimal::Parse("-1.9")), -1},
        {BoxedValue::From(engine::Vector3(1, 2, 3)), 0},
        {BoxedValue::From(platform::ObjectPtr(platform::Box(Step::Three))), 3},
        {BoxedValue::From(platform::ObjectPtr(std::make_shared<Shape>())), 0},
        {BoxedValue::NullObject(), 0},
    };
    // Streaming v into the message shows which row failed, since the loop gives every row the same
    // source line.
    for (const auto& [v, expected] : cases) EXPECT_EQ(v.ToLong(), expected) << v;
    // A decimal of 1e20 is past the long range, which ends near 9.22e18, and it throws; an
    // infinite double does not.
    EXPECT_THROW(BoxedValue::From(platform::Decimal::Parse("100000000000000000000")).ToLong(), platform::OverflowException);
    // A held text beyond the range: the cast retries on the text and the overflow reaches the caller.
    BoxedValue held;
    held.ObjectVal = Text("99999999999999999999");
    EXPECT_THROW(held.ToLong(), platform::OverflowException);
}

TEST(BoxedValueConversion, ToDoubleBoolAndChar) {
    // The largest uint64, 2^64 - 1, has no exact double and rounds up to 2^64. The result is
    // positive, so the value does not pass through a signed long, which would have given -1.
    EXPECT_EQ(BoxedValue::From(std::numeric_limits<std::uint64_t>::max()).ToDouble(), 18446744073709551616.0);
    EXPECT_EQ(BoxedValue::From<std::int64_t>(9007199254740993).ToDouble(), 9007199254740992.0);  // ties to even
    EXPECT_EQ(TextValue("1e3").ToDouble(), 1000.0);
    EXPECT_EQ(TextValue("nope").ToDouble(), 0.0);
    EXPECT_EQ(BoxedValue::From(platform::Decimal::Parse("0.5")).ToDouble(), 0.5);

    // ToBool follows the integer form: 0.5 truncates to 0 and is false, and "True" is not a
    // number, so it is false as well, while "2" is true. Get<bool> and GetBool differ here, as
    // they accept the word "True".
    EXPECT_FALSE(BoxedValue::From(0.5f).ToBool());
    EXPECT_FALSE(TextValue("True").ToBool());
    EXPECT_TRUE(TextValue("2").ToBool());
    EXPECT_FALSE(BoxedValue::From(engine::Color(1, 1, 1, 1)).ToBool());
    EXPECT_TRUE(BoxedValue::From<std::int64_t>(1LL << 40).ToBool());  // all 64 bits count

    // Only the low 16 bits survive: 65601 is 65536 + 65, which leaves 65, the letter A. In the
    // same way -1 becomes 65535.
    EXPECT_EQ(BoxedValue::From(65601).ToChar(), u'A');
    EXPECT_EQ(BoxedValue::From(-1).ToChar(), u'\uffff');
}

TEST(BoxedValueConversion, TextAndObjectForms) {
    BoxedValue nullText;
    nullText.SetNullString();
    // Tag 30 belongs to no kind, so the text form is empty and the object form is null.
    BoxedValue tag30;
    tag30.Type = 30;
    EXPECT_EQ(BoxedValue::NullObject().ToString(), "");
    EXPECT_EQ(nullText.ToString(), "");
    EXPECT_EQ(tag30.ToString(), "");
    EXPECT_EQ(BoxedValue::From(true).ToString(), "True");
    EXPECT_EQ(BoxedValue::From(u'x').ToString(), "x");
    EXPECT_EQ(BoxedValue::From(-7).ToString(), "-7");
    EXPECT_EQ(BoxedValue::From(0.1f).ToString(), "0.1");
    EXPECT_EQ(BoxedValue::From(2.5).ToString(), "2.5");
    // The decimal's trailing zero is part of its scale and has to survive into the text.
    EXPECT_EQ(BoxedValue::From(platform::Decimal::Parse("1.50")).ToString(), "1.50");
    EXPECT_EQ(BoxedValue::From(engine::Vector3(1, 2, 3)).ToString(), "(1.00, 2.00, 3.00)");
    EXPECT_EQ(BoxedValue::From(engine::Color32(1, 2, 3, 4)).ToString(), "RGBA(1, 2, 3, 4)");
    // An enumeration prints its number and not its member name.
    EXPECT_EQ(BoxedValue::From(Step::Two).ToString(), "2");

    // Tagged as text but holding a Shape: ToObject returns the held object itself without checking
    // that it is a text.
    BoxedValue odd;
    odd.Type = BoxedValue::c_StringType;
    odd.ObjectVal = std::make_shared<Shape>();
    EXPECT_EQ(odd.ToObject(), odd.ObjectVal);
    EXPECT_EQ(tag30.ToObject(), nullptr);
    const BoxedValue five = BoxedValue::From(5);
    // An int has no held object, so each ToObject call boxes it anew. The two results carry the
    // same 5 but are different objects, and callers cannot compare them by identity.
    const auto a = five.ToObject();
    const auto b = five.ToObject();
    ASSERT_NE(platform::UnboxExact<std::int32_t>(a.get()), nullptr);
    EXPECT_EQ(*platform::UnboxExact<std::int32_t>(a.get()), 5);
    EXPECT_NE(a, b);
}

TEST(BoxedValueConversion, AsViewsOnlyHeldReferences) {
    const auto circle = std::make_shared<Circle>();
    BoxedValue v = BoxedValue::From(platform::ObjectPtr(circle));
    EXPECT_EQ(v.As(platform::Type::Of<Shape>()), circle);
    EXPECT_EQ(v.As(platform::Type::Of<platform::Object>()), circle);
    EXPECT_EQ(v.As(platform::Type::Of<Unrelated>()), nullptr);
    EXPECT_EQ(v.As<std::shared_ptr<Shape>>(), circle);
    EXPECT_EQ(v.As<std::shared_ptr<Unrelated>>(), nullptr);
    // With an object held, the descriptor is needed for the type test, so a null one throws. The
    // calls at the end of this test pass null too, but there the value is an int or a null object,
    // and null comes back before the descriptor matters.
    EXPECT_THROW(v.As(nullptr), platform::NullReferenceException);

    // Overwritten by an int: the reference is still there but never returned.
    v.Set(7);
    EXPECT_EQ(v.ObjectVal, circle);
    EXPECT_EQ(v.As(platform::Type::Of<Shape>()), nullptr);
    EXPECT_EQ(v.As<std::shared_ptr<Shape>>(), nullptr);
    EXPECT_EQ(v.As(nullptr), nullptr);
    EXPECT_EQ(BoxedValue::NullObject().As(nullptr), nullptr);
}
