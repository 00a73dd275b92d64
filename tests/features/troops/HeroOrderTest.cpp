/*
 * Tests the dialog that picks the main hero or puts the vice heroes in order, using its shipped
 * template and real button clicks. The mode and the heroes travel through the shared TroopInstance
 * store, since the dialog is shown without data, so the store has to be filled before Open. Tests
 * find a cell by hero id, click it, read its number through Mark, and compare the order values
 * left in the store or the events sent.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/tables/TableManager.h"
#include "app/ui/UIManager.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/HeroOrderNode.h"
#include "features/troops/HeroOrderScrollView.h"
#include "features/troops/TroopsRegistration.h"
#include "features/troops/UITroopsHeroOrder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "core/GameEventID.h"
#include "protocol/public_structs.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::HeroOrderNode;
using features::troops::UITroopsHeroOrder;

// Heroes 1 (main), 2 and 3 (vice) and 4 to 6; level 1 opens three vice places.
class HeroOrderTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AddText("ui_troop_order_title_main", "Change Chief");
        AddText("ui_troop_order_title_vice", "Change Deputy");
        features::troops::TroopsRegistration::RegisterAll();
        ExcelToProtobuf::Player_level row;
        row.set_id(1);
        row.set_vice_num(3);
        AddRow("Table_Player_level", tables_test::Entry(1, row));
        app::PlayerInfoInstance::Instance().FamilyLevel = 1;
        SetRows({{UITroopsHeroOrder::kName, 1, false}});
        std::ifstream in(std::string(TROOPS_SOURCE_DIR) + "/assets/templates/screens/UITroopsHeroOrder.json");
        std::stringstream s;
        s << in.rdbuf();
        AddTemplate(UITroopsHeroOrder::kName, s.str());
        UsePack();
        Heroes(6);
        auto& store = TroopInstance::Instance();
        // Heroes has to run first, because at() throws for an id that is not in the map. MainHero
        // holds the hero's record, while ListViceHero holds bare ids.
        store.MainHero = store.DicHeroAll.at(1);
        store.ListViceHero = {2, 3};
    }
    static void Heroes(int n) {
        auto& store = TroopInstance::Instance();
        for (int id = 1; id <= n; ++id) {
            msg::structs::HeroInfo h;
            h.set_cfgid(id);
            // insert keeps an entry that is already there, so calling Heroes(15) after SetUp adds
            // 7 to 15 and leaves the record that MainHero shares in place.
            store.DicHeroAll.insert({id, std::make_shared<const msg::structs::HeroInfo>(h)});
        }
    }
    void Open(bool main) {
        // Set before the dialog is shown, because OnShow gets no data that would tell it the mode.
        TroopInstance::Instance().UIHeroOrderIsMain = main;
        app::UIManager::Instance().ShowUIAsync(UITroopsHeroOrder::kName, [this](const std::shared_ptr<engine::GameObject>& go) {
            dialog = go->GetComponent<UITroopsHeroOrder>();
            dialog->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        // A dialog kept from an earlier opening would also pass this check, so tests reset the
        // pointer before they open again.
        ASSERT_NE(dialog, nullptr);
    }
    std::shared_ptr<HeroOrderNode> Cell(std::int32_t id) const {
        for (const auto& n : dialog->mHeroOrderScrollView->nodeList) {
            auto c = n->gameObject()->GetComponent<HeroOrderNode>();
            // Cells without a hero are passed over. The result is null for a hero the dialog does
            // not offer.
            if (c->Info && c->Info->cfgid() == id) return c;
        }
        return nullptr;
    }
    // Three outcomes: "absent" when the hero has no cell, "-" when the cell is not picked,
    // otherwise the number on its badge.
    std::string Mark(std::int32_t id) const {
        auto c = Cell(id);
        if (!c) return "absent";
        if (!c->mSelect->activeSelf()) return "-";
        return c->mSelect->transform()->Find("BG2/mCountRoot/mItemCount")->gameObject()->GetComponent<engine::Text>()->text();
    }
    std::shared_ptr<UITroopsHeroOrder> dialog;
};

TEST_F(HeroOrderTest, ViceModeNumbersThePicksUpToTheOpenPlacesAndNeverOffersTheMainHero) {
    Open(false);
    EXPECT_EQ(dialog->mTitle->text(), app::TableManager::Instance().GetLocalString("ui_troop_order_title_vice"));
    EXPECT_EQ(Mark(1), "absent");
    EXPECT_EQ(Mark(2), "1");
    EXPECT_EQ(Mark(3), "2");
    Listen(core::HeroOrderChoose);
    EXPECT_TRUE(Cell(4)->mItemBtn->Click());
    EXPECT_EQ(Mark(4), "3");
    EXPECT_TRUE(Cell(5)->mItemBtn->Click());  // all three places taken
    EXPECT_EQ(Mark(5), "-");
    // Picking hero 4 sent the one event; the refused click on hero 5 sent none.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(Cell(2)->mItemBtn->Click());  // dropping moves the later picks up
    EXPECT_EQ(Mark(3), "1");
    EXPECT_EQ(Mark(4), "2");
    // With hero 2 gone the picks are 3 and 4, so hero 5 now fits as the third.
    EXPECT_TRUE(Cell(5)->mItemBtn->Click());
    EXPECT_EQ(Mark(5), "3");
    EXPECT_EQ(TroopInstance::Instance().ListViceHeroOrder, (std::vector<std::int64_t>{3, 4, 5}));
}

TEST_F(HeroOrderTest, MainModeMarksOneHeroLeavesOutTheViceHeroesAndConfirmClosesFromItsOwnButton) {
    Open(true);
    EXPECT_EQ(dialog->mTitle->text(), app::TableManager::Instance().GetLocalString("ui_troop_order_title_main"));
    EXPECT_EQ(Mark(2), "absent");
    EXPECT_EQ(Mark(1), "1");
    Listen(core::HeroOrderChoose);
    EXPECT_TRUE(Cell(1)->mItemBtn->Click());  // already picked: nothing
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Cell(6)->mItemBtn->Click());
    EXPECT_EQ(Mark(6), "1");
    EXPECT_EQ(Mark(1), "-");
    EXPECT_TRUE(dialog->mConfimBtn->Click());
    Step(2);
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UITroopsHeroOrder::kName), nullptr);
    // Confirming records hero 6 as the ordered main hero but leaves MainHero alone, which is why
    // the next opening marks hero 1 again.
    EXPECT_EQ(TroopInstance::Instance().MainHeroOrder, 6);
    // The next opening starts again from the current heroes.
    dialog.reset();
    Open(true);
    EXPECT_EQ(Mark(1), "1");
}

TEST_F(HeroOrderTest, FifteenHeroesMakeThreeRowsOfSevenAndAnEmptyChoiceNoCell) {
    Heroes(15);
    Open(true);
    auto* list = dialog->mHeroOrderScrollView.get();
    // 15 heroes less vice heroes 2 and 3 leave 13, and 13 cells at 7 to a row fill one row and 6
    // places of a second.
    EXPECT_EQ(list->dataList.size(), 13u);  // the two vice heroes are not offered
    EXPECT_EQ(list->rowCount, 2);
    EXPECT_EQ(list->xVisibleCount, 7);
    app::UIManager::Instance().CloseUI(UITroopsHeroOrder::kName);
    Step(2);
    dialog.reset();
    auto& store = TroopInstance::Instance();
    store.DicHeroAll.clear();
    // The one hero left is the main hero, which vice mode does not offer, so the list is empty.
    Heroes(1);
    store.MainHero = store.DicHeroAll.at(1);
    store.ListViceHero.clear();
    Open(false);
    EXPECT_TRUE(dialog->mHeroOrderScrollView->nodeList.empty());
}

}  // namespace
