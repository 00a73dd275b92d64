/*
 * The forge screen and its level pop-up are driven by button clicks and injected server answers,
 * then checked through texts, sprites, sent requests and published events. A typical run opens the
 * forge, fills slot 1005 through the pop-up, sets the coins, clicks forge and injects an answer.
 * Both screens work on the state behind UIBlacksmithShop::Shared(), which the tests also read and
 * write directly. A sent request raises a cover that stays until a refusal, a timeout, a lost
 * connection or the end of the reward sequence. Frame time is stepped by hand, so animation limits
 * are checked just before and just after they fall due.
 */
#include <gtest/gtest.h>

#include "app/network/NetworkEventID.h"
#include "core/GameEventID.h"
#include "features/cityservices/ui/ForgeEquipPartBtn.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "platform/engine/ui/Image.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "tables/item/Equip_level.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Equip_prefix.pb.h"
#include "tables/item/Equip_quality.pb.h"
#include "tables/item/Forge_goods.pb.h"
#include "tables/item/Forge_queue.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/features/cityservices_ui/CityScreenFixture.h"

namespace {

using features::cityservices::ForgeEquiptem;
using features::cityservices::UIBlacksmithShop;
using features::cityservices::UIBlacksmithShopPop;
using Code = msg::MsgCode;

class ForgeScreenTest : public citytest::CityScreenFixture {
protected:
    void SetUp() override {
        CityScreenFixture::SetUp();
        AddText("tips_forge_not_select_equip", "Pick equipment");
        AddText("ui_forge_txt_select_03", "Needs level {0}");
        AddText("ui_forge_txt_property_01", "Level {0}");
        AddText("ui_forge_txt_property_02", "Part {0}");
        AddText("ui_forge_txt_property_05", "{0} to {1} extras");
        AddText("tips_recruit_card_not_enough", "Not enough {0}");
        AddText("item_coin", "Coin");
        AddText("equip_pos_5", "Boots");
        AddText("tip_forge_busy", "Forge busy");
        // Codes 1 and -1 both have a tip text. The later check that -1 shows no tip therefore
        // can't pass merely because its text is absent.
        AddTip(1, "tip_forge_busy");
        AddTip(-1, "tip_forge_busy");
        // Slot 1005 belongs to the centre cell. Its qualities run from 4 to 5, matching the two
        // quality rows below, while the other slots start at quality 1.
        for (int slot = 1001; slot <= 1009; ++slot) {
            ExcelToProtobuf::Forge_queue q;
            q.set_id(slot);
            q.set_quality_limit(slot == 1005 ? 4 : 1);
            q.set_quality_max(5);
            q.set_prefix_limit(1);
            q.set_prefix_max(1);
            q.set_relation(slot - 1000);
            q.set_name("forge_queue");
            AddRow("Table_Forge_queue", tables_test::Entry(slot, q));
        }
        // Part n has item function 20 + n and icon "equip_icon_" with the same number, so part 5,
        // the boots, leads to 25, the position used by the goods below.
        for (int part = 1; part <= 6; ++part) {
            ExcelToProtobuf::Equip_position p;
            p.set_id(part);
            p.set_item_function(20 + part);
            p.set_ratio(2.0f);
            p.set_name("equip_pos_" + std::to_string(part));
            p.set_icon("equip_icon_" + std::to_string(20 + part));
            AddRow("Table_Equip_position", tables_test::Entry(part, p));
        }
        // Goods of boots (position 25) at levels 1, 10, 11, 30 and 100; id = item id.
        for (auto [id, level, price] : {std::tuple{7001, 1, 10}, {7010, 10, 100}, {7011, 11, 110}, {7030, 30, 300}, {7100, 100, 1000}}) {
            ExcelToProtobuf::Forge_goods g;
            g.set_id(id);
            g.set_position(25);
            g.set_level(level);
            AddRow("Table_Forge_goods", tables_test::Entry(id, g));
            ExcelToProtobuf::Item item;
            // Prices are ten times the level, so a level 30 order costs 300. There are no goods at
            // level 20, which one request case relies on.
            item.set_price(price);
            AddRow("Table_Item", tables_test::Entry(id, item));
        }
        ExcelToProtobuf::Item coin;
        coin.set_name("item_coin");
        // Item 5 supplies the name in the "Not enough Coin" tip; the tests set the player's coins
        // under the same number in PlayerCurrencies.
        AddRow("Table_Item", tables_test::Entry(5, coin));
        ExcelToProtobuf::Equip_level level;
        level.set_id(30);
        level.set_power_ratio(10);
        // Level 30 is the one level with a power ratio, so the attack preview is checked at that
        // level.
        AddRow("Table_Equip_level", tables_test::Entry(30, level));
        for (auto [q, ratio, extras] : {std::tuple{4, 1.5f, 2}, {5, 3.0f, 4}}) {
            ExcelToProtobuf::Equip_quality row;
            row.set_ratio(ratio);
            row.set_attacher_num(extras);
            AddRow("Table_Equip_quality", tables_test::Entry(q, row));
        }
        ExcelToProtobuf::Equip_prefix prefix;
        prefix.set_ratio(1.0f);
        // Every slot has prefix 1 as both its lower and upper limit, so this ratio of 1 leaves
        // both ends of the attack range unchanged.
        AddRow("Table_Equip_prefix", tables_test::Entry(1, prefix));
        // Player level 1 may forge up to 30; level 2 up to 50.
        AddPlayerLevel(1, 1, 30);
        AddPlayerLevel(2, 1, 50);
        AddPlayerLevel(3, 1, 100);
        // Player level 1 caps equipment at 30, which is the limit the tests expect on opening.
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        Ship({UIBlacksmithShop::kName, UIBlacksmithShopPop::kName});
    }

    void OpenForge() {
        forge = Open<UIBlacksmithShop>(UIBlacksmithShop::kName);
        ASSERT_NE(forge, nullptr);
    }
    // The centre cell is the visible one. A click selects slot 1005 and opens the pop-up, which
    // needs frames to arrive; the result is null if it never opened.
    std::shared_ptr<UIBlacksmithShopPop> TouchCentre() {
        forge->cells[4]->mButton->Click();
        Step(2);
        auto go = app::UIManager::Instance().FindOpen(UIBlacksmithShopPop::kName);
        return go ? go->GetComponent<UIBlacksmithShopPop>() : nullptr;
    }
    // Fills slot 1005 with boots at the level through the pop-up (the level must be reachable).
    void Order(std::int32_t level) {
        auto pop = TouchCentre();
        ASSERT_NE(pop, nullptr);
        // Tabs count from 0 and parts from 1, so tab 4 picks part 5, the boots.
        pop->tabs[4]->mButton->Click();
        // Writing the level directly skips the plus and minus steps. A level above the cap would
        // be refused on confirming, leaving the slot empty.
        UIBlacksmithShop::Shared().curLevel = level;
        pop->OnButtonClick_mCheckBtn();
        Step(1);
    }
    std::vector<std::shared_ptr<const msg::city::ForgeEquipReq>> Sent() const {
        return server->SentOf<msg::city::ForgeEquipReq>(Code::Msg_City_ForgeEquipReq);
    }
    bool WhiteShown() const { return forge->White->gameObject()->activeSelf(); }
    // The answer carries one piece of equipment whatever the code, so a refusal is recognised by
    // its code and not by an empty list. The quality decides how long the forging animation runs.
    void Answer(std::int32_t code, std::int32_t quality = 2) {
        msg::city::ForgeEquipAck ack;
        ack.set_code(code);
        auto* item = ack.add_equips();
        item->set_cfgid(7030);
        item->mutable_equipinfo()->set_quality(quality);
        server->Inject(Code::Msg_City_ForgeEquipAck, ack);
    }

    std::shared_ptr<UIBlacksmithShop> forge;
};

TEST_F(ForgeScreenTest, OpeningSelectsTheHiddenFirstSlotAndTheForgeAsksForAChoice) {
    OpenForge();
    const auto& state = UIBlacksmithShop::Shared();
    // Slot 1001 is selected at first although its cell is hidden. It holds no equipment, so the
    // forge click below ends in a tip and sends nothing.
    EXPECT_EQ(state.curSelOrderPart, 1001);
    EXPECT_EQ(state.limitCount, 30);
    for (std::size_t i = 0; i < forge->cells.size(); ++i) EXPECT_EQ(forge->cells[i]->gameObject()->activeSelf(), i == 4) << i;
    EXPECT_TRUE(Shown(forge->mNothingTip));
    EXPECT_FALSE(Shown(forge->mRight2));
    EXPECT_EQ(forge->mHideCost->text(), "0");
    forge->mForgeBtn->Click();
    EXPECT_EQ(tipRoot->Tips(), (std::vector<std::string>{"Pick equipment"}));
    EXPECT_TRUE(Sent().empty());
    // The centre cell shows its slot's quality: the background of quality 4 and its colour.
    EXPECT_EQ(forge->cells[4]->mBG->sprite(), "UI_Item_BG1_04");
    EXPECT_EQ(forge->cells[0]->mBG->sprite(), "UI_Item_BG1_01");  // quality 1 leaves the template's
}

TEST_F(ForgeScreenTest, ThePopUpStepsTheLevelByTenAndRefusesALevelAboveTheCap) {
    OpenForge();
    auto pop = TouchCentre();
    ASSERT_NE(pop, nullptr);
    auto& state = UIBlacksmithShop::Shared();
    EXPECT_EQ(state.curSelOrderPart, 1005);
    EXPECT_EQ(pop->mInputText->text(), "30");
    EXPECT_EQ(pop->mLimitTip->text(), "");
    // The pop-up opened at the cap of 30, and one step takes it to 40. Stepping past the cap is
    // allowed; confirming there is what gets refused.
    pop->mPlusBtn->Click();
    EXPECT_EQ(pop->mLimitTip->text(), "Needs level 2");  // 40: the first level with 40 or more
    Listen(core::SetForgingData);
    pop->mCheckBtn->Click();
    EXPECT_TRUE(events.empty());
    // The refused confirm published nothing and left the record at -1, the value of a slot without
    // equipment.
    EXPECT_EQ(state.orderDics.at(1005)->equipPart, -1);
    struct Case {
        std::int32_t from;
        void (UIBlacksmithShopPop::*button)();
        std::vector<std::int32_t> shown;
    };
    // Steps are clamped to 1 through 100: 5 minus 10 becomes 1, and 95 plus 10 becomes 100. The
    // maximum button goes to 100 even though the player's cap is 30.
    const Case cases[] = {
        {35, &UIBlacksmithShopPop::OnButtonClick_mReduceBtn, {25, 15, 5, 1, 1}},
        {95, &UIBlacksmithShopPop::OnButtonClick_mPlusBtn, {100, 100}},
        {42, &UIBlacksmithShopPop::OnButtonClick_mMaxBtn, {100}},
        {42, &UIBlacksmithShopPop::OnButtonClick_mMinBtn, {1}},
    };
    for (const auto& c : cases) {
        // Each case sets its starting level once; the presses after that build on one another, as
        // in 35, 25, 15, 5, 1.
        state.curLevel = c.from;
        for (std::int32_t expected : c.shown) {
            ((*pop).*c.button)();
            EXPECT_EQ(pop->mInputText->text(), std::to_string(expected)) << c.from;
        }
    }
    state.curLevel = 100;
    // The cap is lowered by hand to 20 while the level stays 100. The tip still names level 3, the
    // first table row that allows 100, so it follows the chosen level and not the cap.
    state.limitCount = 20;
    pop->ShowData();
    EXPECT_EQ(pop->mLimitTip->text(), "Needs level 3");
}

TEST_F(ForgeScreenTest, ConfirmingWritesOnlyTheSelectedRecordAndThePreviewShowsIt) {
    OpenForge();
    auto pop = TouchCentre();
    ASSERT_NE(pop, nullptr);
    // Another part is picked first to show that a tab click alone marks the choice; the later
    // click on the boots tab is the one that gets confirmed.
    pop->tabs[3]->mButton->Click();
    auto& state = UIBlacksmithShop::Shared();
    EXPECT_EQ(state.curSelEquipPart, 4);
    for (std::size_t i = 0; i < pop->tabs.size(); ++i) EXPECT_EQ(Shown(pop->tabs[i]->mSelect->gameObject()), i == 3);
    EXPECT_EQ(ui::UIFind::Get<engine::Image>(pop->tabs[3]->transform(), "mSelect/Img")->sprite(), "equip_icon_24");
    pop->tabs[4]->mButton->Click();
    Listen(core::SetForgingData);
    pop->mCheckBtn->Click();
    Step(1);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIBlacksmithShopPop::kName), nullptr);
    // Confirming must leave the other slots at their starting values, part -1 and level 1.
    for (const auto& [slot, order] : state.orderDics) {
        EXPECT_EQ(order->equipPart, slot == 1005 ? 5 : -1) << slot;
        EXPECT_EQ(order->level, slot == 1005 ? 30 : 1) << slot;
    }
    auto cell = forge->cells[4];
    // A filled slot swaps the mNormal face for mGray, which carries the icon and level.
    EXPECT_TRUE(Shown(cell->mGray));
    EXPECT_FALSE(Shown(cell->mNormal));
    EXPECT_EQ(cell->mEquipImg->sprite(), "equip_icon_25");
    EXPECT_EQ(cell->mLevel->text(), "Lv.30");
    EXPECT_TRUE(Shown(forge->mRight2));
    EXPECT_EQ(forge->mNormalText1->text(), "Level 30");
    EXPECT_EQ(forge->mNormalText2->text(), "Part Boots");
    // 2 × 10 × 1.5 × 1 to 2 × 10 × 3 × 1; 2 to 4 extras.
    EXPECT_EQ(forge->mBaseAttack->text(), "30~60");
    EXPECT_EQ(forge->mAttachText->text(), "2 to 4 extras");
    // This test gives the player no coins, so the price of 300 is wrapped in red. With enough
    // coins it is plain text, as the price test shows.
    EXPECT_EQ(forge->mHideCost->text(), "<color=#FF0000FF>300</color>");
    // Opening the pop-up again starts from the cap and the last part, not from the record.
    state.limitCount = 20;
    pop = TouchCentre();
    EXPECT_EQ(pop->mInputText->text(), "20");
    EXPECT_TRUE(Shown(pop->tabs[4]->mSelect->gameObject()));
}

TEST_F(ForgeScreenTest, ThePriceCheckAndTheLevelCutOfTheRequest) {
    OpenForge();
    Order(30);
    // A reference into the currency table, so later assignments change the player's coins
    // directly. ShowRight has to be called after each change to redraw the price.
    auto& coins = features::ItemInstance::Instance().PlayerCurrencies[5];
    // One coin short of 300: the click must give a tip, send nothing and leave the cover down.
    // Exactly 300 is enough.
    coins = 299;
    forge->ShowRight();
    forge->mForgeBtn->Click();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(tipRoot->Tips().back(), "Not enough Coin");
    EXPECT_FALSE(WhiteShown());
    coins = 300;
    forge->ShowRight();
    EXPECT_EQ(forge->mHideCost->text(), "300");
    struct Case {
        std::int32_t curLevel;
        std::int32_t goods;  // 0: left out of the order
    };
    // The request names goods by the chosen level cut to tens (at least 1); the price stays the
    // record's own level's.
    const Case cases[] = {{30, 7030}, {35, 7030}, {7, 7001}, {11, 7010}, {100, 7100}, {25, 0}};
    // Level 35 is cut to 30 and names goods 7030, 7 is cut to 0 and raised to 1, and 25 becomes
    // 20, which has no goods, so the request goes out with an empty order. Level 100 passes with
    // 300 coins although its goods cost 1000, because the slot's record still says level 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curLevel);
        // Earlier requests are dropped so that the size check counts this click alone.
        server->ClearSent();
        UIBlacksmithShop::Shared().curLevel = c.curLevel;
        forge->mForgeBtn->Click();
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->citycfgid(), kCity);
        if (c.goods == 0) {
            EXPECT_TRUE(sent[0]->orders().empty());
        } else {
            ASSERT_EQ(sent[0]->orders().size(), 1u);
            EXPECT_EQ(sent[0]->orders().at(1005), c.goods);
        }
        EXPECT_TRUE(WhiteShown());
        // A refusal takes the cover down again, so the next case starts from an uncovered forge.
        Answer(1);
    }
}

TEST_F(ForgeScreenTest, CodesBelowOnePlayTheForgeAndAPositiveCodeLiftsTheCoverWithItsTip) {
    OpenForge();
    Order(30);
    features::ItemInstance::Instance().PlayerCurrencies[5] = 1000;
    forge->ShowRight();
    forge->mForgeBtn->Click();
    ASSERT_TRUE(WhiteShown());
    Answer(1);
    EXPECT_FALSE(WhiteShown());
    EXPECT_EQ(tipRoot->Tips().back(), "Forge busy");
    // Three seconds is well past the point where an accepted answer would have shown its rewards,
    // so an empty list means the refusal started no forging.
    engine::FrameLoop::Instance().StepSeconds(3.0f);
    EXPECT_TRUE(rewards.empty());
    // The tip count is kept so that the loop can prove codes -1 and 0 add none.
    const auto tips = tipRoot->Tips().size();
    for (std::int32_t code : {-1, 0}) {
        SCOPED_TRACE(code);
        rewards.clear();
        forge->mForgeBtn->Click();
        Answer(code);
        // An accepted answer keeps the cover up while the animation plays.
        EXPECT_TRUE(WhiteShown());
        // Two turns (1 s), then the flash until the rings have grown (0.45 s), then the rewards.
        engine::FrameLoop::Instance().StepSeconds(1.3f);
        EXPECT_TRUE(rewards.empty());
        engine::FrameLoop::Instance().StepSeconds(0.3f);
        ASSERT_EQ(rewards.size(), 1u);
        ASSERT_EQ(rewards[0].size(), 1u);
        EXPECT_EQ(tipRoot->Tips().size(), tips);
        // After the first pass the reward pop-up is closed and the entrance is given a second to
        // finish, so the forge can be clicked again. The last pass is closed after the loop, where
        // the cover is checked.
        if (code == -1) {
            core::EventManager::Instance().Publish(core::GetRewardClose);
            engine::FrameLoop::Instance().StepSeconds(1.0f);
        }
    }
    // Closing the reward pop-up replays the entrance; the order stays for the next forge.
    core::EventManager::Instance().Publish(core::GetRewardClose);
    engine::FrameLoop::Instance().StepSeconds(1.0f);
    EXPECT_FALSE(WhiteShown());
    EXPECT_EQ(UIBlacksmithShop::Shared().orderDics.at(1005)->equipPart, 5);
}

TEST_F(ForgeScreenTest, AHighQualityResultTakesFourTurnsBeforeTheFlash) {
    OpenForge();
    Order(30);
    features::ItemInstance::Instance().PlayerCurrencies[5] = 1000;
    forge->ShowRight();
    forge->mForgeBtn->Click();
    // Quality 5 doubles the turns from two to four, which takes 2 s. With 0.45 s of flash the
    // rewards are due at 2.45 s, between the checks at 2.3 s and 2.6 s.
    Answer(0, 5);
    engine::FrameLoop::Instance().StepSeconds(2.3f);
    EXPECT_TRUE(rewards.empty());
    engine::FrameLoop::Instance().StepSeconds(0.3f);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_FLOAT_EQ(forge->BG0->transform()->localScale().x, 2.0f);
}

TEST_F(ForgeScreenTest, WithoutAnAnswerTheCoverLiftsAfterTenSecondsOrWhenTheConnectionDrops) {
    OpenForge();
    Order(30);
    features::ItemInstance::Instance().PlayerCurrencies[5] = 1000;
    forge->ShowRight();
    forge->mForgeBtn->Click();
    // The cover is checked at 9.5 s and again at 10.5 s, one on each side of the ten-second limit.
    engine::FrameLoop::Instance().StepSeconds(9.5f);
    EXPECT_TRUE(WhiteShown());
    engine::FrameLoop::Instance().StepSeconds(1.0f);
    EXPECT_FALSE(WhiteShown());
    EXPECT_FALSE(forge->Covered());
    // The timeout leaves the forge usable: a new click covers it again. The lost connection then
    // lifts that cover at once, without waiting for the limit.
    forge->mForgeBtn->Click();
    EXPECT_TRUE(forge->Covered());
    server->Event(app::DisConnect);
    EXPECT_FALSE(forge->Covered());
    EXPECT_FALSE(WhiteShown());
}

TEST_F(ForgeScreenTest, ClosingWhileTheResultPlaysOrThePopUpIsOpenTouchesNothingFreed) {
    OpenForge();
    Order(30);
    features::ItemInstance::Instance().PlayerCurrencies[5] = 1000;
    forge->ShowRight();
    forge->mForgeBtn->Click();
    Answer(0);
    // Half a second in, the turns are still running, so the screen closes with its animation
    // unfinished.
    engine::FrameLoop::Instance().StepSeconds(0.5f);
    std::weak_ptr<UIBlacksmithShop> weak = forge;
    forge->mReturnBtn->Click();
    // The fixture's own strong reference has to go, or the weak pointer could never expire and the
    // check below would fail whatever the screen did.
    forge.reset();
    engine::FrameLoop::Instance().StepSeconds(3.0f);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(rewards.empty());
    auto& bus = core::EventManager::Instance();
    EXPECT_EQ(bus.SubscriberCount(core::Forge_Order_Sel_Change), 0u);
    EXPECT_EQ(bus.SubscriberCount(core::SetForgingData), 0u);
    EXPECT_EQ(bus.SubscriberCount(Code::Msg_City_ForgeEquipAck), 0u);
    // Events that the closed screen used to handle are raised once more. With its subscriptions
    // gone, nothing should react to them.
    bus.Publish(core::GetRewardClose);
    Answer(0);
    Step(2);
}

TEST_F(ForgeScreenTest, AnOrderCellDrawsTheEmptyFilledAndLockedFaces) {
    OpenForge();
    auto cell = forge->cells[4];
    // The order is built by hand and given straight to the cell, so each face is tested without
    // going through the pop-up or the shared records.
    auto order = std::make_shared<UIBlacksmithShop::OrderDef>();
    order->orderPart = 1005;
    order->canSel = true;
    // Both -1 and 0 count as no equipment, so the level of 40 set below doesn't make the cell look
    // filled.
    for (std::int32_t part : {-1, 0}) {
        order->equipPart = part;
        order->level = 40;
        cell->OnShow(core::BoxedValue::FromObject(order));
        EXPECT_TRUE(Shown(cell->mNormal));
        EXPECT_FALSE(Shown(cell->mGray));
    }
    order->equipPart = 3;
    order->level = 30;
    cell->OnShow(core::BoxedValue::FromObject(order));
    EXPECT_EQ(cell->mEquipImg->sprite(), "equip_icon_23");
    EXPECT_EQ(cell->mLevel->text(), "Lv.30");
    // The lock is applied to an order that already has equipment. The locked face shows 5 for slot
    // 1005.
    order->canSel = false;
    cell->OnShow(core::BoxedValue::FromObject(order));
    EXPECT_TRUE(Shown(cell->mLock));
    EXPECT_EQ(cell->mNumberText->text(), "5");
    // A locked cell tells the screen which order was touched and opens nothing.
    std::vector<std::int32_t> touched;
    core::EventManager::Instance().Subscribe(core::Forge_Order_Sel_Change,
                                             core::MyEventAction<std::int32_t>::FromClosure([&](std::int32_t s) { touched.push_back(s); }, this));
    cell->mButton->Click();
    Step(2);
    EXPECT_EQ(touched, (std::vector<std::int32_t>{1005}));
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIBlacksmithShopPop::kName), nullptr);
}

}  // namespace
