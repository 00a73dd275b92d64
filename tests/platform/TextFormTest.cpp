/*
 * Pins the text that TextForm gives for booleans, characters, integers and reals. Reals come in a
 * general form, which switches to an exponent by magnitude, and in a fixed form with a set number
 * of decimals. Float and double differ in how many digits the general form keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/TextForm.h"

using platform::TextForm;

TEST(TextForm, PrimitiveForms) {
    EXPECT_EQ(TextForm::Format(true), "True");
    EXPECT_EQ(TextForm::Format(false), "False");
    EXPECT_EQ(TextForm::Format(u'A'), "A");
    EXPECT_EQ(TextForm::Format(u'\u00e9'), "\xc3\xa9");
    EXPECT_EQ(TextForm::Format(static_cast<char16_t>(0xD800)), "\xef\xbf\xbd");  // lone surrogate
    EXPECT_EQ(TextForm::Format(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(TextForm::Format(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(TextForm::Format(static_cast<std::int8_t>(-5)), "-5");
    EXPECT_EQ(TextForm::Format(static_cast<std::uint8_t>(200)), "200");
}

TEST(TextForm, GeneralFormOfReals) {
    struct Case {
        double v;
        bool single;
        const char* form;
    };
    // Floats show up to 7 significant digits and doubles up to 15, so 0.1 + 0.2 prints as 0.3. The
    // exponent form starts at 1e7 for float, at 1e15 for double, and below 0.0001 for small
    // values.
    const Case cases[] = {
        {0.1, true, "0.1"},          {0.1, false, "0.1"},         {2.5, false, "2.5"},
        {1e7, true, "1E+07"},        {1234567, true, "1234567"},  {1e15, false, "1E+15"},
        {123456789012345.0, false, "123456789012345"},            {0.0001, false, "0.0001"},
        {0.00001, false, "1E-05"},   {1.5e-5, true, "1.5E-05"},   {-3.25, false, "-3.25"},
        {0.1 + 0.2, false, "0.3"},   {1.0 / 3.0, true, "0.3333333"},
        {1e300, false, "1E+300"},    {-0.0, false, "-0"},         {0.0, true, "0"},
        {NAN, false, "NaN"},         {INFINITY, true, "Infinity"}, {-INFINITY, false, "-Infinity"},
    };
    for (const Case& c : cases) {
        const std::string got = c.single ? TextForm::Format(static_cast<float>(c.v)) : TextForm::Format(c.v);
        EXPECT_EQ(got, c.form) << c.v;
    }
}

TEST(TextForm, FixedForm) {
    EXPECT_EQ(TextForm::FormatFixed(1, 2), "1.00");
    EXPECT_EQ(TextForm::FormatFixed(-0.5, 2), "-0.50");
    // 1e300 is written out in full: 301 digits, with no point when zero decimals are asked for.
    EXPECT_EQ(TextForm::FormatFixed(1e300, 0).size(), 301u);
    EXPECT_EQ(TextForm::FormatFixed(NAN, 3), "NaN");
}
