/*
 * Checks how boxed values, strings and null convert to a requested type, and which status each
 * failure gives. Most cases go through the local To helper, which pairs the status with the result
 * so that one comparison covers both. Failing cases compare the status alone. String targets call
 * Convert::To directly because they take and return shared pointers, and the last test covers
 * ChangeType, which throws where To reports a status.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Vector3.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/String.h"

using platform::Box;
using platform::Convert;
using platform::ConvertStatus;
using platform::ObjectPtr;

namespace {

// On is 3 rather than 1, so a conversion that used the position in the list instead of the
// underlying value would be noticed.
enum class Mode : std::int32_t { Off = 0, On = 3 };

ObjectPtr Text(const char* s) { return std::make_shared<platform::String>(s); }

// Passes the raw pointer, so an empty ObjectPtr arrives as null. The result starts as T{}, which
// keeps it defined when the conversion fails without writing to it.
template <class T>
std::pair<ConvertStatus, T> To(const ObjectPtr& o) {
    T out{};
    const ConvertStatus s = Convert::To(o.get(), out);
    return {s, out};
}

}  // namespace

TEST(Convert, IntegerTargetsRoundRealsToEvenAndCheckRanges) {
    EXPECT_EQ(To<std::int32_t>(Box(2.5)), std::make_pair(ConvertStatus::Ok, 2));
    EXPECT_EQ(To<std::int32_t>(Box(3.5f)), std::make_pair(ConvertStatus::Ok, 4));
    EXPECT_EQ(To<std::int32_t>(Box(-2.5)), std::make_pair(ConvertStatus::Ok, -2));
    EXPECT_EQ(To<std::uint32_t>(Box(-0.4)), std::make_pair(ConvertStatus::Ok, 0u));
    EXPECT_EQ(To<std::uint32_t>(Box(-0.6)).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::int32_t>(Box(std::nan(""))).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::int64_t>(Box(INFINITY)).first, ConvertStatus::Overflow);
    // A double cannot hold 2^63 - 1, so the literal rounds up to one past the largest int64. A
    // range check that compared with the maximum converted to double would let it through.
    EXPECT_EQ(To<std::int64_t>(Box(9223372036854775807.0)).first, ConvertStatus::Overflow);  // 2^63
    EXPECT_EQ(To<std::int32_t>(Box<std::int64_t>(5000000000)).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::uint8_t>(Box<std::int32_t>(-1)).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::int8_t>(Box(u'A')), std::make_pair(ConvertStatus::Ok, std::int8_t{65}));
    EXPECT_EQ(To<std::int16_t>(Box(true)), std::make_pair(ConvertStatus::Ok, std::int16_t{1}));
    EXPECT_EQ(To<std::int64_t>(Box(platform::Decimal::Parse("2.5"))), std::make_pair(ConvertStatus::Ok, std::int64_t{2}));
    EXPECT_EQ(To<std::int64_t>(Box(platform::Decimal::Parse("100000000000000000000"))).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::int64_t>(Box(Mode::On)), std::make_pair(ConvertStatus::Ok, std::int64_t{3}));
    EXPECT_EQ(To<std::int32_t>(Text(" 12 ")), std::make_pair(ConvertStatus::Ok, 12));
    // Well-formed digits that do not fit report Overflow; Format is kept for text that is not a
    // number at all.
    EXPECT_EQ(To<std::int32_t>(Text("99999999999")).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<std::int32_t>(Text("abc")).first, ConvertStatus::Format);
}

TEST(Convert, CharBoolAndRealTargets) {
    EXPECT_EQ(To<char16_t>(Box<std::int32_t>(65)), std::make_pair(ConvertStatus::Ok, u'A'));
    // One past 65535, the largest char16_t. Integers are range checked, whereas bool and real
    // sources are refused whatever their value, as the next two lines show.
    EXPECT_EQ(To<char16_t>(Box<std::int32_t>(65536)).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<char16_t>(Box(true)).first, ConvertStatus::InvalidCast);
    EXPECT_EQ(To<char16_t>(Box(1.0)).first, ConvertStatus::InvalidCast);
    EXPECT_EQ(To<bool>(Box(u'x')).first, ConvertStatus::InvalidCast);
    EXPECT_EQ(To<double>(Box(u'x')).first, ConvertStatus::InvalidCast);
    // A real number becomes true when it is not zero. Rounding first, as for integer targets,
    // would turn 0.5 into false.
    EXPECT_EQ(To<bool>(Box(0.5)), std::make_pair(ConvertStatus::Ok, true));
    EXPECT_EQ(To<bool>(Text("TRUE")), std::make_pair(ConvertStatus::Ok, true));
    EXPECT_EQ(To<bool>(Text("2")).first, ConvertStatus::Format);
    // The largest float is about 3.4e38, so 1e39 must be reported rather than turned into
    // infinity. The text form follows the same rule.
    EXPECT_EQ(To<float>(Box(1e39)).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<float>(Text("1e39")).first, ConvertStatus::Overflow);
    // 2^64 - 1 has no exact double and rounds to 2^64. This loss of precision still counts as Ok.
    EXPECT_EQ(To<double>(Box<std::uint64_t>(18446744073709551615ull)), std::make_pair(ConvertStatus::Ok, 18446744073709551616.0));
    EXPECT_EQ(To<platform::Decimal>(Box(std::nan(""))).first, ConvertStatus::Overflow);
    EXPECT_EQ(To<platform::Decimal>(Text("1.25")).second.ToString(), "1.25");
}

TEST(Convert, UnknownSourcesAndNoObject) {
    const ObjectPtr vec = Box(engine::Vector3(1, 2, 3));
    EXPECT_EQ(To<std::int32_t>(vec).first, ConvertStatus::InvalidCast);
    EXPECT_EQ(To<double>(std::make_shared<platform::Object>()).first, ConvertStatus::InvalidCast);
    EXPECT_EQ(To<std::int32_t>(nullptr).first, ConvertStatus::InvalidCast);

    std::shared_ptr<platform::String> text;
    // Null is a valid string reference, so it converts to a null string with Ok, while the same
    // null fails for a value type such as int32.
    EXPECT_EQ(Convert::To(ObjectPtr(), text), ConvertStatus::Ok);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(Convert::To(vec, text), ConvertStatus::InvalidCast);  // no text form fallback
    const ObjectPtr same = Text("keep");
    ASSERT_EQ(Convert::To(same, text), ConvertStatus::Ok);
    // A source that is already a string comes back as the same object, not a copy; the comparison
    // is between pointers.
    EXPECT_EQ(text, same);
    ASSERT_EQ(Convert::To(Box(42), text), ConvertStatus::Ok);
    EXPECT_EQ(text->Value(), "42");
    ASSERT_EQ(Convert::To(Box(2.5f), text), ConvertStatus::Ok);
    EXPECT_EQ(text->Value(), "2.5");
}

// Each failure status has its own exception type: Format for "x", Overflow for -1 as an unsigned
// value, and InvalidCast for a character as bool.
TEST(Convert, ChangeTypeThrowsTheMatchingFailure) {
    EXPECT_EQ(Convert::ChangeType<std::int32_t>(Text("7")), 7);
    EXPECT_THROW(Convert::ChangeType<std::int32_t>(Text("x")), platform::FormatException);
    EXPECT_THROW(Convert::ChangeType<std::uint16_t>(Box(-1)), platform::OverflowException);
    EXPECT_THROW(Convert::ChangeType<bool>(Box(u'c')), platform::InvalidCastException);
}
