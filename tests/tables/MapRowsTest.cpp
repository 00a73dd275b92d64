/*
 * Exercises the row helpers for target choice and monsters. TargetPriorityRows gets a small table,
 * encoded and decoded again by MakeTable, and then plain numbers to score; MonsterRows is asked
 * with bare values and needs no table.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "tables/map/MonsterRows.h"
#include "tables/map/TargetPriorityRows.h"
#include "tests/tables/MakeTable.h"

namespace {

using namespace ExcelToProtobuf;
using tables::TargetPriorityRows;
using tables_test::MakeTable;

Target_priority Priority(int id, int priority) {
    Target_priority row;
    row.set_id(id);
    row.set_priority(priority);
    return row;
}

TEST(TargetPriorityRows, TheLookupHoldsOneEntryPerKeyAfterEveryEntry) {
    // The monster row stands under key 3 with Id 7: the key is what counts.
    auto table = MakeTable<Table_Target_priority>(
        {{1, Priority(1, 20)}, {2, Priority(2, 0)}, {3, Priority(7, 10)}, {4, Priority(4, 30)}, {9, Priority(9, 5)}});
    // Key 42 stands in no row, so its absence at the end shows that FillLookup drops what the map
    // held before. The second call shows that refilling leaves the same five entries.
    std::unordered_map<std::int32_t, std::int32_t> lookup{{42, 1}};
    TargetPriorityRows::FillLookup(table, lookup);
    TargetPriorityRows::FillLookup(table, lookup);
    EXPECT_EQ(lookup, (std::unordered_map<std::int32_t, std::int32_t>{{1, 20}, {2, 0}, {3, 10}, {4, 30}, {9, 5}}));
}

TEST(TargetPriorityRows, TheLowestScoreWins) {
    // Weight 1: a pick-up 5 units away (5) beats a monster 1 unit away (11).
    EXPECT_FLOAT_EQ(TargetPriorityRows::Score(0, 5, 1), 5);
    // The expected values fit first + second * third: 10 + 1 * 1 = 11 here, 0 + 5 * 1 = 5 above.
    EXPECT_FLOAT_EQ(TargetPriorityRows::Score(10, 1, 1), 11);
    // Weight 0: only the kind counts.
    EXPECT_LT(TargetPriorityRows::Score(0, 50, 0), TargetPriorityRows::Score(10, 0.1f, 0));
}

TEST(MonsterRows, TypeTellsMovementRadiusAndTheStopFight) {
    EXPECT_TRUE(tables::MonsterRows::IsMoving(2));
    EXPECT_FALSE(tables::MonsterRows::IsMoving(0)) << "a row without Type is static";
    EXPECT_TRUE(tables::MonsterRows::UsesCityTargetRadius(1));
    EXPECT_FALSE(tables::MonsterRows::UsesCityTargetRadius(0));
    EXPECT_FALSE(tables::MonsterRows::UsesCityTargetRadius(2));
    // For type 2 the limit is inclusive: 5 passes and 5.5 does not. Type 1 fails even at 1, so
    // nearness alone is not enough.
    EXPECT_TRUE(tables::MonsterRows::FightsWhenJoystickStops(2, 5));
    EXPECT_FALSE(tables::MonsterRows::FightsWhenJoystickStops(2, 5.5f));
    EXPECT_FALSE(tables::MonsterRows::FightsWhenJoystickStops(1, 1));
}

}  // namespace
