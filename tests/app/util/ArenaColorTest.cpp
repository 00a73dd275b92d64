/*
 * Builds an arena colour table from protobuf rows and checks the colours read from it, with and
 * without a leading # and alpha. An id without a row gives white and is logged once, however often
 * it is asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/util/ColorInstance.h"
#include "platform/engine/Debug.h"
#include "tables/combat/Arena_soldier_color.pb.h"
#include "tests/app/util/UtilFixture.h"

namespace {

class ArenaColorTest : public util_test::UtilFixture {
protected:
    // Appends one entry to the table's bytes, so repeated calls add rows to the same table.
    void Add(int id, const char* color) {
        ExcelToProtobuf::Arena_soldier_color row;
        row.set_id(id);
        row.set_color(color);
        source->assets["Table_Arena_soldier_color"] += tables_test::Entry(id, row);
    }
};

TEST_F(ArenaColorTest, TroopColoursComeFromTheTypedTableAndAMissingRowIsLoggedOnce) {
    Add(1, "FF8800");
    Add(2, "#FF8800");
    Add(3, "00FF0080");
    auto& colors = app::ColorInstance::Instance();
    const engine::Color plain = colors.GetArenaColor(1);
    const engine::Color hashed = colors.GetArenaColor(2);
    EXPECT_FLOAT_EQ(plain.r, 1.0f);
    // The middle pair 88 is 136, so green is 136 / 255, about 0.533.
    EXPECT_FLOAT_EQ(plain.g, 0x88 / 255.0f);
    EXPECT_FLOAT_EQ(plain.a, 1.0f) << "without alpha the colour is opaque";
    EXPECT_FLOAT_EQ(hashed.g, plain.g);
    EXPECT_FLOAT_EQ(colors.GetArenaColor(3).a, 0x80 / 255.0f);

    engine::LogCapture capture;
    // Three lookups of the same id must leave a single log entry, counted by its text below.
    for (int i = 0; i < 3; ++i) {
        const engine::Color missing = colors.GetArenaColor(12);
        // Four channels of 1 add up to 4.
        EXPECT_FLOAT_EQ(missing.r + missing.g + missing.b + missing.a, 4.0f) << "white";
    }
    EXPECT_EQ(std::count_if(capture.Entries().begin(), capture.Entries().end(),
                            [](const engine::LogEntry& e) { return e.message.find("no row 12") != std::string::npos; }),
              1);
}

}  // namespace
