/*
 * Checks the helpers that answer combat questions from table rows, such as which arena step is
 * current, which soldier a wave takes and what a skill step costs. The tests build small rows in
 * memory, wrap them with MakeTable where a helper needs a whole table, and compare the returned
 * ids or numbers with literals. Rows are often listed out of key order, because several helpers go
 * by stored order and a sorted fixture would hide the difference. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tables/combat/ArenaBornRows.h"
#include "tables/combat/ArenaRows.h"
#include "tables/combat/ArenaSoldierRows.h"
#include "tables/combat/HeroLevelRows.h"
#include "tables/combat/HeroRows.h"
#include "tables/combat/HeroSkillRows.h"
#include "tables/combat/PropertyRows.h"
#include "tables/combat/SoldierRows.h"
#include "tests/tables/MakeTable.h"

namespace {

using namespace ExcelToProtobuf;
using tables::SoldierKind;
using tables_test::MakeTable;

// The numbers after the id run Order, Level, Stage, Rank, Grade, Star. A reward is a single entry
// with id 1, since the tests ask only whether a row has one.
Arena ArenaRow(int id, int order, int level, int stage, int rank, int grade, int star, bool reward = false) {
    Arena row;
    row.set_id(id);
    row.set_order(order);
    row.set_level(level);
    row.set_stage(stage);
    row.set_rank(rank);
    row.set_grade(grade);
    row.set_star(star);
    if (reward) row.add_rankstar_reward()->set_id(1);
    return row;
}

// Keeps the order received, so one vector comparison checks both which rows came back and in what
// order. The list must hold no null.
std::vector<int> Ids(const std::vector<const Arena*>& rows) {
    std::vector<int> ids;
    for (const Arena* row : rows) ids.push_back(row->id());
    return ids;
}

// Order 0 base; a group (rank 1, grade 1) of three steps; a milestone at Order 3; a second group.
tables::Table<Table_Arena> Ladder() {
    // Row 21 (Order 5) is stored before row 20 (Order 4), which tells stored order from Order. Row
    // 30 repeats Level 1, Stage 2 of row 12, which makes that lookup ambiguous. Moving or changing
    // a row shifts the ids expected in both tests that use the ladder.
    return MakeTable<Table_Arena>({{10, ArenaRow(10, 0, 0, 0, 0, 0, 0)},
                                   {11, ArenaRow(11, 1, 1, 1, 1, 1, 1)},
                                   {12, ArenaRow(12, 2, 1, 2, 1, 1, 2)},
                                   {13, ArenaRow(13, 3, 1, 3, 1, 1, 3, true)},
                                   {21, ArenaRow(21, 5, 2, 2, 2, 1, 2, true)},
                                   {20, ArenaRow(20, 4, 2, 1, 2, 1, 1)},
                                   {30, ArenaRow(30, 6, 1, 2, 9, 9, 1)}});
}

TEST(ArenaRows, CurrentPreviousGroupAndStars) {
    auto table = Ladder();
    const Arena* current = tables::ArenaRows::Current(table, 1, 2);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->id(), 12) << "of two rows with the same level and stage the one stored first";
    EXPECT_EQ(tables::ArenaRows::Current(table, 7, 7), nullptr);
    // Taken literally, Level 0 and Stage 0 would match row 10. Row 11 is expected, so values below
    // 1 count as 1, and the city screen treats its negative level the same way.
    EXPECT_EQ(tables::ArenaRows::CurrentForBattle(table, 0, 0)->id(), 11);
    EXPECT_EQ(tables::ArenaRows::CurrentForCityScreen(table, -2, 0)->id(), 11);

    // The step back goes by Order: row 12 has Order 2, so Order 1 is wanted. Nothing lies below
    // row 10 at Order 0, hence null.
    const Arena* previous = tables::ArenaRows::Previous(table, *current);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->id(), 11);
    EXPECT_EQ(tables::ArenaRows::Previous(table, *table.Find(10)), nullptr);

    // Rank and Grade make the group, so row 30 stays out although it shares row 12's Level and
    // Stage.
    EXPECT_EQ(Ids(tables::ArenaRows::Group(table, *current)), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(tables::ArenaRows::StarPlaces(table, *current), 3) << "three star places, two lit at Star 2";
    EXPECT_EQ(Ids(tables::ArenaRows::Group(table, *table.Find(21))), (std::vector<int>{21, 20})) << "stored order";
}

TEST(ArenaRows, MilestonesAndTheRewardList) {
    auto table = Ladder();
    // From the row passed last, back one Order at a time to a reward or below Order 1.
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(table, table.Find(20))->id(), 13);
    // Row 12 has Order 2. Neither it nor Order 1 has a reward, and the step to Order 0 returns row
    // 10 although that has none either.
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(table, table.Find(12))->id(), 10) << "Order below 1 ends the walk";
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(table, table.Find(30))->id(), 21);
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(table, nullptr), nullptr);
    // The single row at Order 5 has no reward, and Order 4 is absent. The walk gives up with null
    // instead of skipping to a lower Order.
    auto gap = MakeTable<Table_Arena>({{1, ArenaRow(1, 5, 1, 1, 1, 1, 1)}});
    EXPECT_EQ(tables::ArenaRows::CurrentMilestone(gap, gap.Find(1)), nullptr) << "a step that finds no row";

    EXPECT_EQ(Ids(tables::ArenaRows::RewardList(table)), (std::vector<int>{13, 21})) << "ascending Order";
    const Arena& milestone = *table.Find(13);
    // The row passed in second has Order 4, beyond the milestone's Order 3, so the claim is
    // allowed until 13 is among the claimed ids. Standing on the milestone itself is not enough.
    EXPECT_TRUE(tables::ArenaRows::CanClaim(milestone, *table.Find(20), {}));
    EXPECT_FALSE(tables::ArenaRows::CanClaim(milestone, *table.Find(20), {13}));
    EXPECT_FALSE(tables::ArenaRows::CanClaim(milestone, milestone, {}));
}

TEST(ArenaRows, ColumnRules) {
    EXPECT_EQ(tables::ArenaRows::RankKey(7), "ui_arena_level_txt_07");
    EXPECT_EQ(tables::ArenaRows::RankKey(12), "ui_arena_level_txt_12");
    EXPECT_EQ(tables::ArenaRows::OnlyRankKey(3), "ui_arena_only_level_txt_03");
    EXPECT_EQ(tables::ArenaRows::GradeKey(10), "ui_arena_stage_txt_10");

    Arena row;
    // The column has 64 bits, but the floor keeps the low 32 as a signed number: 0x80000001 reads
    // as -2147483647. Clamping would give another result.
    row.set_fog_dmg_lmt(6442450945LL);  // 0x1'8000'0001
    EXPECT_EQ(tables::ArenaRows::PoisonFloor(row), -2147483647);
    row.set_fog_dmg_lmt(20);
    EXPECT_EQ(tables::ArenaRows::PoisonFloor(row), 20);

    row.set_order(1001);
    EXPECT_TRUE(tables::ArenaRows::UsesFireball(row));
    EXPECT_FALSE(tables::ArenaRows::OffersNextLevel(row));
    row.set_npc_spd_ratio(0.5f);
    EXPECT_FLOAT_EQ(tables::ArenaRows::NpcSpeed(row), 3.0f);

    // Without entries the range is absent, not a pair of zeros. With three, the first two form the
    // range and 9.0 is ignored.
    EXPECT_FALSE(tables::ArenaRows::NpcPowerRange(row));
    row.add_npc_power(0.8f);
    row.add_npc_power(1.2f);
    row.add_npc_power(9.0f);
    EXPECT_EQ(tables::ArenaRows::NpcPowerRange(row), std::make_pair(0.8f, 1.2f));

    EXPECT_EQ(tables::ArenaRows::ExtraSoldierPowerShare(row, 1000), 0) << "no extra soldiers: no division";
    row.set_player_have_num_soldier(3);
    EXPECT_EQ(tables::ArenaRows::ExtraSoldierPowerShare(row, 1000), 333);
}

TEST(ArenaRows, LooseSoldiersTakeTheirListInTurnAndAnEmptyListGivesNone) {
    Arena row;
    row.set_refresh_round(2);
    for (int id : {201, 202, 203}) row.add_soldier_id(id);
    // Refresh_round is 2, so waves 0 and 2 draw on the first list and wave 3 on this one. Position
    // 3 in a list of three wraps to 0, as does position 7 in a list of one.
    row.add_refresh_soldier(301);
    EXPECT_EQ(tables::ArenaRows::LooseSoldierId(row, 1, 0), 202) << "n modulo the length, from position 0";
    EXPECT_EQ(tables::ArenaRows::LooseSoldierId(row, 3, 2), 201);
    EXPECT_EQ(tables::ArenaRows::LooseSoldierId(row, 7, 3), 301) << "waves after Refresh_round";
    row.clear_refresh_soldier();
    EXPECT_EQ(tables::ArenaRows::LooseSoldierId(row, 7, 3), std::nullopt);
    // A C++ remainder takes the sign of the dividend: the smallest 64-bit number modulo 3 is -2,
    // which is no list position. The check accepts 201, 202 or 203, since each divided by 100 is
    // 2, while a missing id would give 0.
    EXPECT_EQ(tables::ArenaRows::LooseSoldierId(row, std::numeric_limits<std::int64_t>::min(), 0).value_or(0) / 100, 2);
}

TEST(ArenaBornRows, TheFirstEightRowsInStoredOrderWhateverTheirKeys) {
    std::vector<std::pair<int, Arena_born>> rows;
    // Keys fall from 100 to 92, so stored order is the reverse of key order, and nine rows leave
    // one over after the first eight.
    for (int i = 0; i < 9; ++i) {
        Arena_born row;
        row.set_id(100 - i);
        row.set_x(i * 10);
        if (i != 4) row.set_z(i);
        rows.emplace_back(100 - i, row);
    }
    auto points = tables::ArenaBornRows::StartPoints(MakeTable<Table_Arena_born>(rows));
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(points[0], std::make_pair(0, 0));
    EXPECT_EQ(points[4], std::make_pair(40, 0)) << "an absent Z reads 0";
    EXPECT_EQ(points[7], std::make_pair(70, 7));

    std::swap(rows[0], rows[8]);
    EXPECT_EQ(tables::ArenaBornRows::StartPoints(MakeTable<Table_Arena_born>(rows))[0], std::make_pair(80, 8))
        << "moving the ninth row first changes the start points";
}

TEST(ArenaSoldierRows, KindsFirstRowsAndStarLevels) {
    // Here 2 is cavalry and 3 is archers; the Soldier table tested further down has them the other
    // way round, so the two mappings are not interchangeable. The codes tried outside 1 to 4 count
    // as Hero.
    const std::pair<int, SoldierKind> kinds[] = {{1, SoldierKind::Infantry}, {2, SoldierKind::Cavalry},
                                                 {3, SoldierKind::Archers},  {4, SoldierKind::Mage},
                                                 {0, SoldierKind::Hero},     {-1, SoldierKind::Hero},
                                                 {5, SoldierKind::Hero}};
    for (auto [code, kind] : kinds) EXPECT_EQ(tables::ArenaSoldierRows::KindOf(code), kind) << code;

    auto row = [](int id, int type, int level, std::int64_t power) {
        Arena_soldier r;
        r.set_id(id);
        r.set_type(type);
        r.set_level(level);
        r.set_power(power);
        return std::make_pair(id, r);
    };
    auto table = MakeTable<Table_Arena_soldier>(
        {row(7, 1, 1, 100), row(3, 1, 1, 999), row(5, 2, 10, 3000), row(9, 0, 1, 50), row(4, 6, 1, 60)});
    EXPECT_EQ(tables::ArenaSoldierRows::FirstOf(table, SoldierKind::Infantry, 1)->id(), 7) << "the first in the asset";
    EXPECT_EQ(tables::ArenaSoldierRows::FirstOf(table, SoldierKind::Hero, 1)->id(), 9);
    EXPECT_EQ(tables::ArenaSoldierRows::FirstOf(table, SoldierKind::Mage, 1), nullptr);
    // The figure is not looked up by the Hero kind, which would give row 9. Row 5 is cavalry, and
    // the only row at level 10.
    EXPECT_EQ(tables::ArenaSoldierRows::HeroFigure(table)->id(), 5);
    EXPECT_EQ(tables::ArenaSoldierRows::OfLevel(table, 1).size(), 4u);

    const Arena_soldier& high = *table.Find(5);
    // The result is the row's level less the given one, 10 - 7 = 3, and does not drop below 0. For
    // the smallest 32-bit number the difference would be 2147483658, so it stops at the largest
    // 32-bit value.
    EXPECT_EQ(tables::ArenaSoldierRows::StarLevel(high, 7), 3);
    EXPECT_EQ(tables::ArenaSoldierRows::StarLevel(high, 10), 0);
    EXPECT_EQ(tables::ArenaSoldierRows::StarLevel(high, 12), 0);
    EXPECT_EQ(tables::ArenaSoldierRows::StarLevel(high, std::numeric_limits<std::int32_t>::min()),
              std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(tables::ArenaSoldierRows::SoldiersForPower(*table.Find(7), 1050), 10);
    Arena_soldier powerless;
    EXPECT_EQ(tables::ArenaSoldierRows::SoldiersForPower(powerless, 1050), 0) << "no division by a zero Power";
}

TEST(HeroRows, LimitedHeroesOfATavern) {
    auto hero = [](int id, int quality, int country) {
        Hero h;
        h.set_id(id);
        h.set_quality(quality);
        h.set_country(country);
        return std::make_pair(id, h);
    };
    // For country 101 a hero needs quality 5 exactly and country 0 or 101. Row 3 fails with
    // quality 6, row 4 with quality 4 and row 1 with country 102.
    auto table = MakeTable<Table_Hero>({hero(9, 5, 0), hero(2, 5, 101), hero(3, 6, 0), hero(4, 4, 0), hero(1, 5, 102)});
    auto ids = [](const std::vector<const Hero*>& heroes) {
        std::vector<int> out;
        for (const Hero* h : heroes) out.push_back(h->id());
        return out;
    };
    EXPECT_EQ(ids(tables::HeroRows::LimitedHeroes(table, 101)), (std::vector<int>{9, 2}));
    EXPECT_EQ(ids(tables::HeroRows::LimitedHeroes(table, 103)), (std::vector<int>{9}));
    EXPECT_TRUE(tables::HeroRows::HasOrangeLook(6));
    EXPECT_TRUE(tables::HeroRows::HasOrangeLook(5));
    EXPECT_FALSE(tables::HeroRows::HasOrangeLook(4));
}

TEST(HeroLevelRows, TheLastRowIsTheHighestLevel) {
    // The rows are blank, so the level comes from the key. Key 30 in the middle shows that the
    // last position decides, not the largest key.
    Hero_level row;
    auto table = MakeTable<Table_Hero_level>({{1, row}, {30, row}, {2, row}});
    EXPECT_EQ(tables::HeroLevelRows::HighestLevel(table), 2);
    EXPECT_EQ(tables::HeroLevelRows::HighestLevel(MakeTable<Table_Hero_level>({})), std::nullopt);
}

TEST(HeroSkillRows, StarsStagesTopAndThePriceOfTheNextStep) {
    auto step = [](int id, int hero, int star, int stage, int cost, int bonuses) {
        Hero_skill row;
        row.set_id(id);
        row.set_hero(hero);
        row.set_star(star);
        row.set_stage(stage);
        row.set_cost(cost);
        for (int i = 0; i < bonuses; ++i) row.add_property()->set_id(2003 + i);
        return std::make_pair(id, row);
    };
    auto table = MakeTable<Table_Hero_skill>(
        {step(1, 1, 1, 0, 5, 3), step(2, 1, 1, 1, 10, 1), step(3, 1, 1, 2, 15, 0), step(4, 1, 2, 0, 30, 2)});
    using tables::HeroSkillRows;
    EXPECT_EQ(HeroSkillRows::HighestStar(table, 1), 2);
    EXPECT_EQ(HeroSkillRows::HighestStage(table, 1, 1), 2);
    EXPECT_EQ(HeroSkillRows::HighestStage(table, 1, 2), 0);
    // Within a star the stage rises by one; after its last stage comes stage 0 of the next star.
    EXPECT_EQ(HeroSkillRows::NextStep(table, 1, 1, 1), (HeroSkillRows::Step{1, 2}));
    EXPECT_EQ(HeroSkillRows::NextStep(table, 1, 1, 2), (HeroSkillRows::Step{2, 0}));
    // The price belongs to the step being reached: star 1, stage 2 has a cost of 15, but moving on
    // from it costs the 30 of star 2, stage 0.
    EXPECT_EQ(HeroSkillRows::NextCost(table, 1, 1, 2), 30);
    EXPECT_FALSE(HeroSkillRows::IsAtTop(table, 1, 1, 2));
    EXPECT_TRUE(HeroSkillRows::IsAtTop(table, 1, 2, 0));
    EXPECT_EQ(HeroSkillRows::NextCost(table, 1, 2, 0), std::nullopt);

    EXPECT_EQ(HeroSkillRows::HighestStar(table, 99), 0);
    EXPECT_TRUE(HeroSkillRows::IsAtTop(table, 99, 0, 0)) << "a hero without rows is at the top";

    // At most two bonuses are shown, in stored order, so the third one of row 1, id 2005, is
    // dropped.
    EXPECT_EQ(HeroSkillRows::ShownBonuses(*table.Find(1)).size(), 2u);
    EXPECT_EQ(HeroSkillRows::ShownBonuses(*table.Find(1))[1]->id(), 2004);
    EXPECT_EQ(HeroSkillRows::ShownBonuses(*table.Find(2)).size(), 1u);
    EXPECT_TRUE(HeroSkillRows::ShownBonuses(*table.Find(3)).empty());

    // A repeated step is counted with its star's stages but never found.
    auto copied = MakeTable<Table_Hero_skill>({step(1, 1, 1, 0, 5, 0), step(2, 1, 1, 0, 99, 0)});
    // The highest stage is the number of the star's rows less one: two rows give 1, although both
    // have Stage 0.
    EXPECT_EQ(HeroSkillRows::HighestStage(copied, 1, 1), 1);
    EXPECT_EQ(HeroSkillRows::Find(copied, 1, 1, 0)->id(), 1);
}

TEST(PropertyRows, ValuesShownPlainOrAsPercentages) {
    struct Case {
        int showType;
        float value;
        bool whole;
        const char* shown;
    };
    // Types 0, 2 and 3 show the value times 100 with a percent sign, type 1 the plain value. The
    // whole flag cuts towards zero after scaling: -0.015 becomes -1.5 and then -1%, where rounding
    // down would give -2%.
    const Case cases[] = {{0, 0.05f, false, "5%"},  {1, 12.0f, false, "12"},     {2, 0.125f, false, "12.5%"},
                          {2, 0.125f, true, "12%"}, {1, 7.75f, true, "7"},       {1, 7.75f, false, "7.75"},
                          {3, -0.015f, true, "-1%"}};
    for (const Case& c : cases) {
        Property row;
        row.set_show_type(c.showType);
        EXPECT_EQ(tables::PropertyRows::FormatValue(row, c.value, c.whole), c.shown) << c.showType << " " << c.value;
    }
}

TEST(PropertyRows, EquipmentValuesAddToTheTotalsTheirSumTypeChooses) {
    tables::PropertyRows::Totals totals{};
    // Sum type 5 adds to all four totals, while 0, 6 and -1 add to none.
    tables::PropertyRows::AddToTotals(5, 10, totals);
    EXPECT_EQ(totals, (tables::PropertyRows::Totals{10, 10, 10, 10}));
    for (int none : {0, 6, -1}) tables::PropertyRows::AddToTotals(none, 10, totals);
    EXPECT_EQ(totals, (tables::PropertyRows::Totals{10, 10, 10, 10}));

    // Starting again from zero shows that type 2 touches the second total alone and that calls
    // accumulate, 3 + 4 = 7.
    totals = {};
    tables::PropertyRows::AddToTotals(2, 3, totals);
    tables::PropertyRows::AddToTotals(2, 4, totals);
    EXPECT_EQ(totals, (tables::PropertyRows::Totals{0, 7, 0, 0}));
}

TEST(SoldierRows, ClassesPicturesUnlocksAndArenaPower) {
    const std::pair<int, SoldierKind> kinds[] = {{1, SoldierKind::Infantry}, {2, SoldierKind::Archers},
                                                 {3, SoldierKind::Cavalry},  {4, SoldierKind::Mage},
                                                 {0, SoldierKind::Hero}};
    for (auto [type, kind] : kinds) EXPECT_EQ(tables::SoldierRows::ArenaKindOf(type), kind) << type;

    auto soldier = [](int id, int type, int level, int power) {
        Soldier s;
        s.set_id(id);
        s.set_type(type);
        s.set_level(level);
        s.set_power(power);
        return std::make_pair(id, s);
    };
    auto table = MakeTable<Table_Soldier>(
        {soldier(305, 3, 1, 9), soldier(301, 3, 1, 8), soldier(302, 3, 2, 20), soldier(101, 1, 1, 10)});
    EXPECT_EQ(tables::SoldierRows::FirstOfClassAtLevelOne(table, 3)->id(), 305) << "stored order, not key order";
    EXPECT_EQ(tables::SoldierRows::FirstOfClassAtLevelOne(table, 4), nullptr);

    std::vector<int> missing;
    // Each count is multiplied by its row's Power and summed by kind: cavalry is 10 * 8 + 2 * 20 =
    // 120. Id 999 has no row, so it goes to the callback and adds nothing, while the other entries
    // still count.
    auto power = tables::SoldierRows::ArenaPower(table, {{301, 10}, {302, 2}, {101, 3}, {999, 5}},
                                                 [&](int id) { missing.push_back(id); });
    EXPECT_EQ(power[static_cast<int>(SoldierKind::Cavalry)], 120);
    EXPECT_EQ(power[static_cast<int>(SoldierKind::Infantry)], 30);
    EXPECT_EQ(missing, (std::vector<int>{999}));
    // The product with Power 20 already exceeds 64 bits, and row 301 then adds to the same total,
    // so multiplication and addition both have to stop at the limit.
    auto huge = tables::SoldierRows::ArenaPower(table, {{302, std::numeric_limits<std::int64_t>::max()}, {301, 1}});
    EXPECT_EQ(huge[static_cast<int>(SoldierKind::Cavalry)], std::numeric_limits<std::int64_t>::max())
        << "saturates instead of overflowing";

    auto level = [](int id, int soldierLevel) {
        Player_level l;
        l.set_id(id);
        l.set_soldier_level(soldierLevel);
        return std::make_pair(id, l);
    };
    auto levels = MakeTable<Table_Player_level>({level(1, 1), level(2, 2), level(3, 2), level(4, 4)});
    // The answer is the first player level whose soldier level reaches the one wanted. Soldier
    // level 3 is skipped in the rows, so it unlocks with 4 at player level 4.
    EXPECT_EQ(tables::SoldierRows::RecruitUnlockLevel(levels, 2), 2);
    EXPECT_EQ(tables::SoldierRows::RecruitUnlockLevel(levels, 3), 4);
    EXPECT_EQ(tables::SoldierRows::RecruitUnlockLevel(levels, 5), std::nullopt);
}

}  // namespace
