/*
 * Opens the UICompanionChangeEquip dialog on a test server and checks which pieces it lists, the
 * mode it picks, the request that confirming sends and the moment it closes. The fixture chooses
 * hero 50 and position 23; a test then sets the worn pieces with Hero and the bag with Bag before
 * calling Open. With a piece chosen, confirming only sends a request, and the dialog stays until a
 * hero message shows that the slot has changed. With nothing to choose, confirming closes it at
 * once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/equipment/ui/HeroEquipChangeScrollView.h"
#include "features/equipment/ui/UICompanionChangeEquip.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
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
using features::equipment::HeroEquipChangeNode;
using features::equipment::HeroEquipInstance;
using features::equipment::UICompanionChangeEquip;
using features::heroes::TroopInstance;
using Mode = UICompanionChangeEquip::Mode;
using Code = msg::MsgCode;

class ChangeEquipTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        ExcelToProtobuf::Item row;
        row.set_type(2);
        // The name is a text key, not the text: the tip resolves it to "Sword" and puts that into
        // {0}, giving "Wearing Sword".
        row.set_name("item_sword");
        row.set_icon("icon_201");
        AddRow("Table_Item", tables_test::Entry(201, row));
        AddText("item_sword", "Sword");
        AddText("tips_hero_equip_wear", "Wearing {0}");
        AddText("tips_hero_equip_remove", "Removed {0}");
        // show_type decides the format: type 1 prints the number as it is, so 12.5 becomes
        // "+12.5", and type 2 prints a percentage, so 0.125 becomes "+12.5%".
        ExcelToProtobuf::Property flat, share;
        flat.set_desc("p_flat");
        flat.set_show_type(1);
        share.set_desc("p_share");
        share.set_show_type(2);
        AddRow("Table_Property", tables_test::Entry(1, flat));
        AddRow("Table_Property", tables_test::Entry(2, share));
        // The tests count on a level limit of 5: a free piece of level 5 is listed and one of
        // level 6 is not.
        AddLevel(0, 0, 5);
        SetRows({{UICompanionChangeEquip::kName, 0, false}});
        AddTemplate(UICompanionChangeEquip::kName, ShippedTemplate(std::string("screens/") + UICompanionChangeEquip::kName));
        UsePack();
        features::ItemInstance::InstallHooks();
        TroopInstance::Instance().Init();
        // The dialog takes hero and position from these shared fields, so they have to be set
        // before Open. Hero 50 itself is injected by each test.
        TroopInstance::Instance().HeroAllChoose = 50;
        HeroEquipInstance::Instance().ChooseEquipPosition = 23;
        Hero(60, {});
    }
    // The message carries everything the hero wears, so it replaces the former state: Hero(50, {})
    // takes off whatever hero 50 had on.
    void Hero(std::int32_t id, const std::vector<msg::structs::ItemInfo>& worn) {
        msg::troop::HeroNtf ntf;
        ntf.mutable_hero()->set_cfgid(id);
        for (const auto& w : worn) *ntf.mutable_hero()->add_equips() = w;
        server->Inject(Code::Msg_Troop_HeroNtf, ntf);
    }
    void Bag(const std::vector<msg::structs::ItemInfo>& items) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    void Open() {
        app::UIManager::Instance().ShowUIAsync(UICompanionChangeEquip::kName, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        // The dialog is opened asynchronously, so frames have to pass before FindOpen can return
        // it.
        Step(2);
        auto go = app::UIManager::Instance().FindOpen(UICompanionChangeEquip::kName);
        ASSERT_NE(go, nullptr);
        dialog = go->GetComponent<UICompanionChangeEquip>();
        ASSERT_NE(dialog, nullptr);
    }
    // Asks the manager and not the dialog member, since that shared pointer keeps the component
    // alive after the dialog has closed.
    bool IsOpen() const { return app::UIManager::Instance().FindOpen(UICompanionChangeEquip::kName) != nullptr; }
    // Keeps the order of the scroll view's data, so comparing the result checks sorting as well as
    // filtering.
    std::vector<std::int64_t> Listed() const {
        std::vector<std::int64_t> out;
        for (const auto& i : dialog->mHeroEquipChangeScrollView->dataList) out.push_back(i->uid());
        return out;
    }
    // Takes the row index in the list, not a uid. at() throws if that row has not been built.
    std::shared_ptr<HeroEquipChangeNode> Node(std::size_t i) const {
        return dialog->mHeroEquipChangeScrollView->nodeList.at(i)->GetComponent<HeroEquipChangeNode>();
    }
    std::shared_ptr<UICompanionChangeEquip> dialog;
};

TEST_F(ChangeEquipTest, AnEmptySlotWithNothingListableCancelsWithoutARequest) {
    Hero(50, {});
    Bag({EquipPiece(9, 100, 23, 6)});  // above the level limit
    Open();
    EXPECT_EQ(dialog->mode, Mode::NoChoice);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(dialog->mConfimText->text(), app::TableManager::Instance().GetLocalString("ui_change_equip_btn_cancel"));
    EXPECT_EQ(dialog->mMiddleTitle->text(), app::TableManager::Instance().GetLocalString("ui_change_equip_txt_choose"));
    EXPECT_EQ(dialog->mAttackText->text(), "0");
    // No server answer is injected after this click, so the dialog must close by itself.
    dialog->mConfimBtn->Click();
    Step(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(server->sent().empty());
}

TEST_F(ChangeEquipTest, WearModePreselectsTheStrongestFreePieceAndClosesOnlyOnItsOwnSlotChange) {
    Hero(50, {});
    Hero(60, {EquipPiece(3, 500)});  // another hero's piece: listed, never preselected
    Bag({EquipPiece(1, 100, 23, 5), EquipPiece(2, 300), EquipPiece(4, 300)});
    Open();
    // Strongest first: 300, 300, then 100. Uid 3 is stronger at 500, but hero 60 wears it and it
    // is not in the expected list. The top entry, uid 2, becomes the choice.
    EXPECT_EQ(Listed(), (std::vector<std::int64_t>{2, 4, 1}));
    EXPECT_EQ(HeroEquipInstance::Instance().ChooseHeroEquipUid, 2);
    EXPECT_EQ(dialog->mode, Mode::Wear);
    dialog->mConfimBtn->Click();
    auto wears = server->SentOf<msg::troop::WearEquipReq>(Code::Msg_Troop_WearEquipReq);
    ASSERT_EQ(wears.size(), 1u);
    EXPECT_EQ(wears[0]->heroid(), 50);
    EXPECT_EQ(wears[0]->position(), 23);
    EXPECT_EQ(wears[0]->itemuid(), 2);
    // Another hero's change, and the chosen hero wearing something else, leave it open.
    Hero(60, {EquipPiece(3, 500), EquipPiece(8, 1, 21, 1)});
    // This is the right hero and the right position, but with uid 4 where uid 2 was requested, so
    // it does not count as the answer.
    Hero(50, {EquipPiece(4, 300)});
    EXPECT_TRUE(IsOpen());
    // Listening starts only here, so the single event expected below belongs to the next hero
    // message and not to the two before it.
    Listen(core::HeroEquipChange);
    Hero(50, {EquipPiece(2, 300)});
    Step(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(tipRoot->shown.back(), "tip:Wearing Sword");
    EXPECT_EQ(events, (std::vector<std::string>{"31120"}));
}

TEST_F(ChangeEquipTest, AWornSlotReplacesThenStripsWhenTheWornPieceIsChosen) {
    auto worn = EquipPiece(1, 200, 23, 9);  // the hero's own piece is listed whatever its level
    (*worn.mutable_equipinfo()->mutable_props())[2] = 0.125f;
    Hero(50, {worn});
    auto better = EquipPiece(2, 400);
    (*better.mutable_equipinfo()->mutable_props())[1] = 12.5f;
    (*better.mutable_equipinfo()->mutable_props())[2] = 0.125f;
    Bag({better, EquipPiece(3, 100)});
    Open();
    // The hero's own piece leads although its 200 is below the 400 of uid 2; the others follow by
    // strength.
    EXPECT_EQ(Listed(), (std::vector<std::int64_t>{1, 2, 3}));  // own piece first
    // The worn piece is at the top but is not the preselected one: uid 2 is, which is why the mode
    // is Replace and the second number reads 400.
    EXPECT_EQ(dialog->mode, Mode::Replace);
    EXPECT_EQ(dialog->mAttackText->text(), "200");
    EXPECT_EQ(dialog->mAttackNum->text(), "400");
    // Builds the path from the row number, so num(1) reads Root/Top/Item1/mItem1Num.
    auto num = [&](int n) { return dialog->transform()->Find("Root/Top/Item" + std::to_string(n) + "/mItem" + std::to_string(n) + "Num")->gameObject()->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(num(1), "+12.5");
    // Both pieces have 0.125 for property 2, so a difference between them would be 0; the row
    // shows the piece's own value.
    EXPECT_EQ(num(2), "+12.5%");
    // Choosing the worn piece: strip mode; a second tap on it publishes nothing.
    Node(0)->mItem->GetComponent<engine::Button>()->Click();
    // The mode follows the choice: picking the piece already in the slot leaves nothing to
    // replace, so confirming now removes it.
    EXPECT_EQ(dialog->mode, Mode::Strip);
    // Subscribed after the first tap, so that tap's own event cannot fill the list that must stay
    // empty.
    Listen(core::HeroEquipChoose);
    Node(0)->mItem->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(events.empty());
    dialog->mConfimBtn->Click();
    auto strips = server->SentOf<msg::troop::StripEquipReq>(Code::Msg_Troop_StripEquipReq);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0]->position(), 23);
    // Hero 50 now wears nothing, which is the change the strip request was waiting for. The tip
    // still names the piece, although this message no longer contains it.
    Hero(50, {});
    Step(2);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(tipRoot->shown.back(), "tip:Removed Sword");
}

}  // namespace
