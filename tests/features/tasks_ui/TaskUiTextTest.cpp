#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "features/tasks/ui/TaskUiText.h"

namespace {

using features::tasks::ParseDecimal;

// A data value's decimal text with at most one sign; anything else reads as 0.
TEST(TaskUiText, ParseDecimalTakesOneSignAndNothingElse) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"+-5", 0},
        {"-+5", 0},
        {"++5", 0},
        {"--5", 0},
        {"+", 0},
        {"-", 0},
        {"", 0},
        {"5x", 0},
        {" 5", 0},
        {"2147483648", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
}

}  // namespace
