/*
 * Tests the shop store: what it lists when buying and selling, how it prices items, and how it
 * passes on sale acknowledgements. SetUp fills the item table and the discount before the stores
 * are initialised, then subscribes to both sale events and records them in order. Stock entries
 * are written straight into the store, while bag, heroes and acknowledgements come in as server
 * messages. Refresh sets mode and tab before rebuilding the list, because the rebuild depends on
 * both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/util/ColorInstance.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/shop/ShopInstance.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/item.pb.h"
#include "protocol/troop.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Shop.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::ItemInstance;
using features::heroes::TroopInstance;
using features::shop::ShopInstance;
using features::shop::ShopItemData;
using msg::structs::ItemInfo;
using Code = msg::MsgCode;
using MessagePtr = std::shared_ptr<google::protobuf::Message>;

constexpr std::int32_t kTabEquip = ShopInstance::kEquipmentType;
constexpr std::int32_t kTabGoods = 1;

ItemInfo Stack(std::int64_t uid, std::int32_t cfgId, std::int64_t count = 1) {
    ItemInfo item;
    item.set_uid(uid);
    item.set_cfgid(cfgId);
    item.set_count(count);
    return item;
}
// A stack of one with equipment data on top. Quality, level and position are the values by which
// the selling list is sorted.
ItemInfo Piece(std::int64_t uid, std::int32_t cfgId, std::int32_t quality, std::int32_t level, std::int32_t position) {
    ItemInfo item = Stack(uid, cfgId);
    auto* e = item.mutable_equipinfo();
    e->set_quality(quality);
    e->set_level(level);
    e->set_position(position);
    return item;
}

class ShopInstanceTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Must precede ShopInstance's Init, since the store keeps the discount it reads when it is
        // made and does not follow later changes of the constant.
        AddConst(82, "sell_discount", 0.5f);
        // Goods: colours 1..3; 104 may not be sold. Equipment: 201, 202.
        AddItemRow(101, kTabGoods, 1, true, 10);
        AddItemRow(102, kTabGoods, 3, true, 7);
        AddItemRow(103, kTabGoods, 3, true, 0);
        AddItemRow(104, kTabGoods, 5, false, 0);
        AddItemRow(201, kTabEquip, 4, true, 0);
        AddItemRow(202, kTabEquip, 2, true, 0);
        AddText(ShopInstance::kSellTipKey, "Sold {0} {1} for {2}");
        ItemInstance::Instance();
        TroopInstance::Instance().Init();
        ShopInstance::Instance().Init();
        // Each event is recorded as "id:uid", so one list shows which events came, for which item
        // and in which order.
        for (auto id : {core::SellItemAck, core::SellItemAck1}) {
            core::EventManager::Instance().Subscribe(
                id, core::MyEventAction<MessagePtr>::FromClosure(
                        [this, id](MessagePtr m) {
                            // A payload of another type casts to null and is recorded as "?"
                            // instead of being dereferenced.
                            auto ack = std::dynamic_pointer_cast<msg::city::SellItemAck>(m);
                            events.push_back(std::to_string(id) + ":" + (ack ? std::to_string(ack->itemuid()) : "?"));
                            // Resets from within the first of the two events, while the code that
                            // publishes them is still running.
                            if (id == core::SellItemAck && resetInHandler) platform::StateRegistry::ResetAll();
                        },
                        this));
        }
    }

    // The row's name is a text key: row 102 has the name "name_102", which resolves to "Item102"
    // in the sale tip.
    void AddItemRow(std::int32_t id, std::int32_t type, std::int32_t color, bool sell, std::int32_t price) {
        ExcelToProtobuf::Item row;
        row.set_type(type);
        row.set_color(color);
        row.set_sell(sell);
        row.set_price(price);
        row.set_name("name_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
        AddText(row.name(), "Item" + std::to_string(id));
    }
    void AddShopRow(std::int32_t id, std::int32_t item, std::int32_t num) {
        ExcelToProtobuf::Shop row;
        row.set_id(id);
        row.set_item(item);
        row.set_num(num);
        AddRow("Table_Shop", tables_test::Entry(id, row));
    }
    // A stock entry as the market screen stores it from a ShopListAck.
    static void Stock(std::int32_t shopId, std::int32_t index, std::int64_t bought, const ItemInfo& item) {
        // The shop id is the map key, so stocking the same id again replaces the entry. Index is a
        // separate number, the one ShopBuyChooseIndex is matched against.
        auto entry = std::make_shared<ShopItemData>();
        entry->UID = item.uid();
        entry->CfgID = item.cfgid();
        entry->ShopID = shopId;
        entry->Index = index;
        entry->BuyCount = bought;
        entry->ItemInfo = std::make_shared<const ItemInfo>(item);
        shop().DicShopItem.insert_or_assign(shopId, entry);
    }
    void Bag(const std::vector<ItemInfo>& items) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    static ShopInstance& shop() { return ShopInstance::Instance(); }
    // The keys of the entries on show, in display order.
    static std::vector<std::int64_t> Shown() {
        // Follows the map's own iteration order, because that order is what the screen displays
        // and what the tests compare.
        std::vector<std::int64_t> out;
        for (const auto& [key, entry] : shop().DicItemNowShow) out.push_back(key);
        return out;
    }
    static std::vector<std::int64_t> Refresh(bool buy, std::int32_t tab) {
        shop().IsBuy = buy;
        shop().ShopShowItemTab = tab;
        shop().RefreshNowTypeShopItem();
        return Shown();
    }

    bool resetInHandler = false;
};

TEST_F(ShopInstanceTest, BuyModeShowsTheTabsStockInStockFirstThenByQuality) {
    // With no stock the list is empty and the chosen item is null, not an error.
    EXPECT_TRUE(Refresh(true, kTabGoods).empty());
    EXPECT_EQ(shop().GetNowChooseItem(), nullptr);

    AddShopRow(1, 101, 5);
    AddShopRow(2, 102, 5);
    AddShopRow(3, 103, 2);
    AddShopRow(4, 102, 5);
    AddShopRow(5, 201, 5);
    AddShopRow(6, 202, 1);
    AddShopRow(8, 999, 1);  // an item without a row
    Stock(1, 11, 0, Stack(1, 101));
    Stock(2, 12, 5, Stack(2, 102));  // sold out
    Stock(7, 17, 0, Stack(7, 101));  // no Shop row
    Stock(3, 13, 9, Stack(3, 103));  // bought beyond Num: -7 still counts as in stock
    Stock(8, 18, 0, Stack(8, 999));
    Stock(4, 14, 0, Stack(4, 102));  // equal keys with 3: stock order
    Stock(5, 15, 0, Piece(5, 201, 1, 1, 21));
    Stock(6, 16, 0, Piece(6, 202, 4, 1, 22));

    // Entries 3 and 4 have colour 3 and entry 1 has colour 1. Entry 2 also has colour 3 but 5 - 5
    // leaves none, so it goes last. Entries 7 and 8 lack a table row and are left out.
    EXPECT_EQ(Refresh(true, kTabGoods), (std::vector<std::int64_t>{3, 4, 1, 2}));
    EXPECT_EQ(ShopInstance::LessBuyCount(3, 9), -7);
    EXPECT_EQ(ShopInstance::LessBuyCount(2, 5), 0);
    // Equipment orders by the piece's own quality, not the row's colour.
    EXPECT_EQ(Refresh(true, kTabEquip), (std::vector<std::int64_t>{6, 5}));

    // Index 16 belongs to shop entry 6, so the lookup goes by index and not by key; an index that
    // no entry has gives null.
    shop().ShopBuyChooseIndex = 16;
    ASSERT_NE(shop().GetNowChooseItem(), nullptr);
    EXPECT_EQ(shop().GetNowChooseItem()->ShopID, 6);
    shop().ShopBuyChooseIndex = 99;
    EXPECT_EQ(shop().GetNowChooseItem(), nullptr);
}

TEST_F(ShopInstanceTest, SellModeListsSellableBagItemsWornEquipmentFirst) {
    // The hero wears piece 53, which the bag below also contains, so the selling list can
    // recognise it as worn by its uid.
    msg::troop::HeroListNtf heroes;
    auto* hero = heroes.add_heroes();
    hero->set_cfgid(9);
    *hero->add_equips() = Piece(53, 202, 1, 1, 21);
    server->Inject(Code::Msg_Troop_HeroListNtf, heroes);
    // Piece 53 has the lowest quality yet leads the list because it is worn. The others share
    // quality 3: 52 leads them with level 7, then position 24 puts 51 and 54 ahead of 50, which
    // has 22.
    Bag({Stack(10, 101, 4), Stack(11, 104, 2), Stack(12, 103), Stack(13, 102), Piece(50, 201, 3, 5, 22),
         Piece(51, 201, 3, 5, 24), Piece(52, 201, 3, 7, 21), Piece(53, 202, 1, 1, 21), Piece(54, 201, 3, 5, 24),
         Stack(14, 999)});

    // Colour descending, equal colours in bag order; 104 may not be sold, 999 has no row.
    EXPECT_EQ(Refresh(false, kTabGoods), (std::vector<std::int64_t>{12, 13, 10}));
    const auto& first = shop().DicItemNowShow.at(10);
    EXPECT_EQ(first->Count, 4);
    // Bag items do not come from a shop row, so their shop id stays 0.
    EXPECT_EQ(first->ShopID, 0);
    EXPECT_EQ(first->ItemInfo, ItemInstance::Instance().PlayerItems.at(10));  // the bag's record itself
    // Worn first, then quality, level, position; 51 and 54 tie and keep the bag's order.
    EXPECT_EQ(Refresh(false, kTabEquip), (std::vector<std::int64_t>{53, 52, 51, 54, 50}));
    // No item row has type 7, so the tab is simply empty.
    EXPECT_TRUE(Refresh(false, 7).empty());
}

TEST_F(ShopInstanceTest, PricesAreSinglePrecisionAndSaturate) {
    struct Case {
        float priceConst, powerConst;
        std::int64_t power;
        std::int32_t price;
    };
    // The price is the product of both constants and the power, cut to a whole number: 1.0 * 0.5 *
    // 3 is 1.5 and becomes 1. Products beyond the 32-bit range stop at its ends, and a NaN gives
    // 0.
    const Case cases[] = {
        {2.0f, 0.5f, 301, 301},
        {1.0f, 0.5f, 3, 1},
        {1.0f, 1.0f, (std::int64_t{1} << 32) + 7, 7},  // the low 32 bits of the power
        {1.0f, 1.0f, 0xFFFFFFFFLL, -1},                // read as a signed 32-bit value
        {1e10f, 1.0f, 5, std::numeric_limits<std::int32_t>::max()},
        {-1e10f, 1.0f, 5, std::numeric_limits<std::int32_t>::min()},
        {std::nanf(""), 1.0f, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        // These two constants take effect at once on the next price, unlike the sale discount,
        // which the store holds in a field.
        AddConst(18, "equip_price", c.priceConst);
        AddConst(59, "equip_power", c.powerConst);
        msg::structs::EquipInfo equip;
        equip.set_power(c.power);
        EXPECT_EQ(ShopInstance::GetEquipSellPrice(equip), c.price);
    }
    // Price 7 at the discount read when the store was made (0.5): 3.5 truncated.
    AddConst(82, "sell_discount", 4.0f);
    EXPECT_EQ(shop().GetItemSellPrice(102), 3);
    // Sets the field directly: 7 * 1e10 is far above 2147483647, so the price stops there.
    shop().SellDiscount = 1e10f;
    EXPECT_EQ(shop().GetItemSellPrice(102), std::numeric_limits<std::int32_t>::max());
}

TEST_F(ShopInstanceTest, EverySaleIsRepublishedTwiceWhateverItsCode) {
    shop().Init();  // a second registration adds none
    msg::city::SellItemAck ack;
    ack.set_itemuid(70);
    server->Inject(Code::Msg_City_SellItemAck, ack);
    ack.set_itemuid(71);
    // The first acknowledgement leaves the code at its default of 0 and this one carries 5, yet
    // both must produce the same pair of events.
    ack.set_code(5);
    server->Inject(Code::Msg_City_SellItemAck, ack);
    // Both events for item 70 come before those for 71, so each acknowledgement is passed on
    // completely before the next one.
    EXPECT_EQ(events, (std::vector<std::string>{"31069:70", "31070:70", "31069:71", "31070:71"}));
    EXPECT_TRUE(tipRoot->Tips().empty());  // what a refusal means is the subscribers' business
}

TEST_F(ShopInstanceTest, AResetInsideTheFirstEventEndsTheHandlerSafely) {
    // Makes the subscriber reset all registered state during the first event; the second event
    // then finds no subscriber, so only one entry is recorded.
    resetInHandler = true;
    msg::city::SellItemAck ack;
    ack.set_itemuid(70);
    server->Inject(Code::Msg_City_SellItemAck, ack);
    // The running handler finishes on the old store, into the new process's empty bus.
    EXPECT_EQ(events, (std::vector<std::string>{"31069:70"}));
    // Cleared so that the second injection is judged alone; after the reset nothing is subscribed
    // any more and the list stays empty.
    events.clear();
    server->Inject(Code::Msg_City_SellItemAck, ack);
    EXPECT_TRUE(events.empty());
}

TEST_F(ShopInstanceTest, TheSaleTipNamesOneItemInTheAcksQualityElseTheRowsColour) {
    const auto& colours = app::ColorInstance::Instance();
    struct Case {
        std::int32_t quality, shown;
    };
    // Quality 0 is a real value and is used as it is; only -1 falls back to the row's colour,
    // which is 3 for item 102.
    for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{-1, 3}}) {
        msg::city::SellItemAck ack;
        ack.set_itemcfgid(102);
        ack.set_addcoin(40);
        ack.set_itemequipquality(c.quality);
        shop().ShowSellItemTips(ack);
        // The text is filled as "Sold {0} {1} for {2}" with the number 1, the coloured name and
        // the 40 coins from the acknowledgement.
        EXPECT_EQ(tipRoot->Tips().back(), "Sold 1 " + colours.NameAddColor("Item102", c.shown, true) + " for 40");
    }
}

}  // namespace
