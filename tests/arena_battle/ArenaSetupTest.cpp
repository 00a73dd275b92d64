/*
 * Checks the arithmetic that sets up a duel, with hand-made rows and no scene or fixture. Stacks
 * are summed into a power per soldier type, the power gives a level, and type and level pick the
 * row whose power divides it into soldiers. The remaining tests cover scaled powers, hero shares,
 * type numbers and the spawn order. Many cases sit at the edges: zero, missing rows and results
 * beyond 32 bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "arena/battle/ArenaSetup.h"
#include "crowd/TroopManager.h"

namespace {

using namespace arena::battle;
namespace ST = ::crowd::SoldierType;

ExcelToProtobuf::Arena_soldier Row(std::int32_t type, std::int32_t level, std::int64_t power) {
    ExcelToProtobuf::Arena_soldier r;
    r.set_type(type);
    r.set_level(level);
    r.set_power(power);
    return r;
}

TEST(ArenaSetupTest, SplitsEachTypesPowerIntoSoldiers) {
    // One row per type number at levels 1 and 2, so every type finds its row.
    std::vector<ExcelToProtobuf::Arena_soldier> store;
    for (int t = 1; t <= 4; ++t) {
        store.push_back(Row(t, 1, 40));
        // Only Type 1 at level 2 has power 100, so the Cavalry case shows which row was used: 500
        // / 100 is 5, while a row of 40 would give 12.
        store.push_back(Row(t, 2, t == 1 ? 100 : 40));
    }
    // Pointers are taken once store has stopped growing, since a later push_back could move the
    // rows. The store must outlive them.
    std::vector<const ExcelToProtobuf::Arena_soldier*> ptrs;
    for (const auto& r : store) ptrs.push_back(&r);
    ArenaSoldierRows rows(ptrs);

    struct Case {
        std::int32_t type, power, level, count, carried, left;
    };
    const Case cases[] = {
        {ST::Archers, 150, 2, 3, 0, -300},  // 150 - 150 x 3
        {ST::Archers, 30, 1, 0, 1, 30},     // below one soldier: one soldier carries it
        {ST::Mage, 0, 1, 0, 0, 0},          // no power, no soldier
        {ST::Cavalry, 500, 2, 5, 0, -2000}, // counted from the row of Type 1 (the number of Cavalry)
        {ST::Infantry, 80, 1, 2, 0, -80},
    };
    for (const auto& c : cases) {
        // Built anew for each case because the split writes what is left back into the map.
        std::map<std::int32_t, std::int32_t> power{{ST::Cavalry, 0}, {ST::Infantry, 0}, {ST::Archers, 0}, {ST::Mage, 0}};
        power[c.type] = c.power;
        std::string missing;
        auto split = SplitSoldiers(power, rows, missing);
        ASSERT_TRUE(split) << missing;
        const auto& got = split->at(c.type);
        EXPECT_EQ(got.level, c.level) << c.type << "/" << c.power;
        EXPECT_EQ(got.count, c.count) << c.type << "/" << c.power;
        EXPECT_EQ(got.carried, c.carried) << c.type << "/" << c.power;
        EXPECT_EQ(power[c.type], c.left) << c.type << "/" << c.power;
    }
}

// Even with every power at 0 the split needs a row for its types, and it names the one it lacks in
// missing.
TEST(ArenaSetupTest, SplitRefusesAMissingOrPowerlessRow) {
    auto only = Row(3, 1, 40);
    auto zero = Row(1, 1, 0);
    std::map<std::int32_t, std::int32_t> power{{ST::Cavalry, 0}, {ST::Infantry, 0}, {ST::Archers, 0}, {ST::Mage, 0}};
    std::string missing;
    EXPECT_FALSE(SplitSoldiers(power, ArenaSoldierRows({&only}), missing));
    EXPECT_NE(missing.find("Type 1"), std::string::npos);
    // A row of power 0 would divide by zero.
    EXPECT_FALSE(SplitSoldiers(power, ArenaSoldierRows({&zero}), missing));
}

TEST(ArenaSetupTest, PowerSumsStayWithinInt32AndLevelsNeedNoLogOfZero) {
    // 2000000000 x 10 is held at the 32-bit maximum, and the two stacks of type 2 add up to 40 x 3
    // + 10 x 1 = 130. Types without soldiers still get an entry.
    const auto sums = SoldierPowerByType({{1, 2'000'000'000, 10}, {2, 40, 3}, {2, 10, 1}, {7, 99, 99}});
    EXPECT_EQ(sums.at(ST::Infantry), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(sums.at(ST::Archers), 130);
    EXPECT_EQ(sums.size(), 4u);  // the stack of type 7 is not counted

    // The level is the whole part of the power's base-10 logarithm, at least 1. 999999999 must
    // stay at 8, though rounded to a float it becomes 1000000000, which is level 9.
    const std::pair<std::int32_t, std::int32_t> levels[] = {
        {std::numeric_limits<std::int32_t>::min(), 1}, {0, 1}, {99, 1}, {100, 2}, {999, 2}, {1000, 3}, {999'999'999, 8}};
    for (const auto& [p, level] : levels) EXPECT_EQ(SoldierLevelOfPower(p), level) << p;

    // The split's remainder P - P x N no longer wraps.
    auto big = Row(1, 9, 1);
    // Level 9 with a row of power 1 gives 1000000000 soldiers, so the remainder is near -10^18 and
    // is held at the 32-bit minimum.
    std::map<std::int32_t, std::int32_t> power{{ST::Cavalry, 1'000'000'000}, {ST::Infantry, 0}, {ST::Archers, 0}, {ST::Mage, 0}};
    std::vector<const ExcelToProtobuf::Arena_soldier*> rows{&big};
    ExcelToProtobuf::Arena_soldier ones[3] = {Row(2, 1, 1), Row(3, 1, 1), Row(4, 1, 1)};
    for (auto& r : ones) rows.push_back(&r);
    std::string missing;
    ASSERT_TRUE(SplitSoldiers(power, ArenaSoldierRows(rows), missing)) << missing;
    EXPECT_EQ(power[ST::Cavalry], std::numeric_limits<std::int32_t>::min());
}

TEST(ArenaSetupTest, ScaledPowersHeroShareAndTypeMaps) {
    // 1.5 x 41 is 61.5, and the fraction is cut off, not rounded up.
    EXPECT_EQ(ScaledPower(1.5f, 41), 61);
    EXPECT_EQ(ScaledPower(1.0f, 30), 30);
    EXPECT_EQ(ScaledPower(1e30f, 41), std::numeric_limits<std::int32_t>::min());  // out of range, no UB
    EXPECT_EQ(HeroShare(1000, 4), 250);
    EXPECT_EQ(HeroShare(1000, 0), 0);
    EXPECT_EQ(HeroShare(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int32_t>::max());

    EXPECT_EQ(GetSoldierTypeBySoldier(2), ST::Archers);
    EXPECT_EQ(GetSoldierTypeBySoldier(3), ST::Cavalry);
    // The arena table numbers types differently from the soldier table: 2 and 3 trade places.
    EXPECT_EQ(GetSoldierTypeByArenaSoldier(2), ST::Cavalry);
    EXPECT_EQ(GetSoldierTypeByArenaSoldier(3), ST::Archers);
    EXPECT_EQ(GetSoldierTypeByArenaSoldier(0), ST::Hero);
}

TEST(ArenaSetupTest, SpawnOrderIsAPermutationFixedByTheMillisecond) {
    const auto a = ShuffledSpawnOrder(12.3451f);
    EXPECT_EQ(a, ShuffledSpawnOrder(12.3452f));  // same millisecond
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<std::int32_t, 8>{0, 1, 2, 3, 4, 5, 6, 7}));
    bool differs = false;
    // Two milliseconds may share an order, so one that differs among the 19 tried is enough.
    for (int ms = 1; ms < 20 && !differs; ++ms) differs = ShuffledSpawnOrder(static_cast<float>(ms) / 1000.0f) != a;
    EXPECT_TRUE(differs);
}

}  // namespace
