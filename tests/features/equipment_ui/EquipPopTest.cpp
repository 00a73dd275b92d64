#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/equipment/ui/EquipPop.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/item.pb.h"
#include "protocol/troop.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/features/equipment_ui/EquipTestSupport.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using equiptest::ShippedTemplate;
using equiptest::EquipPiece;
using features::equipment::EquipCurrent;
using features::equipment::EquipPop;
using features::heroes::TroopInstance;
using Code = msg::MsgCode;

// The pop-up and the panel stand in a scene of their own, as the HUD will hold them.
class EquipPopTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        ExcelToProtobuf::Item row;
        row.set_type(2);
        row.set_name("item_sword");
        AddRow("Table_Item", tables_test::Entry(201, row));
        AddText("item_sword", "Sword");
        AddText("ui_quick_equip_txt_01", "Wear in {0}");
        AddText("ui_quick_equip_txt_02", "Sell in {0}");
        AddText("tips_hero_equip_wear", "Wearing {0}");
        AddLevel(0, 0, 5);
        SetRows({{"EquipPop", 0, false}, {"EquipCurrent", 0, false}});
        AddTemplate("EquipPop", ShippedTemplate("ui/EquipPop"));
        AddTemplate("EquipCurrent", ShippedTemplate("ui/EquipCurrent"));
        UsePack();
        features::ItemInstance::InstallHooks();
        TroopInstance::Instance().Init();
    }
    void MainHero(const std::vector<msg::structs::ItemInfo>& worn) {
        msg::troop::HeroNtf ntf;
        ntf.mutable_hero()->set_cfgid(50);
        for (const auto& w : worn) *ntf.mutable_hero()->add_equips() = w;
        server->Inject(Code::Msg_Troop_HeroNtf, ntf);
        auto& troop = TroopInstance::Instance();
        troop.MainHero = troop.DicHeroAll.at(50);
    }
    void Gain(const std::vector<msg::structs::ItemInfo>& items) {
        msg::item::ItemChangeNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_ItemChangeNtf, ntf);
    }
    void Place() {
        for (const char* name : {"EquipCurrent", "EquipPop"}) {
            app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>&) {});
        }
        Step(2);
        pop = app::UIManager::Instance().FindOpen("EquipPop")->GetComponent<EquipPop>();
        ASSERT_NE(pop, nullptr);
    }
    std::vector<std::int64_t> Wears() const {
        std::vector<std::int64_t> out;
        for (const auto& r : server->SentOf<msg::troop::WearEquipReq>(Code::Msg_Troop_WearEquipReq)) out.push_back(r->itemuid());
        return out;
    }
    std::vector<std::int64_t> Sales() const {
        std::vector<std::int64_t> out;
        for (const auto& r : server->SentOf<msg::city::SellItemReq>(Code::Msg_City_SellItemReq)) out.push_back(r->itemuid());
        return out;
    }
    std::shared_ptr<EquipPop> pop;
};

TEST_F(EquipPopTest, OffersComeInNoticeOrderAndPressThemselvesOnceAtOneSecond) {
    MainHero({EquipPiece(1, 100)});
    Place();
    Gain({EquipPiece(2, 150), EquipPiece(3, 100)});
    ASSERT_TRUE(pop->Showing);
    EXPECT_EQ(pop->NowItemInfo->uid(), 2);
    EXPECT_FALSE(pop->sell);
    EXPECT_EQ(pop->mUpNum->text(), "50");
    Step(60 * 8);
    EXPECT_TRUE(Wears().empty());
    Step(60 * 2);  // past 9 s: one press, the later frames find it waiting
    EXPECT_EQ(Wears(), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(pop->Waiting);
    MainHero({EquipPiece(2, 150)});
    EXPECT_EQ(tipRoot->shown.back(), "tip:Wearing Sword");
    // The next offer after the 0.35 s shrink: equal power to what is worn now is a sale, short by 1.
    Step(30);
    ASSERT_TRUE(pop->Showing);
    EXPECT_EQ(pop->NowItemInfo->uid(), 3);
    EXPECT_TRUE(pop->sell);
    EXPECT_EQ(pop->mDownNum->text(), "50");
}

TEST_F(EquipPopTest, PiecesGoneSinceTheyWereQueuedAreSkippedAndAnUnansweredRequestTimesOut) {
    MainHero({});
    Place();
    pop->Showing = true;  // hold the queue while the first piece leaves the bag
    Gain({EquipPiece(4, 10), EquipPiece(5, 20)});
    msg::item::ItemRemoveNtf removed;
    removed.add_itemuids(4);
    server->Inject(Code::Msg_Item_ItemRemoveNtf, removed);
    pop->Showing = false;
    pop->CheckNewEquip();
    ASSERT_TRUE(pop->Showing);
    EXPECT_EQ(pop->NowItemInfo->uid(), 5);
    pop->mEquipPopBtn->Click();
    pop->mEquipPopBtn->Click();
    EXPECT_EQ(Wears(), (std::vector<std::int64_t>{5}));
    pop->mEquipPopCloseBtn->Click();  // ignored while waiting
    EXPECT_TRUE(pop->Showing);
    Step(60 * 11);
    EXPECT_FALSE(pop->Waiting);
    EXPECT_EQ(Wears().size(), 1u);
    pop->mEquipPopCloseBtn->Click();
    Step(30);
    EXPECT_FALSE(pop->Showing);
    EXPECT_TRUE(Sales().empty());
}

TEST_F(EquipPopTest, AfterTheWaitOnlyThePlayerPressesAgainAndALateAnswerStillCloses) {
    MainHero({});
    Place();
    Gain({EquipPiece(7, 20)});
    ASSERT_TRUE(pop->Showing);
    Step(60 * 10);  // the countdown presses
    ASSERT_EQ(Wears().size(), 1u);
    Step(60 * 11);  // the wait gives up
    ASSERT_FALSE(pop->Waiting);
    Step(60 * 120);
    EXPECT_EQ(Wears().size(), 1u);  // no press by itself
    EXPECT_TRUE(pop->Showing);

    // The answer comes late: the tip and the close.
    MainHero({EquipPiece(7, 20)});
    EXPECT_EQ(tipRoot->shown.back(), "tip:Wearing Sword");
    Step(30);
    EXPECT_FALSE(pop->Showing);

    // A piece worn another way (not through the offer) closes its offer too; the press still works
    // for the player after a wait that gave up.
    Gain({EquipPiece(8, 30, 24)});
    ASSERT_TRUE(pop->Showing);
    EXPECT_EQ(pop->NowItemInfo->uid(), 8);
    MainHero({EquipPiece(7, 20)});  // another change: the offer stays
    EXPECT_TRUE(pop->Showing);
    MainHero({EquipPiece(7, 20), EquipPiece(8, 30, 24)});
    Step(30);
    EXPECT_FALSE(pop->Showing);
    EXPECT_EQ(Wears().size(), 1u);
}

TEST_F(EquipPopTest, WithoutHeroesEveryOfferIsASaleAndAnotherScreensSaleClosesIt) {
    Place();
    Gain({EquipPiece(6, 30)});
    ASSERT_TRUE(pop->sell);
    EXPECT_EQ(pop->mDownNum->text(), "1");
    EXPECT_EQ(pop->nowHeroCfgId, 0);
    // A sale answer from another screen closes the offer without a request for it.
    core::EventManager::Instance().Publish<std::shared_ptr<google::protobuf::Message>>(
        core::SellItemAck1, std::make_shared<msg::city::SellItemAck>());
    Step(30);
    EXPECT_FALSE(pop->Showing);
    EXPECT_TRUE(Sales().empty());
}

// Scaled to nothing while idle, the pop-up's and the panel's buttons take no press; they take one
// while their offer is on screen, and none again once it has shrunk away.
TEST_F(EquipPopTest, IdleTheButtonsTakeNoPressAndAShownOfferTakesThem) {
    MainHero({EquipPiece(1, 100)});
    Place();
    auto current = app::UIManager::Instance().FindOpen("EquipCurrent")->GetComponent<EquipCurrent>();
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(pop->mEquipPopBtn && pop->mEquipPopCloseBtn && current->mCloseBtn);
    // Each part stands in a screen of its own here, the one beneath hidden: their flags are read.
    const auto live = [&] {
        return std::vector<bool>{pop->mEquipPopBtn->interactable(), pop->mEquipPopCloseBtn->interactable(),
                                 current->mCloseBtn->interactable()};
    };
    EXPECT_EQ(live(), (std::vector<bool>{false, false, false}));
    Gain({EquipPiece(2, 150)});
    ASSERT_TRUE(pop->Showing);
    EXPECT_EQ(live(), (std::vector<bool>{true, true, true}));
    pop->mEquipPopCloseBtn->Click();
    Step(30);
    ASSERT_FALSE(pop->Showing);
    EXPECT_EQ(live(), (std::vector<bool>{false, false, false}));
    // A press on the idle button sends nothing for the offer dismissed.
    pop->mEquipPopBtn->Click();
    EXPECT_TRUE(Wears().empty());
    EXPECT_TRUE(Sales().empty());
}

}  // namespace
