/*
 * Checks the answers the troop store gives, such as which slot a troop has, whether the bag holds
 * a better piece and how much experience or which player level is still needed. State reaches the
 * store through injected notices for heroes, troops and soldiers, through config rows from the
 * base fixture, and through two hooks that answer from the fixture's own bag and item counts.
 * Several queries take a hero built on the spot, which the store was never told about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "features/heroes/TroopInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tests/features/heroes/HeroFixture.h"

namespace {

using features::heroes::TroopInstance;
using msg::structs::HeroInfo;
using msg::structs::ItemInfo;

class TroopQueriesTest : public heroestest::HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        store().Init();
        // Both hooks read the fixture's members when called, so a test can reassign bag or held
        // between two queries.
        store().hooks().bagItems = [this](const std::function<bool(const ItemInfo&)>& visit) {
            for (const auto& item : bag) {
                if (!visit(item)) return;
            }
        };
        store().hooks().itemCount = [this](std::int64_t cfgId) { return held[cfgId]; };
    }
    static TroopInstance& store() { return TroopInstance::Instance(); }
    void Heroes(const std::vector<HeroInfo>& heroes) {
        msg::troop::HeroListNtf ntf;
        for (const auto& h : heroes) *ntf.add_heroes() = h;
        server->Inject(msg::MsgCode::Msg_Troop_HeroListNtf, ntf);
    }

    std::vector<ItemInfo> bag;
    std::map<std::int64_t, std::int32_t> held;
};

TEST_F(TroopQueriesTest, TroopOfAHeroNumbersTheSlots) {
    msg::troop::TroopListNtf troops;
    troops.set_maintroopid(70);
    troops.add_exttroopids(80);
    troops.add_exttroopids(90);
    server->Inject(msg::MsgCode::Msg_Troop_TroopListNtf, troops);
    // Slot 1 is the main troop and the extra troops follow in notice order; no troop (0) and an
    // unknown troop (55) both give 0.
    for (auto [troop, slot] : std::vector<std::pair<std::int64_t, std::int32_t>>{{0, 0}, {70, 1}, {80, 2}, {90, 3}, {55, 0}}) {
        EXPECT_EQ(store().GetTroopByHero(Hero(1, troop)), slot) << troop;
    }
}

TEST_F(TroopQueriesTest, BetterEquipmentMustBeStrongerUnwornAndWearable) {
    AddPlayerLevel(1, 1, 1, 10, 5);
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;
    HeroInfo me = Hero(1, 0);
    Equip(me, 10, 21, 850);
    HeroInfo other = Hero(2, 0);
    Equip(other, 11, 21, 900);
    Heroes({me, other});

    // Uid 11 beats 850 but the other hero wears it, and uid 12 is free but weaker, so neither
    // counts.
    bag = {Item(11, 21, 900), Item(12, 21, 800)};
    EXPECT_FALSE(store().IsHeroEquipBetter(me, 21));
    bag = {Item(11, 21, 900), Item(12, 21, 851)};
    EXPECT_TRUE(store().IsHeroEquipBetter(me, 21));
    EXPECT_TRUE(store().IsHeroEquipBetter(me, 1));  // slot 1 is slot 21
    EXPECT_TRUE(store().IsHeroEquipBetterAll(me));
    EXPECT_FALSE(store().IsHeroEquipBetter(me, 22));
    bag = {Item(13, 21, 5000, 6)};  // above the equipment level limit
    EXPECT_FALSE(store().IsHeroEquipBetter(me, 21));

    // Powers are compared in single precision: 2^24 + 1 counts as 2^24.
    HeroInfo big = Hero(3, 0);
    Equip(big, 20, 23, 16777216);
    bag = {Item(21, 23, 16777217)};
    EXPECT_FALSE(store().IsHeroEquipBetter(big, 3));
    bag = {ItemInfo()};  // no equipment part
    EXPECT_FALSE(store().IsHeroEquipBetterAll(Hero(4, 0)));
}

TEST_F(TroopQueriesTest, MainHeroEquipmentPower) {
    EXPECT_EQ(store().GetHeroEquipPowerByPosition(21), 0.0f);
    HeroInfo chief = Hero(1, 70, true);
    Equip(chief, 10, 24, 321);
    Heroes({chief});
    EXPECT_EQ(store().GetHeroEquipPowerByPosition(24), 321.0f);
    EXPECT_EQ(store().GetHeroEquipPowerByPosition(25), 0.0f);
}

TEST_F(TroopQueriesTest, StrongestSoldierOfATypeReordersItsList) {
    AddSoldier(1002, 1, 2, 10);
    AddSoldier(1005, 1, 5, 20);
    AddSoldier(1105, 1, 5, 30);
    AddSoldier(2001, 2, 1, 40);
    msg::troop::TroopDetailInfoNtf ntf;
    for (std::int32_t id : {1002, 1005, 1105, 2001}) *ntf.add_soldiers() = Stack(id, 0);
    server->Inject(msg::MsgCode::Msg_Troop_TroopDetailInfoNtf, ntf);

    // 1005 and 1105 share the top level 5; 1105, with the higher id and power, must win and move
    // to the front of its type's list.
    const auto* best = store().GetMaxLevelSoldier(1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->id(), 1105);
    EXPECT_EQ(store().DicTypeInfos.at(1).front()->soldiercfgid(), 1105);
    EXPECT_EQ(store().GetMaxLevelSoldier(3), nullptr);
    EXPECT_EQ(store().GetSoldierPowerByType(1), 60);  // one row per stack, counts aside
    EXPECT_EQ(store().GetSoldierPowerAll(), 100);
}

TEST_F(TroopQueriesTest, StarProgressCostAndReadiness) {
    AddHero(1, 3, "", 7001);
    AddSkill(1, 1, 1, 0, 5);
    AddSkill(2, 1, 2, 0, 10);
    AddSkill(3, 1, 2, 1, 20);
    AddSkill(4, 1, 3, 0, 40);
    AddSkill(5, 1, 3, 1, 80);
    HeroInfo h = Hero(1, 0);
    h.set_starlevel(2);
    h.set_starstage(1);  // the last stage of star 2

    EXPECT_EQ(store().GetHeroStarMax(h), 3);
    EXPECT_EQ(store().GetHeroStarStage(h, 0), 1);
    // After the last stage of star 2 comes the first of star 3, so the cost is the 40 of skill row
    // 4, paid in item 7001 from the hero row.
    auto need = store().GetHeroStarNextNeed(h);
    ASSERT_EQ(need.size(), 1u);
    EXPECT_EQ(need[0]->cfgid(), 7001);
    EXPECT_EQ(need[0]->count(), 40);  // star 3, stage 0

    held[7001] = 39;
    EXPECT_FALSE(store().IsHeroCanStarUp(h));
    held[7001] = 40;
    EXPECT_TRUE(store().IsHeroCanStarUp(h));

    h.set_starlevel(3);
    EXPECT_TRUE(store().IsHeroStarMax(h));
    held[7001] = 1000;
    EXPECT_FALSE(store().IsHeroCanStarUp(h));
    EXPECT_EQ(store().GetHeroStarMax(Hero(9, 0)), 0);
}

TEST_F(TroopQueriesTest, ExperienceNeedsAndGains) {
    for (std::int32_t level = 1; level <= 12; ++level) AddHeroLevel(level, level * 100);
    AddPlayerLevel(1, 1, 1, 12, 1);
    AddPlayerLevel(2, 2, 2, 20, 1);
    app::PlayerInfoInstance::Instance().FamilyLevel = 1;

    // Leaving level 10 takes 1000 and leaving 11 takes 1100; level 12 is the limit, so its 1200
    // isn't counted.
    EXPECT_EQ(store().HeroUpgradeMaxNeedExp(10), 1000 + 1100);  // up to the level limit 12
    AddChapterTask(77, TroopInstance::kHeroLevelTaskType, 10);
    // A shown hero-level task lowers the target from 12 to its param2 of 10: from 10 nothing is
    // left, and a start below the table adds up levels 1 to 9, 100 x 45 = 4500.
    store().showTaskId = 77;
    EXPECT_EQ(store().HeroUpgradeMaxNeedExp(10), 0);
    EXPECT_EQ(store().HeroUpgradeMaxNeedExp(INT32_MIN), 100 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9));
    store().showTaskId = 0;

    HeroInfo h = Hero(1, 0);
    h.set_level(3);
    h.set_exp(50);
    EXPECT_EQ(store().GetHeroLevelByAddExp(h, 250), 1);  // exactly the 300 of level 3
    EXPECT_EQ(store().GetHeroLevelByAddExp(h, 249), 0);
    // Levels 3 to 12 take 7500 in all, so the hero ends at 13, a gain of 10.
    EXPECT_EQ(store().GetHeroLevelByAddExp(h, 1000000), 10);  // one past the top level 12
    h.set_level(13);
    EXPECT_EQ(store().GetHeroLevelByAddExp(h, 1000000), 0);
    h.set_level(INT32_MIN);  // no row: nothing gained, no walk from there
    EXPECT_EQ(store().GetHeroLevelByAddExp(h, INT32_MAX), 0);

    EXPECT_EQ(store().HeroMaxLevel(), 12);
    // Player level 1 allows hero level 12, so passing 12 takes player level 2; no row allows more
    // than 20, hence the 0 below.
    EXPECT_EQ(store().HeroLevelUnlockNeed(12), 2);
    EXPECT_EQ(store().HeroLevelUnlockNeed(20), 0);
}

TEST_F(TroopQueriesTest, UnlocksByPlayerLevel) {
    AddPlayerLevel(1, 1, 0, 10, 1);
    AddPlayerLevel(2, 1, 2, 10, 1);
    AddPlayerLevel(3, 2, 4, 10, 1);
    app::PlayerInfoInstance::Instance().FamilyLevel = 2;
    EXPECT_EQ(store().GetUnlockTroopCount(), 1);
    EXPECT_EQ(store().GetViceHeroCount(), 2);
    // A third vice hero needs the first level whose count reaches 3: level 2 allows 2, level 3
    // allows 4. The second troop likewise opens at level 3.
    EXPECT_EQ(store().GetViceHeroNeed(3), 3);
    EXPECT_EQ(store().GetViceTroopNeed(2), 3);
    EXPECT_TRUE(store().CheckViceHeroUnlock(2));
    EXPECT_FALSE(store().CheckViceHeroUnlock(3));
    app::PlayerInfoInstance::Instance().FamilyLevel = 99;  // no row
    // 0 means that no level gives this many, so it must not be compared with the player level as a
    // need already met.
    EXPECT_EQ(store().GetViceHeroNeed(5), 0);
    EXPECT_FALSE(store().CheckViceHeroUnlock(5));  // no level opens a fifth: locked at any level
    EXPECT_EQ(store().GetUnlockTroopCount(), 0);
}

TEST_F(TroopQueriesTest, HeroNamesFallBackToTheKeyOnlyWhereSaid) {
    AddHero(1, 3, "hero_one");
    AddHero(2, 3, "hero_missing");
    AddText("hero_one", "One");
    EXPECT_EQ(store().GetHeroName(Hero(1, 0)), "One");
    EXPECT_EQ(store().GetHeroName(Hero(2, 0)), "hero_missing");
    // The lookup by id returns the missing-text marker where GetHeroName gives back the key
    // itself.
    EXPECT_NE(store().GetHeroNameByCfgID(2).find("ErrorKey"), std::string::npos);
    EXPECT_EQ(store().GetHeroName(Hero(3, 0)), "");  // no config row
}

}  // namespace
