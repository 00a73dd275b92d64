/*
 * Checks colours going both ways: from quality numbers, hex texts and table keys to colours or
 * rich text, and from colours back to hex. Input that names no colour falls back to white, or to
 * the bare name where a tag was asked for, and the failed lookups leave a log entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/util/ColorInstance.h"
#include "platform/engine/Debug.h"
#include "tests/app/util/UtilFixture.h"

namespace {

using app::ColorInstance;

void ExpectColor(const engine::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

class ColorInstanceTest : public util_test::UtilFixture {
protected:
    // Refers to the shared instance; no new one is made for a test.
    ColorInstance& colors = ColorInstance::Instance();
};

TEST_F(ColorInstanceTest, QualityColours) {
    // The qualities 0 and 7 lie outside the known range and give white. Quality 6 is tested apart
    // because its colour depends on the flag.
    const std::pair<int, const char*> cases[] = {{1, "#ebebeb"}, {2, "#53db34"}, {3, "#37a8ff"}, {4, "#e240ff"},
                                                 {5, "#ff8330"}, {0, "#FFFFFF"}, {7, "#FFFFFF"}};
    for (const auto& [quality, text] : cases) EXPECT_EQ(colors.GetColor16ByQuality(quality, false), text);
    EXPECT_EQ(colors.GetColor16ByQuality(6, true), "#FD5252");
    EXPECT_EQ(colors.GetColor16ByQuality(6, false), "#E0B300");
    ExpectColor(colors.GetColorByQuality(5, false), 1.0f, 0x83 / 255.0f, 0x30 / 255.0f, 1.0f);
    EXPECT_EQ(colors.NameAddColor("Sword", 2, false), "<color=#53db34>Sword</color>");
}

TEST_F(ColorInstanceTest, ColourTextsParseAsHtmlColours) {
    ExpectColor(colors.GetColorBy16("ff0000"), 1, 0, 0, 1);
    ExpectColor(colors.GetColorBy16("#ff0000"), 1, 0, 0, 1);
    ExpectColor(colors.GetColorBy16("#F00"), 1, 0, 0, 1);
    // In the short form each digit is doubled: 0F08 reads as 00FF0088, so alpha is 0x88.
    ExpectColor(colors.GetColorBy16("0F08"), 0, 1, 0, 0x88 / 255.0f);
    ExpectColor(colors.GetColorBy16("#0000FF80"), 0, 0, 1, 0x80 / 255.0f);

    engine::LogCapture capture;
    // These cover nothing at all, a lone #, five and seven digits, letters that are not hex, a #
    // in the middle and a colour name.
    for (const char* bad : {"", "#", "12345", "ggg", "ff#0000", "#ff00001", "red"}) {
        EXPECT_FALSE(ColorInstance::ParseHtmlColor(bad).has_value()) << bad;
        ExpectColor(colors.GetColorBy16(bad), 1, 1, 1, 1);
    }
    EXPECT_TRUE(capture.Contains("not a colour"));
}

TEST_F(ColorInstanceTest, EightDigitTextsRoundAndClamp) {
    EXPECT_EQ(colors.Get16ByColor(engine::Color(1, 0, 0, 1)), "FF0000FF");
    EXPECT_EQ(colors.Get16ByColor(engine::Color(190 / 255.0f, 190 / 255.0f, 1, 1)), "BEBEFFFF");
    // 0.5 * 255 is 127.5, which becomes 128, or 80 in hex; 2.0 gives FF, and -1 and NaN give 00.
    EXPECT_EQ(colors.Get16ByColor(engine::Color(0.5f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN())),
              "80FF0000") << "127.5 rounds to even; out of range and NaN clamp";
    EXPECT_EQ(colors.NameAddColor("5", engine::Color(190 / 255.0f, 190 / 255.0f, 1, 1)),
              "<color=#BEBEFFFF>5</color>");
    // A colour given as text goes into the tag as it is, so "red" works here although the parser
    // above rejects it.
    EXPECT_EQ(colors.NameAddColor("x", "red"), "<color=red>x</color>");
}

TEST_F(ColorInstanceTest, NamedColoursMatchTheFirstExactKey) {
    ExpectColor(colors.GetColor("red_01"), 1, 0, 0, 1);  // of two rows with one key, the first stored
    EXPECT_EQ(colors.NameAddColorKey("Ann", "white_03"), "<color=#f0f0f0>Ann</color>");

    engine::LogCapture capture;
    // Keys are case-sensitive: White_03 misses white_03, so the colour is white and the name gets
    // no tag.
    ExpectColor(colors.GetColor("White_03"), 1, 1, 1, 1);
    EXPECT_EQ(colors.NameAddColorKey("Ann", "White_03"), "Ann");
    EXPECT_TRUE(capture.Contains("White_03"));
}

TEST_F(ColorInstanceTest, ColourColumnsOfOtherTablesAreReadByName) {
    ExpectColor(colors.GetTableColor("Table_Local_color", 2, "Color"), 1, 0, 0, 1);
    engine::LogCapture capture;
    ExpectColor(colors.GetTableColor("Table_Local_color", 9, "Color"), 1, 1, 1, 1);
    ExpectColor(colors.GetTableColor("Table_Local_color", 2, "Id"), 1, 1, 1, 1);
    // The missing row 9 and the Id column, which yields no colour, leave one entry each.
    EXPECT_EQ(capture.Entries().size(), 2u);
}

}  // namespace
