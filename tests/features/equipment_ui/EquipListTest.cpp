/*
 * Checks the equipment list on a live screen: the fixture opens the shipped template through the
 * UI manager, and the tests fill it with a hero, tap a cell and read back which cells are lit. A
 * tap is expected to move the selection, store the chosen position in the shared equipment
 * instance and open the change screen. The second test counts event subscribers, since a refill
 * must neither drop those of other parts nor leave doubles of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipScrollView.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "protocol/public_structs.pb.h"
#include "tests/features/equipment_ui/EquipTestSupport.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using equiptest::ShippedTemplate;
using features::equipment::EquipScrollView;
using features::equipment::HeroEquipInstance;

class EquipListTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (const auto& [key, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ui_hero_equip_slot_21", "Helmet"}, {"ui_hero_equip_slot_22", "Amulet"}, {"ui_hero_equip_slot_23", "Weapon"},
                 {"ui_hero_equip_slot_24", "Armour"}, {"ui_hero_equip_slot_25", "Boots"},  {"ui_hero_equip_slot_26", "Ring"},
                 {"ui_hero_equip_txt_none", "No equipment"}}) {
            AddText(key, text);
        }
        ui::UIKitRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        SetRows({{"EquipScrollView", 0, false}, {"UICompanionChangeEquip", 0, false}});
        AddTemplate("EquipScrollView", ShippedTemplate("ui/EquipScrollView"));
        AddScreen("UICompanionChangeEquip");
        RegisterScreens({"UICompanionChangeEquip"});
        UsePack();
        app::UIManager::Instance().ShowUIAsync("EquipScrollView", [](const std::shared_ptr<engine::GameObject>&) {});
        // The show is asynchronous, so frames must run before FindOpen can return the list screen.
        Step(2);
        list = app::UIManager::Instance().FindOpen("EquipScrollView")->GetComponent<EquipScrollView>();
        ASSERT_NE(list, nullptr);
    }
    // Names come in cell order and every lit cell is listed, so comparing with a one-element list
    // also proves that the other cells are dark.
    std::vector<std::string> Selected() const {
        std::vector<std::string> out;
        for (const auto& n : list->cacheObjs) {
            if (n->mSelectImg->activeSelf()) out.push_back(n->gameObject()->GetName());
        }
        return out;
    }
    std::shared_ptr<EquipScrollView> list;
};

TEST_F(EquipListTest, SixPositionsWithTheFirstChosenAndATapChoosingItsOwn) {
    auto hero = std::make_shared<msg::structs::HeroInfo>();
    hero->set_cfgid(50);
    list->Show(hero);
    ASSERT_EQ(list->cacheObjs.size(), 6u);
    EXPECT_EQ(list->dataList, (std::vector<std::int32_t>{21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(Selected(), (std::vector<std::string>{"21"}));
    // The hero wears nothing, yet each cell must still hold an item record, with cfgid 0, and not
    // a null pointer.
    for (const auto& n : list->cacheObjs) EXPECT_EQ(n->itemInfo->cfgid(), 0);
    // Two rows of three: (160 + 10) x 2.
    EXPECT_FLOAT_EQ(list->cacheObjs[0]->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().y, 340.0f);
    // Cells are indexed from 0, so cell 3 is position 21 + 3 = 24.
    list->cacheObjs[3]->mEquipItem->GetComponent<engine::Button>()->Click();
    Step(2);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"24"}));
    EXPECT_EQ(HeroEquipInstance::Instance().ChooseEquipPosition, 24);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UICompanionChangeEquip"), nullptr);
}

TEST_F(EquipListTest, AFillLeavesOtherPartsSubscribed) {
    Listen(core::HeroEquipChange);
    auto hero = std::make_shared<msg::structs::HeroInfo>();
    list->Show(hero);
    // The second fill is the point: cells that subscribed again without letting go of the first
    // subscription would push the count below past 7, and a fill that cleared the event for
    // everyone would lose the listener.
    list->Show(hero);
    events.clear();
    core::EventManager::Instance().Publish(core::HeroEquipChange);
    EXPECT_EQ(events, (std::vector<std::string>{"31120"}));
    EXPECT_EQ(core::EventManager::Instance().SubscriberCount(core::HeroEquipChange), 7u);  // six cells and the listener
}

}  // namespace
