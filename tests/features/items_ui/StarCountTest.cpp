#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "features/items/ui/StarRows.h"
#include "platform/runtime/Exceptions.h"

namespace {

using features::itemsui::ParseStarCount;

// The star rows read their data as a decimal int32: spaces around it and one sign; anything else
// is a format failure, and only a well-formed number beyond int32 is an overflow.
TEST(StarCount, ReadsOneSignedDecimalAndTellsFormatFromOverflow) {
    enum class Outcome { Value, Format, Overflow };
    struct Case {
        std::string text;
        Outcome outcome;
        std::int32_t value;
    };
    const Case cases[] = {
        {"5", Outcome::Value, 5},
        {" +7\t", Outcome::Value, 7},
        {"-3", Outcome::Value, -3},
        {"2147483647", Outcome::Value, 2147483647},
        {"-2147483648", Outcome::Value, INT32_MIN},
        {"+-5", Outcome::Format, 0},
        {"-+5", Outcome::Format, 0},
        {"++5", Outcome::Format, 0},
        {"--5", Outcome::Format, 0},
        {"+", Outcome::Format, 0},
        {"-", Outcome::Format, 0},
        {"   ", Outcome::Format, 0},
        {"5x", Outcome::Format, 0},
        {"+ 5", Outcome::Format, 0},
        {"9999999999999999999x", Outcome::Format, 0},
        {"-9999999999999999999x", Outcome::Format, 0},
        {"2147483648", Outcome::Overflow, 0},
        {"9999999999999999999", Outcome::Overflow, 0},
        {" -99999999999999999999 ", Outcome::Overflow, 0},
    };
    for (const auto& c : cases) {
        switch (c.outcome) {
            case Outcome::Value: EXPECT_EQ(ParseStarCount(c.text), c.value) << c.text; break;
            case Outcome::Format: EXPECT_THROW(ParseStarCount(c.text), platform::FormatException) << c.text; break;
            case Outcome::Overflow: EXPECT_THROW(ParseStarCount(c.text), platform::OverflowException) << c.text; break;
        }
    }
}

}  // namespace
