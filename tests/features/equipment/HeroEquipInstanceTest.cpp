/*
 * Checks the two lookups of HeroEquipInstance, from a piece to its wearer and from a hero and
 * position to the piece, both fed by the heroes that TroopInstance stores. The fixture injects a
 * bare hero 10, hero 20 with two pieces, and hero 30 repeating one of hero 20's uids, which makes
 * the search order visible. The last test covers the two choice fields and their reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>

#include "features/equipment/HeroEquipInstance.h"
#include "features/heroes/TroopInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::equipment::HeroEquipInstance;
using features::heroes::TroopInstance;
using msg::structs::ItemInfo;
using Code = msg::MsgCode;

ItemInfo Piece(std::int64_t uid, std::int32_t cfgId, std::int32_t position) {
    ItemInfo item;
    item.set_uid(uid);
    item.set_cfgid(cfgId);
    item.set_count(1);
    item.mutable_equipinfo()->set_position(position);
    return item;
}

class HeroEquipInstanceTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        TroopInstance::Instance().Init();
        msg::troop::HeroListNtf list;
        list.add_heroes()->set_cfgid(10);  // wears nothing
        auto* helmeted = list.add_heroes();
        helmeted->set_cfgid(20);
        *helmeted->add_equips() = Piece(500, 1, 21);
        *helmeted->add_equips() = Piece(501, 2, 23);
        // Hero 30's copy of uid 501 has cfgid 3 where hero 20's has 2, so a lookup that compared
        // more than the uid would give a different wearer.
        auto* second = list.add_heroes();
        second->set_cfgid(30);
        *second->add_equips() = Piece(501, 3, 23);  // the same uid twice: the first hero wins
        server->Inject(Code::Msg_Troop_HeroListNtf, list);
    }
    static HeroEquipInstance& equip() { return HeroEquipInstance::Instance(); }
};

TEST_F(HeroEquipInstanceTest, TheWearerIsFoundByUidAloneInTheHeroStoresOrder) {
    const auto& heroes = TroopInstance::Instance().DicHeroAll;
    struct Case {
        ItemInfo item;
        std::int32_t wearer;
    };
    // The second case has the wrong cfgid and position and still finds hero 20. The third equals
    // hero 30's piece in every field, yet hero 20 comes first. The fourth looks like uid 500 but
    // has an unknown uid, so its wearer has cfgid 0.
    for (const Case& c : {Case{Piece(500, 1, 21), 20}, Case{Piece(500, 999, 0), 20}, Case{Piece(501, 3, 23), 20},
                          Case{Piece(502, 1, 21), 0}}) {
        SCOPED_TRACE(c.item.uid());
        auto hero = equip().GetEquipHero(c.item);
        // The result is not null even when nobody wears the piece; callers tell that case by cfgid
        // 0.
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->cfgid(), c.wearer);
        EXPECT_EQ(equip().GetEquipHeroByUid(c.item.uid())->cfgid(), c.wearer);
        if (c.wearer != 0) {
            EXPECT_EQ(hero, heroes.at(c.wearer));  // the store's record itself
        }
    }
    // Three pieces are worn but only two uids come back, because the set merges the repeated 501.
    EXPECT_EQ(equip().WornUids(), (std::unordered_set<std::int64_t>{500, 501}));
    // Nobody wears it: a new placeholder at every call.
    auto a = equip().GetEquipHeroByUid(7);
    auto b = equip().GetEquipHeroByUid(7);
    // Separate objects mean that a caller who writes to one placeholder does not change what the
    // next caller gets.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->cfgid(), 0);
    EXPECT_EQ(a->equips_size(), 0);
}

TEST_F(HeroEquipInstanceTest, PositionsAreComparedExactly) {
    const auto& heroes = TroopInstance::Instance().DicHeroAll;
    // Unlike the wearer lookup, this one gives null when nothing matches, so its result has to be
    // checked before use.
    for (std::int32_t p = 21; p <= 26; ++p) EXPECT_EQ(HeroEquipInstance::GetHeroEquipByPosition(*heroes.at(10), p), nullptr);
    const auto& helmeted = *heroes.at(20);
    ASSERT_NE(HeroEquipInstance::GetHeroEquipByPosition(helmeted, 21), nullptr);
    EXPECT_EQ(HeroEquipInstance::GetHeroEquipByPosition(helmeted, 21)->uid(), 500);
    EXPECT_EQ(HeroEquipInstance::GetHeroEquipByPosition(helmeted, 1), nullptr);  // no short form here
    EXPECT_EQ(HeroEquipInstance::GetHeroEquipByPosition(helmeted, 23)->uid(), 501);
}

TEST_F(HeroEquipInstanceTest, TheChoiceStartsAtZeroAndIsDroppedByAReset) {
    EXPECT_EQ(equip().ChooseEquipPosition, 0);
    EXPECT_EQ(equip().ChooseHeroEquipUid, 0);
    // Both fields get non-zero values first, so the zeros after ResetAll can only come from the
    // reset.
    equip().ChooseEquipPosition = 24;
    equip().ChooseHeroEquipUid = 500;
    platform::StateRegistry::ResetAll();
    EXPECT_EQ(equip().ChooseEquipPosition, 0);
    EXPECT_EQ(equip().ChooseHeroEquipUid, 0);
}

}  // namespace
