/*
 * Drives the hero equipment page through server notices: a test injects the hero's worn pieces
 * and, where needed, a bag, opens the page from its shipped template, calls OnShow itself and
 * reads the labels, red dots and sent requests. Hero and bag go in first, so the stores are filled
 * when the page is shown. Later hero notices play the server's answers, which the equip-all run
 * waits for between its requests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/equipment/ui/HeroEquipPage.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/item.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/features/equipment_ui/EquipTestSupport.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using equiptest::ShippedTemplate;
using equiptest::EquipPiece;
using features::equipment::HeroEquipPage;
using features::heroes::TroopInstance;
using Code = msg::MsgCode;

class HeroEquipPageTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        ExcelToProtobuf::Item row;
        row.set_type(2);
        row.set_icon("icon_201");
        AddRow("Table_Item", tables_test::Entry(201, row));
        // Property id minus 100 is its sum type, so the sums test can pick a type by id: 105 has
        // sum type 5.
        for (int type = 0; type <= 6; ++type) {
            ExcelToProtobuf::Property p;
            p.set_sum_type(type);
            AddRow("Table_Property", tables_test::Entry(100 + type, p));
        }
        AddLevel(0, 0, 5);
        AddText("ui_hero_btn_02", "Equip all");
        const std::string json = ShippedTemplate("ui/HeroEquipPage");
        // ShippedTemplate gives an empty string when the file can't be opened; stopping here shows
        // that cause and not a page that fails to appear.
        ASSERT_FALSE(json.empty());
        AddTemplate("HeroEquipPage", json);
        AddTemplate("RedDot", ShippedTemplate("screens/RedDot"));
        SetRows({{"HeroEquipPage", 0, false}});
        UsePack();
        features::ItemInstance::InstallHooks();
        TroopInstance::Instance().Init();
        // Must match the cfgid 50 that Hero() sends, as this picks the hero the page shows.
        TroopInstance::Instance().HeroAllChoose = 50;
    }
    // Each notice carries the full worn list, so a later call must repeat the pieces that stay on.
    void Hero(const std::vector<msg::structs::ItemInfo>& worn) {
        msg::troop::HeroNtf ntf;
        ntf.mutable_hero()->set_cfgid(50);
        ntf.mutable_hero()->set_power(777);
        for (const auto& w : worn) *ntf.mutable_hero()->add_equips() = w;
        server->Inject(Code::Msg_Troop_HeroNtf, ntf);
    }
    void Bag(const std::vector<msg::structs::ItemInfo>& items) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    void Place() {
        app::UIManager::Instance().ShowUIAsync("HeroEquipPage", [this](const std::shared_ptr<engine::GameObject>& go) { pageGo = go; });
        Step(2);
        ASSERT_NE(pageGo, nullptr);
        page = pageGo->GetComponent<HeroEquipPage>();
        ASSERT_NE(page, nullptr);
    }
    // The slot is an index into mEquipImg, not a position: 0 is 21, 1 is 23 and 4 is 22. False
    // means either a hidden dot or no dot child at all.
    bool RedDot(std::size_t slot) const {
        auto button = page->mEquipImg[slot]->transform();
        for (int i = 0; i < button->childCount(); ++i) {
            auto child = button->GetChild(i)->gameObject();
            if (child->GetName().find("RedDot") != std::string::npos || child->GetName().find("RedPoint") != std::string::npos) {
                return child->activeSelf();
            }
        }
        return false;
    }
    std::vector<std::pair<std::int32_t, std::int64_t>> Wears() const {
        std::vector<std::pair<std::int32_t, std::int64_t>> out;
        for (const auto& r : server->SentOf<msg::troop::WearEquipReq>(Code::Msg_Troop_WearEquipReq)) out.emplace_back(r->position(), r->itemuid());
        return out;
    }
    std::shared_ptr<engine::GameObject> pageGo;
    std::shared_ptr<HeroEquipPage> page;
};

TEST_F(HeroEquipPageTest, SumsFollowSumTypeAndTheArmourSlotIsChosenFirst) {
    auto piece = EquipPiece(1, 10, 21);
    auto& props = *piece.mutable_equipinfo()->mutable_props();
    props[101] = 1.5f;  // power
    props[102] = 2.0f;  // horsemanship
    props[103] = 3.0f;  // archery
    props[104] = 4.0f;  // wisdom
    props[105] = 10.0f; // all four
    props[100] = 100.0f;
    props[106] = 100.0f;  // neither 0 nor 6 counts
    Hero({piece});
    Place();
    page->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(features::equipment::HeroEquipInstance::Instance().ChooseEquipPosition, 24);
    // Type 5 adds its 10 to all four sums, so power is 1.5 + 10 = 11.5 and horsemanship 2 + 10 =
    // 12; a stray 100 from type 0 or 6 would show at once.
    EXPECT_EQ(page->mPowerNum->text(), "11.5");
    EXPECT_EQ(page->mHorsemanshipNum->text(), "12");
    EXPECT_EQ(page->mArcheryNum->text(), "13");
    EXPECT_EQ(page->mWisdomNum->text(), "14");
    EXPECT_EQ(page->mAttackText->text(), "777");
}

TEST_F(HeroEquipPageTest, RedDotsMarkImprovableSlotsAndOnlyChangedSlotsFlash) {
    Hero({EquipPiece(1, 50, 21)});
    Bag({EquipPiece(2, 30, 22), EquipPiece(3, 50, 21), EquipPiece(4, 90, 23, 9)});  // 22 better; 21 equal; 23 above the level limit
    Place();
    page->OnShow(app::UIComponent::NoData());
    EXPECT_TRUE(RedDot(4));   // position 22
    EXPECT_FALSE(RedDot(0));  // 21: equal power is no better
    EXPECT_FALSE(RedDot(1));  // 23: level 9 above 5
    // The first fill has nothing earlier to compare with and must not flash; showing the same
    // pieces again must not either.
    EXPECT_EQ(page->flashes, 0);
    page->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(page->flashes, 0);
    Hero({EquipPiece(1, 50, 21), EquipPiece(5, 5, 26)});  // a new piece on 26: one slot changes
    page->OnShow(app::UIComponent::NoData());
    EXPECT_EQ(page->flashes, 1);
}

TEST_F(HeroEquipPageTest, OneClickSendsOneWearAtATimeEachAfterItsHeroNotice) {
    Hero({EquipPiece(1, 10, 22)});
    // The piece for 25 comes before those for 22 in the bag, yet 22 is sent first, so bag order
    // matters between equal pieces of one position, not between positions. The level 9 piece for
    // 24 is over the limit and must not be sent.
    Bag({EquipPiece(7, 40, 25), EquipPiece(8, 60, 22), EquipPiece(9, 60, 22), EquipPiece(10, 5, 24, 9)});
    Place();
    page->OnShow(app::UIComponent::NoData());
    page->mUpBtn->Click();
    // 22 first (of two equal, the first in the bag), nothing more until the notice.
    EXPECT_EQ(Wears(), (std::vector<std::pair<std::int32_t, std::int64_t>>{{22, 8}}));
    Hero({EquipPiece(8, 60, 22)});
    EXPECT_EQ(Wears(), (std::vector<std::pair<std::int32_t, std::int64_t>>{{22, 8}, {25, 7}}));
    Hero({EquipPiece(8, 60, 22), EquipPiece(7, 40, 25)});
    // Both positions now wear their best piece, so this notice ends the run: no third request, the
    // flag off and the list empty.
    EXPECT_EQ(Wears().size(), 2u);
    EXPECT_FALSE(page->allEquip);
    EXPECT_TRUE(page->List_AllEquip.empty());
}

}  // namespace
