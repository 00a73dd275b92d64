/*
 * Tests the shop screen and its store without a realm: tables are built in memory, the screen is
 * loaded from its shipped template, and server messages are injected by hand. A test usually fills
 * the bag, opens the screen, injects a stock list, clicks buttons, and then injects the answer
 * itself, so it controls the order in which bag notices and answers arrive. Requests are checked
 * from what the fake server recorded, and results from ShopInstance, the widgets and the tip list.
 * The last tests check two static helpers, for property lines and for card entrance delays.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/network/NetworkEventID.h"
#include "app/state/GameInstance.h"
#include "app/state/MessageSender.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopRightInfo.h"
#include "features/shop/ui/ShopTabScrollView.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/shop/ui/UIShop.h"
#include "platform/engine/DeviceClock.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/item.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tables/item/Shop.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::ItemInstance;
using features::shop::ShopInstance;
using features::shop::ShopItemNode;
using features::shop::ShopRightInfo;
using features::shop::UIShop;
using Code = msg::MsgCode;
// A text key, not the text: tests pass it through GetLocalString before comparing it with a shown
// tip.
constexpr const char* kSoldOut = "ui_market_txt_03";
// Set as the shown city in SetUp and expected back in the stock request.
constexpr std::int32_t kCity = 7;

// Reads a screen template from the source tree. A missing file gives an empty string and no error,
// which is why SetUp asserts that the result is not empty.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(SHOP_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Goods: items 101 (colour 2), 102 (colour 4), 103 (colour 4) of type 1; equipment 201 of type 2.
// Shop rows 11..13 sell 101..103 (Num 2, 1, 3), row 21 sells 201; type 3 is not a tab.
class ShopScreenTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::shop::ShopUiRegistration::RegisterAll();
        // The types differ in their tab flag: 1 and 2 may become tabs, while 3 is hidden even when
        // the bag holds an item of it.
        AddType(1, true, 1);
        AddType(2, true, 2);
        AddType(3, false, 3);
        AddItem(101, 1, 2, 50);
        AddItem(102, 1, 4, 80);
        AddItem(103, 1, 4, 30);
        AddItem(201, 2, 3, 0);
        AddItem(301, 3, 1, 5);
        AddShop(11, 101, 2);
        AddShop(12, 102, 1);
        AddShop(13, 103, 3);
        AddShop(21, 201, 1);
        // Halves the selling price, so item 102 with price 80 shows 40 in sell mode.
        AddConst(82, "sell_discount", 0.5f);
        AddText("tips_market_buy_success", "Bought {0} {1}");
        AddText(ShopInstance::kSellTipKey, "Sold {0} {1} for {2}");
        // The placeholder is filled with the remaining time; the countdown test looks only for the
        // fixed words before it.
        AddText("ui_txt_task_info_04", "Refresh in {0}");
        AddText("ui_market_btn_02", "Sell");
        app::GameInstance::Instance().SetCurShowCityCfgID(kCity);
        // The bare call makes sure the bag store exists before a test injects a bag notice, which
        // some do before opening the screen.
        ItemInstance::Instance();
        features::heroes::TroopInstance::Instance().Init();
        ShopInstance::Instance().Init();
        SetRows({{"UIShop", 0, false}});
        const std::string json = Shipped("UIShop");
        // Stops here when the template could not be read, rather than letting each test fail later
        // on a screen that does not open.
        ASSERT_FALSE(json.empty());
        AddTemplate("UIShop", json);
        UsePack();
    }

    void AddType(std::int32_t id, bool tab, std::int32_t order) {
        ExcelToProtobuf::Item_type row;
        row.set_id(id);
        row.set_tab_show(tab);
        row.set_tab_order(order);
        row.set_icon("type_" + std::to_string(id));
        AddRow("Table_Item_type", tables_test::Entry(id, row));
    }
    // The name doubles as a text key, so item 102 reads "Item102" in tips. Only the name gets a
    // text; the description key has none.
    void AddItem(std::int32_t id, std::int32_t type, std::int32_t color, std::int32_t price) {
        ExcelToProtobuf::Item row;
        row.set_type(type);
        row.set_color(color);
        row.set_price(price);
        row.set_sell(true);
        row.set_name("item_" + std::to_string(id));
        row.set_desc("desc_" + std::to_string(id));
        row.set_icon("icon_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
        AddText(row.name(), "Item" + std::to_string(id));
    }
    // num is the number of units on offer. An entry is sold out when the units bought reach it, as
    // with row 13, where 3 of 3 are bought.
    void AddShop(std::int32_t id, std::int32_t item, std::int32_t num, std::int32_t type = 1) {
        ExcelToProtobuf::Shop row;
        row.set_id(id);
        row.set_item(item);
        row.set_num(num);
        row.set_type(type);
        AddRow("Table_Shop", tables_test::Entry(id, row));
    }

    // Shows the screen and keeps both the object and its component for the test. It can be called
    // again after a close, and then replaces both members.
    void Open() {
        app::UIManager::Instance().ShowUIAsync(UIShop::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            screenGo = go;
            if (auto s = go ? go->GetComponent<UIShop>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        // Showing is asynchronous; the callback that fills screenGo runs within these steps.
        Step(2);
        ASSERT_NE(screenGo, nullptr);
        shop = screenGo->GetComponent<UIShop>();
        ASSERT_NE(shop, nullptr);
    }
    // Stock index -> (shop id, units bought, item id).
    void Stock(std::initializer_list<std::tuple<std::int32_t, std::int32_t, std::int64_t, std::int32_t>> entries) {
        // The answer holds a map keyed by stock index, so the order in which a test lists its
        // entries carries no meaning and the store has to sort them itself.
        msg::city::ShopListAck ack;
        for (auto [index, shopId, bought, item] : entries) {
            auto& e = (*ack.mutable_shops())[index];
            e.set_shopid(shopId);
            e.set_buycount(bought);
            e.mutable_iteminfo()->set_cfgid(item);
            // Stock uids start above 1000, which keeps them apart from the small uids that the
            // tests give to bag items.
            e.mutable_iteminfo()->set_uid(1000 + index);
        }
        server->Inject(Code::Msg_City_ShopListAck, ack);
    }
    // Each entry is (uid, item id, count). This is the notice for the player's bag; later changes
    // are injected as separate change or remove notices.
    void Bag(std::initializer_list<std::tuple<std::int64_t, std::int32_t, std::int64_t>> items) {
        msg::item::PlayerBagNtf ntf;
        for (auto [uid, cfg, count] : items) {
            auto* i = ntf.add_items();
            i->set_uid(uid);
            i->set_cfgid(cfg);
            i->set_count(count);
        }
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    // A code of 0 means success and any other value a refusal. The index is the stock index, not
    // the shop id, and one unit is reported as bought.
    void AnswerBuy(std::int32_t index, std::int32_t code = 0) {
        msg::city::ShopBuyAck ack;
        ack.set_code(code);
        ack.set_buyindex(index);
        ack.set_buycount(1);
        server->Inject(Code::Msg_City_ShopBuyAck, ack);
    }
    void AnswerSell(std::int64_t uid, std::int32_t cfg, std::int32_t code = 0) {
        msg::city::SellItemAck ack;
        ack.set_code(code);
        ack.set_itemuid(uid);
        ack.set_itemcfgid(cfg);
        ack.set_itemequipquality(-1);
        // The sale's tip takes its amount from here and not from the price shown on the button:
        // item 102 costs 40 on screen, yet the tip says 25.
        ack.set_addcoin(25);
        server->Inject(Code::Msg_City_SellItemAck, ack);
    }
    // Keeps the store's own iteration order, which is the order the tests expect on screen. Meant
    // for buy mode, since it reads shop ids.
    std::vector<std::int32_t> ShownShopIds() const {
        std::vector<std::int32_t> out;
        for (const auto& [key, e] : ShopInstance::Instance().DicItemNowShow) out.push_back(e->ShopID);
        return out;
    }
    // Lists every buy request recorded so far, oldest first, so an unchanged size shows that a
    // click sent nothing.
    std::vector<std::int32_t> BuyIndexes() const {
        std::vector<std::int32_t> out;
        for (const auto& r : server->SentOf<msg::city::ShopBuyReq>(Code::Msg_City_ShopBuyReq)) out.push_back(r->buyindex());
        return out;
    }
    std::vector<std::int64_t> SellUids() const {
        std::vector<std::int64_t> out;
        for (const auto& r : server->SentOf<msg::city::SellItemReq>(Code::Msg_City_SellItemReq)) out.push_back(r->itemuid());
        return out;
    }
    // Collects the card components in list order, so Cards()[1] is the second shown entry. Nodes
    // without an object or a card are left out.
    std::vector<std::shared_ptr<ShopItemNode>> Cards() const {
        std::vector<std::shared_ptr<ShopItemNode>> out;
        for (const auto& go : shop->mShopItemScrollView->nodeList) {
            if (auto c = go ? go->GetComponent<ShopItemNode>() : nullptr) out.push_back(c);
        }
        return out;
    }
    std::string Cost() const { return shop->mBuyCost->text(); }

    // These shared pointers outlive the closing of the screen, which lets a test still ask the
    // component whether it is alive.
    std::shared_ptr<engine::GameObject> screenGo;
    std::shared_ptr<UIShop> shop;
};

TEST_F(ShopScreenTest, OpensInBuyModeAsksOnceAndOrdersTheStockByColourKeepingIndexOrderOnTies) {
    ShopInstance::Instance().ShopShowItemTab = 2;  // the last visit's tab stays until the tabs announce theirs
    Open();
    ASSERT_EQ(server->SentOf<msg::city::ShopListReq>(Code::Msg_City_ShopListReq).size(), 1u);
    EXPECT_EQ(server->SentOf<msg::city::ShopListReq>(Code::Msg_City_ShopListReq)[0]->citycfgid(), kCity);
    EXPECT_TRUE(ShopInstance::Instance().IsBuy);
    EXPECT_EQ(ShopInstance::Instance().ShopShowItemTab, 2);
    // No entry drawn yet: the button only tells that nothing is left.
    shop->mBuyBtn->Click();
    // No stock has arrived, so there is no index to buy and no request may be sent.
    EXPECT_TRUE(BuyIndexes().empty());
    EXPECT_EQ(tipRoot->shown, (std::vector<std::string>{std::string("tip:") + app::TableManager::Instance().GetLocalString(kSoldOut)}));

    Stock({{3, 13, 0, 103}, {1, 11, 0, 101}, {2, 12, 0, 102}});
    // 102 and 103 share colour 4 and keep ascending index order (2 before 3).
    std::vector<std::int32_t> stockOrder;
    for (const auto& [key, e] : ShopInstance::Instance().DicShopItem) stockOrder.push_back(e->ShopID);
    // By colour, highest first: 102 and 103 have colour 4 and 101 has colour 2. The tie goes by
    // index 2 before 3, giving shop rows 12, 13, 11.
    EXPECT_EQ(stockOrder, (std::vector<std::int32_t>{12, 13, 11}));
    EXPECT_EQ(ShopInstance::Instance().ShopShowItemTab, 1);
    EXPECT_EQ(ShownShopIds(), (std::vector<std::int32_t>{12, 13, 11}));
    // The choice is kept as a stock index: row 12 comes first on screen and sits at index 2.
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 2);
    EXPECT_EQ(Cost(), "80");
    // Units still to be had: row 12 offers 1 and none is bought, so 1 - 0 = 1.
    EXPECT_EQ(shop->ChooseItemCount, 1);
    EXPECT_EQ(Cards().size(), 3u);
}

TEST_F(ShopScreenTest, TabsComeFromStockThenBagOnlyForShownTypesAndGrowTheColumn) {
    Bag({{1, 301, 1}, {2, 201, 1}});  // type 3 is no tab; type 2 only from the bag
    Open();
    Stock({{1, 11, 0, 101}});
    auto& tabs = *shop->mShopTabScrollView;
    // Type 1 comes from the stock and type 2 from the equipment in the bag; item 301 adds nothing,
    // because its type is not shown as a tab.
    EXPECT_EQ(tabs.dataList, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(tabs.cacheObjs.size(), 2u);
    // One 90-wide column of 90 + 10 rows.
    auto content = ui::UIFind::Get<engine::RectTransform>(tabs.transform(), "Viewport/Content");
    // Two tabs at 90 + 10 each make 200.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 200.0f);
    // A new stock rebuilds without leftovers.
    Stock({{1, 11, 0, 101}});
    EXPECT_EQ(tabs.cacheObjs.size(), 2u);
    // Counts the real children and not just the cached list, so tabs left over from the first
    // build would show up here.
    EXPECT_EQ(content->transform()->childCount(), 2);
    // A tab tap clears the choice and switches the grid to that type.
    tabs.cacheObjs[1]->mItemTypeBtn->Click();
    EXPECT_EQ(ShopInstance::Instance().ShopShowItemTab, 2);
    // Type 2 got its tab from the bag, but the stock holds nothing of that type, so the grid is
    // empty and the choice falls to 0.
    EXPECT_TRUE(ShownShopIds().empty());
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 0);
    // The details panel is hidden by its scale, so the test reads the scale instead of an active
    // flag.
    EXPECT_FALSE(screenGo->transform()->Find("Root/mShopRightInfo")->localScale().x > 0.0f);
}

TEST_F(ShopScreenTest, BuyingWaitsForItsAnswerAndTheLastUnitMovesTheChoice) {
    Open();
    Stock({{1, 11, 0, 101}, {2, 12, 0, 102}, {3, 13, 3, 103}});  // 13 is sold out
    ASSERT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 2);
    shop->mBuyBtn->Click();
    shop->mBuyBtn->Click();  // still waiting
    // Two clicks but one request: the second falls inside the wait for the first answer.
    EXPECT_EQ(BuyIndexes(), (std::vector<std::int32_t>{2}));
    // An error ends the wait and changes nothing.
    AnswerBuy(2, 55);
    EXPECT_FALSE(shop->BtnClick_Waiting);
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 2);
    shop->mBuyBtn->Click();
    AnswerBuy(2);
    // {0} is the count from the answer and {1} the item's name, looked up through its text key.
    EXPECT_EQ(tipRoot->shown.back(), "tip:Bought 1 Item102");
    // 12 is now sold out: the first shown entry with stock is 11 (index 1).
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 1);
    EXPECT_EQ(Cost(), "50");
    // The count follows the new choice: row 11 offers 2 and none is bought yet.
    EXPECT_EQ(shop->ChooseItemCount, 2);
    shop->mBuyBtn->Click();
    AnswerBuy(1);
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 1);  // one unit left: the choice stays
    // A sold-out card only tells so.
    const auto before = BuyIndexes().size();
    // Goes through the cards by shop id, because the position of row 13 depends on the colour
    // order.
    for (const auto& card : Cards()) {
        if (card->Info->ShopID == 13) card->mItem->Click();
    }
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 1);
    // Clicking the sold-out card neither chose it nor sent a request.
    EXPECT_EQ(BuyIndexes().size(), before);
    // An answer naming no entry changes nothing and publishes nothing.
    Listen(core::ShopBuyChooseItem);
    // Listening began only just before this, so the events of the earlier purchases are not
    // counted. Index 99 is not in the stock.
    AnswerBuy(99);
    EXPECT_TRUE(events.empty());
}

TEST_F(ShopScreenTest, TheWaitEndsOnADroppedSendALostConnectionOrTenSecondsWithoutAnswer) {
    Open();
    Stock({{1, 11, 0, 101}});
    shop->mBuyBtn->Click();
    EXPECT_TRUE(shop->BtnClick_Waiting);
    server->Event(app::NetworkEventID::DisConnect);
    // The lost connection ends the wait at once, without any answer or passing time.
    EXPECT_FALSE(shop->BtnClick_Waiting);
    shop->mBuyBtn->Click();
    ASSERT_TRUE(shop->BtnClick_Waiting);
    // Sixty steps make one second, so this stops at 9 seconds, just under the limit; the next 2
    // seconds carry it over 10.
    Step(60 * 9);
    EXPECT_TRUE(shop->BtnClick_Waiting);
    Step(60 * 2);
    EXPECT_FALSE(shop->BtnClick_Waiting);
    // Without a connection the request is dropped and the button stays usable.
    app::MessageSender::SetHook(nullptr);
    shop->mBuyBtn->Click();
    // The flag must not stay up after a send that went nowhere, or the button would be blocked
    // until the time limit.
    EXPECT_FALSE(shop->BtnClick_Waiting);
}

TEST_F(ShopScreenTest, SellingTheLastOfAStackMovesTheChoiceToTheNextThenThePreviousItem) {
    // Item 102 is a stack of three and the others are single, so one bag covers both a sale that
    // leaves the choice and one that moves it.
    Bag({{1, 101, 1}, {2, 102, 3}, {3, 103, 1}});
    Open();
    Stock({{1, 11, 0, 101}});
    shop->mTab2->Click();
    EXPECT_FALSE(ShopInstance::Instance().IsBuy);
    // Sell mode shows colour order: 102, 103 (colour 4, bag order), then 101.
    std::vector<std::int64_t> shown;
    for (const auto& [uid, e] : ShopInstance::Instance().DicItemNowShow) shown.push_back(uid);
    ASSERT_EQ(shown, (std::vector<std::int64_t>{2, 3, 1}));
    // The first shown item is chosen on entering sell mode, and it is named by its bag uid instead
    // of a stock index.
    EXPECT_EQ(ShopInstance::Instance().ShopSelfItemUid, 2);
    EXPECT_EQ(Cost(), "40");  // 80 x 0.5
    EXPECT_EQ(shop->mBuyText->text(), "Sell");
    // One of three sold: the choice stays.
    shop->mBuyBtn->Click();
    msg::item::ItemChangeNtf change;
    auto* two = change.add_items();
    two->set_uid(2);
    two->set_cfgid(102);
    two->set_count(2);
    // The bag notice goes in before the answer, so the store already sees two left when it decides
    // whether the choice may stay.
    server->Inject(Code::Msg_Item_ItemChangeNtf, change);
    AnswerSell(2, 102);
    // The name is wrapped in the colour tag for colour 4; the count is 1 although two remain.
    EXPECT_EQ(tipRoot->shown.back(), "tip:Sold 1 <color=#e240ff>Item102</color> for 25");
    EXPECT_EQ(ShopInstance::Instance().ShopSelfItemUid, 2);
    // The last of 103 goes: the next item (101) is chosen.
    Cards()[1]->mItem->Click();
    ASSERT_EQ(ShopInstance::Instance().ShopSelfItemUid, 3);
    shop->mBuyBtn->Click();
    msg::item::ItemRemoveNtf removed;
    removed.add_itemuids(3);
    server->Inject(Code::Msg_Item_ItemRemoveNtf, removed);
    AnswerSell(3, 103);
    // The order was 2, 3, 1. With 3 gone, the item that followed it is 1.
    EXPECT_EQ(ShopInstance::Instance().ShopSelfItemUid, 1);
    // An item that left the bag is not sold.
    server->Inject(Code::Msg_Item_ItemRemoveNtf, [] { msg::item::ItemRemoveNtf r; r.add_itemuids(1); return r; }());
    const auto before = SellUids().size();
    shop->mBuyBtn->Click();
    // Uid 1 was still the chosen item when it left the bag, so the click has to look the item up
    // before sending.
    EXPECT_EQ(SellUids().size(), before);
    EXPECT_FALSE(shop->BtnClick_Waiting);
}

TEST_F(ShopScreenTest, TheCountdownShowsTheTimeToMidnightAndAsksForTheStockOnceAtZero) {
    // A zero offset makes local midnight the same as UTC midnight, so the result does not depend
    // on the machine's time zone.
    engine::DeviceClock::SetLocalOffset(platform::TimeSpan());
    // Three seconds before midnight, set before opening so that the countdown starts from it.
    engine::DeviceClock::SetUtcNow(platform::DateTime(2026, 3, 4, 23, 59, 57, platform::DateTimeKind::Utc));
    Open();
    Stock({{1, 11, 0, 101}});
    EXPECT_EQ(shop->mRefreshTitle->text(), app::TableManager::Instance().GetLocalString("ui_shop_txt_next_refresh"));
    EXPECT_NE(shop->mRefreshTime->text().find("Refresh in"), std::string::npos);
    // Drops the request made on opening, leaving only the one sent at zero to be counted.
    server->ClearSent();
    // Zero is reached in the third round. The other three run past it, to show that the request is
    // not repeated every second.
    for (int s = 0; s < 6; ++s) {
        engine::DeviceClock::Advance(platform::TimeSpan::FromSeconds(1.0));
        // The device clock and the frames move separately: after the clock has jumped one second,
        // a second of frames lets the countdown notice it.
        Step(60);
    }
    EXPECT_EQ(server->SentOf<msg::city::ShopListReq>(Code::Msg_City_ShopListReq).size(), 1u);
}

TEST_F(ShopScreenTest, ClosedFromItsReturnButtonWhileAnAnswerIsDueLeavesNothingBehind) {
    Bag({{1, 101, 1}});
    Open();
    Stock({{1, 11, 0, 101}});
    shop->mBuyBtn->Click();
    // Taken while the screen is open, so it includes the screen's own subscription; others may
    // listen to this event too, hence the comparison by difference.
    const auto sellSubscribers = core::EventManager::Instance().SubscriberCount(core::SellItemAck);
    shop->mReturnBtn->Click();
    Step(2);
    // The test still holds the pointer, so the object exists in memory while the engine counts it
    // as destroyed.
    EXPECT_FALSE(shop->IsAlive());
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::SellItemAck), sellSubscribers - 1);
    // Unlike the sale answer, these events must have no subscriber at all once the screen is gone.
    for (std::int32_t id : {core::ShopBuyChooseItem, core::ShopBuyOrSell, core::ShopChooseItemTab, core::ShopIsBuy}) {
        EXPECT_EQ(core::EventManager::Instance().SubscriberCount(id), 0u) << id;
    }
    const auto tips = tipRoot->shown.size();
    AnswerBuy(1);
    AnswerSell(1, 101);
    // Two seconds of frames give a leftover countdown or wait timer the chance to run before the
    // tips are counted.
    Step(120);
    EXPECT_EQ(tipRoot->shown.size(), tips);  // no screen is left to tell
    EXPECT_EQ(ShopInstance::Instance().ShopBuyChooseIndex, 0);
    // Opening again holds one screen subscription to the sale answer and one countdown.
    Open();
    Stock({{1, 11, 0, 101}});
    // The same count as on the first opening: a subscription left behind or added twice would make
    // it higher.
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::SellItemAck), sellSubscribers);
}

// Show type 1 prints the value as a whole number and type 2 as a percentage. Both cut the fraction
// off instead of rounding it.
TEST_F(ShopScreenTest, PropertyLinesTruncateFlatValuesAndPercentagesInSinglePrecision) {
    ExcelToProtobuf::Property flat, share;
    flat.set_desc("F");
    flat.set_show_type(1);
    share.set_desc("P");
    share.set_show_type(2);
    AddRow("Table_Property", tables_test::Entry(1, flat));
    AddRow("Table_Property", tables_test::Entry(2, share));
    AddText("F", "F");
    AddText("P", "P");
    struct Case {
        std::int32_t property;
        float value;
        const char* line;
    };
    // As a float, 0.53 lies just under its decimal value, so times 100 it stays below 53 and is
    // cut to 52. The plus sign is put in front regardless, so -0.05 reads "+-5%".
    const Case cases[] = {
        {1, 12.9f, "F +12\n"}, {2, 0.155f, "P +15%\n"}, {2, 0.53f, "P +52%\n"}, {2, -0.05f, "P +-5%\n"},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all of them share one check.
        SCOPED_TRACE(c.line);
        msg::structs::EquipInfo e;
        (*e.mutable_props())[c.property] = c.value;
        (*e.mutable_props())[9] = 1.0f;  // no Property row: skipped
        EXPECT_EQ(ShopRightInfo::PropertyLines(e), c.line);
    }
    // Lines go by ascending property id.
    msg::structs::EquipInfo both;
    (*both.mutable_props())[2] = 0.1f;
    (*both.mutable_props())[1] = 3.0f;
    // Property 2 was added first and a protobuf map has no fixed iteration order, so the ascending
    // result has to come from sorting.
    EXPECT_EQ(ShopRightInfo::PropertyLines(both), "F +3\nP +10%\n");
}

// The delay is 0.25 plus 0.1 for each row and column: index 4 in 3 columns is row 1, column 1,
// giving 0.45, the same as index 2 in row 0, column 2. The function is static, so no app fixture
// is needed.
TEST(ShopItemNodeTest, CardsOnOneAntiDiagonalEnterTogether) {
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(0, 3), 0.25f);
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(1, 3), 0.35f);
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(3, 3), 0.35f);
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(2, 3), 0.45f);
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(4, 3), 0.45f);
    EXPECT_FLOAT_EQ(ShopItemNode::EntranceDelay(5, 0), 0.75f);  // no columns count as one
}

}  // namespace
