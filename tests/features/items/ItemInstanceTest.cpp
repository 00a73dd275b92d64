/*
 * Drives the item store with injected server messages and checks what follows: stored stacks and
 * currencies, published gain batches, and the order of change events. The fixture's helpers build
 * one notification each and inject it; the store handles it during that call, so a test reads the
 * store's fields, the tips and the event log straight afterwards. The logs are emptied between
 * steps while the store keeps its state, so later steps build on earlier ones. Where heroes
 * matter, a test assigns hooks that return hand-made heroes and level limits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/boot/GameBoot.h"
#include "app/state/GameInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/Debug.h"
#include "platform/engine/FrameLoop.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/player.pb.h"
#include "tables/item/Equip_level.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Equip_prefix.pb.h"
#include "tables/item/Equip_quality.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "tests/features/items/ItemsFixture.h"
#include "ui/UIKitHooks.h"

namespace {

using features::GetResFormType;
using features::ItemInstance;
using msg::structs::ItemInfo;
using Code = msg::MsgCode;

// The ids also decide the icon names in the expectations, icon_300 and icon_400, because AddItem
// derives the icon from the id.
constexpr std::int32_t kHerb = 300;
constexpr std::int32_t kSword = 400;

class ItemInstanceTest : public itemstest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        AddItem({.id = ItemInstance::kDiamond, .color = 5, .name = "Diamond"});
        AddItem({.id = ItemInstance::kCoin, .color = 2, .name = "Coin"});
        AddItem({.id = kHerb, .color = 3, .name = "Herb"});
        AddItem({.id = kSword, .color = 2, .name = "Sword", .type = 2});
        // Called for its side effect: some tests inject a message before they name the store
        // themselves, so it has to exist by then.
        store();
        // The gain batch event is not in this list, as the base fixture already logs it as 31071
        // through its own subscription.
        for (std::int32_t id : {core::Bag_Item_Change, core::CurrencyChange, core::RefreshRedPoint,
                                core::RefreshRedPoint_Equip, core::RecoverInfoChange}) {
            Listen(id);
        }
    }

    static ItemInstance& store() { return ItemInstance::Instance(); }

    // Items go into a repeated field and may carry the same uid twice. Currencies go into a map
    // field, where a repeated id would keep only its last amount.
    void Bag(const std::vector<ItemInfo>& items, const std::vector<std::pair<std::int32_t, std::int64_t>>& currencies = {}) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        for (const auto& [id, amount] : currencies) (*ntf.mutable_currencies())[id] = amount;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    // The stacks are sent in the order given, and the tip rows are expected in that same order.
    void Change(const std::vector<ItemInfo>& items) {
        msg::item::ItemChangeNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_ItemChangeNtf, ntf);
    }
    // A protobuf map has no defined iteration order, so the order of the pairs passed in does not
    // reach the store.
    void Currencies(const std::vector<std::pair<std::int32_t, std::int64_t>>& currencies) {
        msg::item::CurrencyChangeNtf ntf;
        for (const auto& [id, amount] : currencies) (*ntf.mutable_currencies())[id] = amount;
        server->Inject(Code::Msg_Item_CurrencyChangeNtf, ntf);
    }
    void Remove(const std::vector<std::int64_t>& uids) {
        msg::item::ItemRemoveNtf ntf;
        for (auto uid : uids) ntf.add_itemuids(uid);
        server->Inject(Code::Msg_Item_ItemRemoveNtf, ntf);
    }

    // uid:cfgId x count of every stack, in the bag's order.
    static std::vector<std::string> Stacks() {
        std::vector<std::string> out;
        for (const auto& [uid, item] : store().PlayerItems) {
            out.push_back(std::to_string(uid) + ":" + std::to_string(item->cfgid()) + "x" + std::to_string(item->count()));
        }
        return out;
    }
    // Empties the two logs only. Stacks, currencies and ListNewEquip carry on, so the next gain is
    // measured against what earlier steps stored.
    void Clear() {
        events.clear();
        tips.clear();
    }
};

// A tip row holds the growth over the stored count: uid 1 going from 5 to 8 gives x3, while uid 3
// is new and gives its whole 4. A piece counts as worn when a hero's equips contain its uid. The
// level limit decides only about the queue, so piece 51 at level 11 still gets its row.
TEST_F(ItemInstanceTest, ChangedStacksGiveTipRowsForGainsAndQueueUnwornEquipmentWithinTheLimit) {
    auto hero = std::make_shared<msg::structs::HeroInfo>();
    hero->set_cfgid(77);
    hero->add_equips()->set_uid(50);
    store().hooks().heroes = [hero] { return std::vector<ItemInstance::HeroPtr>{hero}; };
    store().hooks().heroEquipLevelLimit = [] { return 10; };
    Bag({Stack(1, kHerb, 5), Stack(2, kHerb, 10)});
    // The whole-bag message logs 31052, which would otherwise stand in front of the events checked
    // below.
    Clear();

    Change({Stack(3, kHerb, 4),          // new: the whole count
            Stack(1, kHerb, 8),          // grew by 3
            Stack(2, kHerb, 10),         // unchanged: no row
            Piece(50, kSword, 4, 1),     // worn: no row, not queued
            Piece(51, kSword, 3, 11),    // above the limit: a row, not queued
            Piece(52, kSword, 5, 10)});  // at the limit: a row, queued

    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->resFormType, GetResFormType::MapReward);
    EXPECT_EQ(Rows(*tips[0]), (std::vector<std::string>{
                                  Coloured("Herb", 3) + " x4 @icon_300 q3",
                                  Coloured("Herb", 3) + " x3 @icon_300 q3",
                                  Coloured("Sword", 3) + " x1 @icon_400 q2",  // name by the piece, Quality by the row
                                  Coloured("Sword", 5) + " x1 @icon_400 q2",
                              }));
    // The row carries no item id: neither uid 3 nor config id 300 reaches it. Whoever shows the
    // batch has only its name, icon, quality and count to work with.
    const auto& row = *tips[0]->rewards[0];
    EXPECT_EQ(row.Id, 0);
    EXPECT_EQ(row.Type, features::CommonRewardType::UnKnown);
    EXPECT_TRUE(row.BG.empty());
    // The batch goes out ahead of the three change events, and the comparison of the whole log
    // fixes that order.
    EXPECT_EQ(events, (std::vector<std::string>{"31071", "31011", "31058", "31059"}));
    // Storage ignores the rules for rows and queue, so the worn piece 50 is stored like the rest.
    // Updated uids keep their place and new ones follow in message order.
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1:300x8", "2:300x10", "3:300x4", "50:400x1", "51:400x1", "52:400x1"}));
    ASSERT_EQ(store().ListNewEquip.size(), 1u);
    EXPECT_EQ(store().ListNewEquip[0], store().PlayerItems.at(52));  // the same object in both

    // No gains: no batch, but the three change events; the same unworn piece is queued again.
    Clear();
    // Uid 1 falls from 8 to 2 and uid 52 stays at 1, so neither difference is above zero.
    Change({Stack(1, kHerb, 2), Piece(52, kSword, 5, 10)});
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"31011", "31058", "31059"}));
    EXPECT_EQ(store().ListNewEquip.size(), 2u);
    Clear();
    // Even an empty message fires the three events, so a subscriber cannot take them as proof that
    // a stack differs.
    Change({});
    EXPECT_EQ(events, (std::vector<std::string>{"31011", "31058", "31059"}));
}

// Config id 999 has no table row, so there is no name, icon or quality to show. Only that entry is
// passed over: uid 10 comes after it in the same message and still gets its row.
TEST_F(ItemInstanceTest, AnItemWithoutARowIsStoredAndAnnouncedWithoutATipRow) {
    Change({Stack(9, 999, 2), Stack(10, kHerb, 1)});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"9:999x2", "10:300x1"}));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Rows(*tips[0]), (std::vector<std::string>{Coloured("Herb", 3) + " x1 @icon_300 q3"}));
    EXPECT_EQ(events, (std::vector<std::string>{"31071", "31011", "31058", "31059"}));
}

// Currency ids double as item ids, so the name, icon and quality of a currency's row come from the
// item table. Coin falls from 100 to 90 and gives no row, while Diamond was not stored before,
// counts as 0 and gains the full 20.
TEST_F(ItemInstanceTest, CurrencyGainsBecomeRowsByIdAndEveryNewAmountIsStored) {
    Bag({}, {{ItemInstance::kCoin, 100}});
    Clear();
    Currencies({{ItemInstance::kCoin, 90}, {777, 3}, {ItemInstance::kDiamond, 20}});
    EXPECT_EQ(store().GetCoin(), 90);
    EXPECT_EQ(store().GetDiamond(), 20);
    EXPECT_EQ(store().PlayerCurrencies.at(777), 3);  // no row: stored, no tip row
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Rows(*tips[0]), (std::vector<std::string>{Coloured("Diamond", 5) + " x20 @icon_1 q5"}));
    // A currency message logs 31052 and none of the three item change events, again with the batch
    // first.
    EXPECT_EQ(events, (std::vector<std::string>{"31071", "31052"}));

    Clear();
    // The gain is measured from the last stored amount, 90, and not from the 100 of the bag, hence
    // x5. Diamond is sent again with an equal amount and gives no row.
    Currencies({{ItemInstance::kCoin, 95}, {ItemInstance::kDiamond, 20}});
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Rows(*tips[0]), (std::vector<std::string>{Coloured("Coin", 2) + " x5 @icon_5 q2"}));
    Clear();
    Currencies({{ItemInstance::kCoin, 95}});
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"31052"}));
}

// The true gains, kMax + 5 for the stack and kMax minus the smallest int64 for the coin, do not
// fit into 64 bits, and a plain signed subtraction would be undefined behaviour. The expected
// count is held at kMax. Each message makes its own batch, the item one first.
TEST_F(ItemInstanceTest, ExtremeAmountsGiveHeldGainsInsteadOfOverflowing) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    Bag({Stack(1, kHerb, -5)}, {{ItemInstance::kCoin, std::numeric_limits<std::int64_t>::min()}});
    Change({Stack(1, kHerb, kMax)});
    Currencies({{ItemInstance::kCoin, kMax}});
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0]->rewards.at(0)->Count, kMax);
    EXPECT_EQ(tips[1]->rewards.at(0)->Count, kMax);
}

// A repeated uid voids the whole message: stacks and currencies stay as they were and no event
// goes out. The change and the recovery message at the start fill ListNewEquip and DicRecoverInfo,
// so the last two checks can tell that a bag leaves both alone.
TEST_F(ItemInstanceTest, TheWholeBagReplacesStacksAndCurrenciesUnlessAUidStandsTwice) {
    store().hooks().heroEquipLevelLimit = [] { return 99; };
    Change({Piece(7, kSword, 2, 1)});
    msg::player::RecoverInfoNtf energy;
    energy.add_recovers()->set_nowvalue(4);
    server->Inject(Code::Msg_Player_RecoverInfoNtf, energy);
    // Piece 7 leaves the stacks here because the bag does not carry it, yet it stays in
    // ListNewEquip.
    Bag({Stack(1, kHerb, 5), Stack(2, kSword, 1)}, {{ItemInstance::kCoin, 10}, {ItemInstance::kDiamond, 3}});
    Clear();

    // The refused message also carries 99 coins. GetCoin staying at 10 shows that the check on
    // uids comes before any currency is stored.
    Bag({Stack(3, kHerb, 1), Stack(3, kHerb, 2)}, {{ItemInstance::kCoin, 99}});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1:300x5", "2:400x1"}));
    EXPECT_EQ(store().GetCoin(), 10);
    EXPECT_TRUE(events.empty());

    // Stack 4 is new and Coin rises from 10 to 11, yet no tip appears: a whole bag is a state to
    // load, not a gain. Diamond is not carried, so its 3 are dropped and it reads 0.
    Bag({Stack(4, kHerb, 6)}, {{ItemInstance::kCoin, 11}});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"4:300x6"}));
    EXPECT_EQ(store().GetCoin(), 11);
    EXPECT_EQ(store().GetDiamond(), 0);
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"31052"}));

    Clear();
    // An empty bag is a valid message and empties both containers, since nothing is merged with
    // the old content.
    Bag({});
    EXPECT_TRUE(store().PlayerItems.empty());
    EXPECT_TRUE(store().PlayerCurrencies.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"31052"}));
    EXPECT_EQ(store().ListNewEquip.size(), 1u);  // untouched by the bag
    EXPECT_EQ(store().DicRecoverInfo.size(), 1u);
}

// One message logs one 31011, however many uids it names and even if the store holds none of them.
// Removal does not reach ListNewEquip: piece 5 is gone from the stacks but still queued, so code
// that walks the queue can meet pieces the bag no longer has.
TEST_F(ItemInstanceTest, RemovedUidsLeaveTheRestInOrderAndUnknownOnesChangeNothing) {
    store().hooks().heroEquipLevelLimit = [] { return 99; };
    Bag({Stack(1, kHerb, 1), Stack(2, kHerb, 2), Stack(3, kHerb, 3), Stack(4, kHerb, 4)});
    Change({Piece(5, kSword, 2, 1)});
    Clear();

    Remove({2, 99, 4, 5});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1:300x1", "3:300x3"}));
    EXPECT_EQ(events, (std::vector<std::string>{"31011"}));
    EXPECT_EQ(store().ListNewEquip.size(), 1u);
    Remove({3});
    Remove({99});
    EXPECT_EQ(Stacks(), (std::vector<std::string>{"1:300x1"}));
    EXPECT_EQ(events, (std::vector<std::string>{"31011", "31011", "31011"}));
    EXPECT_TRUE(tips.empty());
}

TEST_F(ItemInstanceTest, RecoveryStatesAreReplacedByTypeAndUnknownTypesSkipped) {
    msg::player::RecoverInfoNtf first;
    auto* energy = first.add_recovers();
    // The type is left unset, and the enum's default value is energy, as the lookup below shows.
    energy->set_nowvalue(3);
    energy->set_maxvalue(10);
    server->Inject(Code::Msg_Player_RecoverInfoNtf, first);
    ASSERT_EQ(store().DicRecoverInfo.size(), 1u);
    EXPECT_EQ(store().DicRecoverInfo.at(msg::enums::energy)->nowvalue(), 3);

    msg::player::RecoverInfoNtf second;
    // The types alternate between 42 and 43, 5000 entries each, so logging per entry would give
    // 10000 lines instead of 2. The known entry added after them must still be reached.
    for (int i = 0; i < 10000; ++i) second.add_recovers()->set_recovertype(static_cast<msg::enums::RecoverType>(42 + i % 2));
    second.add_recovers()->set_nowvalue(4);
    {
        engine::LogCapture log;
        server->Inject(Code::Msg_Player_RecoverInfoNtf, second);
        EXPECT_EQ(log.Entries().size(), 2u) << "one line per unknown type";
    }
    ASSERT_EQ(store().DicRecoverInfo.size(), 1u);
    EXPECT_EQ(store().DicRecoverInfo.at(msg::enums::energy)->nowvalue(), 4);
    // The stored object is replaced as a whole, not merged: the second message leaves maxvalue
    // unset, so the earlier 10 becomes 0.
    EXPECT_EQ(store().DicRecoverInfo.at(msg::enums::energy)->maxvalue(), 0);

    server->Inject(Code::Msg_Player_RecoverInfoNtf, msg::player::RecoverInfoNtf());
    EXPECT_EQ(store().DicRecoverInfo.at(msg::enums::energy)->nowvalue(), 4);  // types not carried keep theirs
    // One event per message, the empty one included.
    EXPECT_EQ(events, (std::vector<std::string>{"31067", "31067", "31067"}));
}

TEST_F(ItemInstanceTest, UsingAnItemSendsTheRequestAndARefusalShowsItsTip) {
    // A refusal is resolved in two steps: code 1234 gives the text key, and the key gives the
    // English text.
    AddTip(1234, "tip_cannot_use");
    AddText("tip_cannot_use", "Cannot use that now");
    store().UseItem(kHerb, 3);
    const auto sent = server->SentOf<msg::item::UseItemReq>(Code::Msg_Item_UseItemReq);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->useitem().itemcfgid(), kHerb);
    EXPECT_EQ(sent[0]->useitem().count(), 3);
    // Nothing is owned in this test, yet the request went out: UseItem does not check the count
    // before sending.
    EXPECT_TRUE(store().PlayerItems.empty());

    // The first ack keeps its code at the default 0 and shows nothing. Only the second, with 1234,
    // gives a tip, and neither logs an event.
    msg::item::UseItemAck ack;
    server->Inject(Code::Msg_Item_UseItemAck, ack);
    ack.set_code(1234);
    server->Inject(Code::Msg_Item_UseItemAck, ack);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Cannot use that now"}));
    EXPECT_TRUE(events.empty());
}

// On an empty store the counts read 0 and the uid lookup gives a null pointer, so callers of
// GetItemByID must check its result.
TEST_F(ItemInstanceTest, CountsAndLookups) {
    EXPECT_EQ(store().GetCoin(), 0);
    EXPECT_EQ(store().GetDiamond(), 0);
    EXPECT_EQ(store().GetRecruit(), 0);
    EXPECT_EQ(store().GetItemCount(kHerb), 0);
    EXPECT_EQ(store().GetItemByID(1), nullptr);

    // The low 32 bits of 2^32 are all zero, so it vanishes from any value cut to 32 bits. The two
    // Herb stacks add up to 2^32 + 7 and read as 7.
    constexpr std::int64_t kBig = std::int64_t{1} << 32;
    Bag({Stack(1, ItemInstance::kRecruitItem, 3), Stack(2, ItemInstance::kRecruitItem, 4), Stack(3, kHerb, kBig + 5),
         Stack(4, kHerb, 2)});
    EXPECT_EQ(store().GetRecruit(), 3);  // the first stack, not the sum
    EXPECT_EQ(store().GetItemCount(ItemInstance::kRecruitItem), 7);
    EXPECT_EQ(store().GetItemCount(kHerb), 7);  // the low 32 bits of the sum
    // The id is compared at full width. Cut to 32 bits it would be 300 and would match Herb.
    EXPECT_EQ(store().GetItemCount(std::int64_t{kHerb} + kBig), 0);

    auto hero = std::make_shared<msg::structs::HeroInfo>();
    hero->set_cfgid(77);
    *hero->add_equips() = Piece(60, kSword, 3, 1);
    // The list begins with a null hero, which the search through worn pieces has to step over.
    store().hooks().heroes = [hero] { return std::vector<ItemInstance::HeroPtr>{nullptr, hero}; };
    EXPECT_EQ(store().GetItemByID(3), store().PlayerItems.at(3));
    ASSERT_NE(store().GetItemByID(60), nullptr);
    EXPECT_EQ(store().GetItemByID(60).get(), &hero->equips(0));  // the worn object itself
    EXPECT_EQ(store().GetItemByID(61), nullptr);
}

// The row's function decides how {0} is filled. 51 takes the value as a hero id, 7.9 cut to 7, and
// puts the hero's name into both texts. 41 puts the number itself, 30.9 cut to 30, into the name
// only. 3 leaves both texts as written.
TEST_F(ItemInstanceTest, NamesAndDescriptionsFillTheHeroOrTheFunctionValue) {
    AddItem({.id = 600, .name = "Soul of {0}", .function = 51, .funcValue = 7.9f, .desc = "Summons {0}"});
    AddItem({.id = 700, .name = "Energy +{0}", .function = 41, .funcValue = 30.9f, .desc = "Gives {0}"});
    AddItem({.id = 800, .name = "Plain {0}", .function = 3, .funcValue = 2.0f, .desc = "Plain"});
    app::GameInstance::Instance().hooks().heroName = [](std::int32_t id) { return "Hero" + std::to_string(id); };

    EXPECT_EQ(store().GetItemName(600), "Soul of Hero7");
    EXPECT_EQ(store().GetItemDes(600), "Summons Hero7");
    EXPECT_EQ(store().GetItemName(700), "Energy +30");
    EXPECT_EQ(store().GetItemDes(700), "Gives {0}");
    EXPECT_EQ(store().GetItemName(800), "Plain {0}");
    EXPECT_EQ(store().GetItemExp(700), 30);
    // Without a row the name falls back to the id as text, the description to an empty string and
    // the experience to 0.
    EXPECT_EQ(store().GetItemName(12345), "12345");
    EXPECT_EQ(store().GetItemDes(12345), "");
    EXPECT_EQ(store().GetItemExp(12345), 0);
}

// Function 42 marks the rows that may be chosen, so the Herb stack with function 0 never appears
// in a result.
TEST_F(ItemInstanceTest, ExperienceItemsAreChosenFromTheHighestIdUntilTheNeedIsCovered) {
    AddItem({.id = 103, .name = "Tome", .function = 42, .funcValue = 100.0f});  // stored first, owned by none
    AddItem({.id = 101, .name = "Page", .function = 42, .funcValue = 10.0f});
    AddItem({.id = 102, .name = "Book", .function = 42, .funcValue = 50.0f});
    using Chosen = std::vector<std::pair<std::int32_t, std::int32_t>>;
    // Copies the map into a vector so that the comparison covers the order of the entries as well
    // as their counts.
    auto choose = [](float need) {
        const auto map = store().GetExpItemForHeroUpgrade(need);
        return Chosen(map.begin(), map.end());
    };
    EXPECT_EQ(choose(70.0f), Chosen{});  // nothing owned

    Bag({Stack(1, 101, 3), Stack(2, 102, 1), Stack(3, 101, 2), Stack(4, kHerb, 9)});
    // A Book covers 50 and a Page 10. For 70, one Book leaves 20, which two Pages cover; for 51,
    // the remaining 1 still costs a whole Page. The five Pages lie in two stacks of 3 and 2 and
    // count together. Comparisons with NaN are false, so that need never counts as covered and
    // everything owned is taken.
    const struct {
        float need;
        Chosen chosen;  // in table order
    } cases[] = {
        {70.0f, {{101, 2}, {102, 1}}},
        {500.0f, {{101, 5}, {102, 1}}},  // all owned units
        {50.0f, {{102, 1}}},
        {51.0f, {{101, 1}, {102, 1}}},
        {0.0f, {{102, 1}}},  // the test follows the unit: one is taken
        {-5.0f, {{102, 1}}},
        {std::numeric_limits<float>::quiet_NaN(), {{101, 5}, {102, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(choose(c.need), c.chosen) << c.need;

    // A huge stack is not walked unit by unit.
    Bag({Stack(1, 101, std::numeric_limits<std::int32_t>::max())});
    // At 10 per Page, 1e9 needs 100000000 of them. Infinity is never covered, so it takes the full
    // stack.
    EXPECT_EQ(choose(1e9f), (Chosen{{101, 100000000}}));
    EXPECT_EQ(choose(std::numeric_limits<float>::infinity()), (Chosen{{101, std::numeric_limits<std::int32_t>::max()}}));
}

TEST_F(ItemInstanceTest, SweepLightPhasesFallAndStartOverAtTheTop) {
    EXPECT_FLOAT_EQ(store().sweeplight, 3.3f);
    EXPECT_FLOAT_EQ(store().sweeplight_bg, 3.0f);
    store().sweeplight = -2.9f;
    // The phases fall by 1.75 per second, so this step lowers each by 0.2. The first goes from
    // -2.9 to -3.1, past its lower end, and starts over; the second goes from 3.0 to 2.8.
    engine::FrameLoop::Instance().Step(0.2f / 1.75f);
    store().Update();
    // An exact comparison works here because the restart assigns 3 instead of computing it.
    EXPECT_EQ(store().sweeplight, 3.0f);  // not 3 plus the overshoot
    EXPECT_NEAR(store().sweeplight_bg, 2.8f, 1e-6f);
}

// The queue row names the rows to combine: qualities 2 and 4, prefixes 1 and 3. The lower power is
// 100 x 1.5 x 1.2 x 1.0 = 180 and the upper one 100 x 1.5 x 2.0 x 1.5 = 450. The last two values
// are the attacher numbers of the two qualities, 1 and 3.
TEST_F(ItemInstanceTest, ForgePowerPreviewFromTheTables) {
    ExcelToProtobuf::Forge_queue queue;
    queue.set_quality_limit(2);
    queue.set_quality_max(4);
    queue.set_prefix_limit(1);
    queue.set_prefix_max(3);
    AddRow("Table_Forge_queue", tables_test::Entry(1, queue));
    ExcelToProtobuf::Equip_level level;
    level.set_power_ratio(100);
    AddRow("Table_Equip_level", tables_test::Entry(10, level));
    ExcelToProtobuf::Equip_position position;
    position.set_ratio(1.5f);
    AddRow("Table_Equip_position", tables_test::Entry(21, position));
    for (auto [id, ratio, attachers] : {std::tuple{2, 1.2f, 1}, std::tuple{4, 2.0f, 3}}) {
        ExcelToProtobuf::Equip_quality q;
        q.set_ratio(ratio);
        q.set_attacher_num(attachers);
        AddRow("Table_Equip_quality", tables_test::Entry(id, q));
    }
    for (auto [id, ratio] : {std::pair{1, 1.0f}, std::pair{3, 1.5f}}) {
        ExcelToProtobuf::Equip_prefix p;
        p.set_ratio(ratio);
        AddRow("Table_Equip_prefix", tables_test::Entry(id, p));
    }
    // The floats are compared exactly, so reordering the multiplications could change a last bit
    // and fail this check.
    EXPECT_EQ(store().GetPower(1, 10, 21), (std::array<float, 4>{180.0f, 450.0f, 1.0f, 3.0f}));
    // A missing queue row or level row gives no value at all instead of a power of 0.
    EXPECT_EQ(store().GetPower(2, 10, 21), std::nullopt);
    EXPECT_EQ(store().GetPower(1, 11, 21), std::nullopt);
}

// The reset happens in the middle of the store's own handler: the change publishes its batch, a
// subscriber resets all state, and control returns into a handler whose store is gone. From there
// it may neither touch members nor publish the three change events that normally follow.
TEST_F(ItemInstanceTest, AResetFromAGainTipSubscriberEndsTheHandlerWithoutTouchingTheOldStore) {
    // The subscription is tagged with &tips, distinct from the this under which the base fixture
    // subscribed to the same event.
    core::EventManager::Instance().Subscribe(
        core::HUDRewardTips,
        core::MyEventAction<std::shared_ptr<features::HUDRewardTips>>::FromClosure(
            [](std::shared_ptr<features::HUDRewardTips>) { platform::StateRegistry::ResetAll(); }, &tips));
    Change({Stack(1, kHerb, 2)});
    EXPECT_EQ(events, (std::vector<std::string>{"31071"}));  // nothing after the reset
    EXPECT_TRUE(store().PlayerItems.empty());                 // a fresh store
}

// The diamonds arrive after InstallHooks and the hook still returns 42, so the hooks read the
// store when called and keep no value from the time of installation.
TEST_F(ItemInstanceTest, TheInstalledHooksReadTheStore) {
    AddText("tips_recruit_card_not_enough", "Not enough {0}");
    ItemInstance::InstallHooks();
    Bag({}, {{ItemInstance::kDiamond, 42}});
    auto& kit = ui::UIKitHooks::Current();
    EXPECT_EQ(kit.playerDiamonds(), 42);
    EXPECT_EQ(kit.itemName(kHerb), "Herb");
    app::GameInstance::Instance().ShowTip_ItemNotEnough(kHerb);
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Not enough Herb"}));

    // A step of 0.1 at 1.75 per second lowers the phase by 0.175. The update is reached through
    // the boot hook here, not by calling Update directly.
    engine::FrameLoop::Instance().Step(0.1f);
    app::GameBoot::Hooks().itemStoreUpdate();
    EXPECT_EQ(kit.sweepLightPhases(), (std::pair<float, float>(store().sweeplight, store().sweeplight_bg)));
    EXPECT_NEAR(store().sweeplight, 3.3f - 0.175f, 1e-5f);
}

}  // namespace
