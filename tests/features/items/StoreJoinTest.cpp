/*
 * Checks results that need both stores at once: which changed pieces count as worn or new, whether
 * a lookup reaches a hero's equipment, and whether the bag holds something better than what is
 * worn. The set-up leaves one hero, 77, wearing piece 50 with power 100 at position 23. Each test
 * then injects an item message and reads the outcome from either store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/troop.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tests/features/items/ItemsFixture.h"
#include "ui/PowerText.h"
#include "ui/UIKitHooks.h"

namespace {

using features::ItemInstance;
using features::heroes::TroopInstance;
using msg::structs::ItemInfo;
using Code = msg::MsgCode;

constexpr std::int32_t kSword = 400;

// The item and hero stores joined as the client joins them: each reads the other through its
// hooks, the heroes' worn pieces and level limit on one side, the bag on the other.
class StoreJoinTest : public itemstest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        AddItem({.id = kSword, .color = 2, .name = "Sword", .type = 2});
        ExcelToProtobuf::Player_level level;
        level.set_id(3);
        level.set_equip_level(10);
        AddRow("Table_Player_level", tables_test::Entry(3, level));
        // Selects the level row keyed 3, whose equip_level of 10 becomes the limit that
        // heroEquipLevelLimit returns.
        app::PlayerInfoInstance::Instance().FamilyLevel = 3;
        ItemInstance::InstallHooks();
        TroopInstance::InstallHooks();
        TroopInstance::Instance().Init();

        msg::troop::HeroListNtf heroes;
        auto* hero = heroes.add_heroes();
        hero->set_cfgid(77);
        *hero->add_equips() = Piece(50, kSword, 4, 1, 23, 100);
        server->Inject(Code::Msg_Troop_HeroListNtf, heroes);
    }

    // Hides the base fixture's four-argument Piece, which therefore has to be called by its
    // qualified name. Position and power matter to the hero store when it looks for better
    // equipment.
    static ItemInfo Piece(std::int64_t uid, std::int32_t cfgId, std::int32_t quality, std::int32_t level,
                          std::int32_t position, std::int64_t power) {
        ItemInfo item = ItemsFixture::Piece(uid, cfgId, quality, level);
        item.mutable_equipinfo()->set_position(position);
        item.mutable_equipinfo()->set_power(power);
        return item;
    }
};

// No hook is assigned by hand: that piece 50 is worn and that level 10 is the limit both come from
// the hero store through the installed hooks.
TEST_F(StoreJoinTest, AWornPieceGivesNoGainRowAndIsNotNewEquipment) {
    msg::item::ItemChangeNtf change;
    *change.add_items() = Piece(50, kSword, 4, 1, 23, 100);   // the hero's own piece
    *change.add_items() = Piece(51, kSword, 3, 11, 23, 200);  // above the level limit of row 3
    *change.add_items() = Piece(52, kSword, 5, 10, 23, 300);  // at the limit
    server->Inject(Code::Msg_Item_ItemChangeNtf, change);

    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Rows(*tips[0]), (std::vector<std::string>{Coloured("Sword", 3) + " x1 @icon_400 q2",
                                                        Coloured("Sword", 5) + " x1 @icon_400 q2"}));
    auto& store = ItemInstance::Instance();
    ASSERT_EQ(store.ListNewEquip.size(), 1u);
    EXPECT_EQ(store.ListNewEquip.front()->uid(), 52);
    EXPECT_EQ(store.hooks().equipHero(Piece(50, 1, 0, 0, 0, 0)), 77);  // by uid alone
    // The result 0 means that no hero wears the piece. The call before it passes config id 1
    // instead of 400 and still finds hero 77.
    EXPECT_EQ(store.hooks().equipHero(Piece(52, kSword, 0, 0, 0, 0)), 0);
}

TEST_F(StoreJoinTest, TheStoresReadEachOther) {
    auto& store = ItemInstance::Instance();
    auto& troop = TroopInstance::Instance();
    // The hero store's own record, not a copy.
    auto worn = store.GetItemByID(50);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn.get(), &troop.DicHeroAll.at(77)->equips(0));
    ASSERT_EQ(store.hooks().heroes().size(), 1u);
    EXPECT_EQ(store.hooks().heroEquipLevelLimit(), 10);

    const auto& hero = *troop.DicHeroAll.at(77);
    // The bag is still empty, so nothing can beat the worn piece.
    EXPECT_FALSE(troop.IsHeroEquipBetter(hero, 23));
    msg::item::PlayerBagNtf bag;
    *bag.add_items() = Piece(60, kSword, 2, 5, 23, 150);
    bag.add_items()->CopyFrom(Stack(61, kSword, 3));
    server->Inject(Code::Msg_Item_PlayerBagNtf, bag);
    // Piece 60 has power 150 against the worn 100, and its level 5 is within the limit of 10.
    EXPECT_TRUE(troop.IsHeroEquipBetter(hero, 23));  // the bag's stronger piece, within the limit
    // No piece in the bag is made for position 24.
    EXPECT_FALSE(troop.IsHeroEquipBetter(hero, 24));
    // Counts piece 60 as 1 and stack 61 as 3. The worn piece 50 has the same config id but is not
    // included.
    EXPECT_EQ(troop.hooks().itemCount(kSword), 4);

    EXPECT_EQ(ui::UIKitHooks::Current().showPower(12345), ui::PowerText::KM(12345));
}

}  // namespace
