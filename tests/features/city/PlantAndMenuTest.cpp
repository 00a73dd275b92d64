/*
 * Checks the plant store's arithmetic and table lookups, then the city menu that opens the task
 * order screen. The plant tests call the store directly against rows they add, while the menu test
 * builds a small prefab, shows it through the UI manager and clicks its buttons. There the order
 * matters: the menu must finish loading before OnShow binds the buttons, and OnHide has to undo
 * that binding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ui/UIClassRegistry.h"
#include "app/ui/UIManager.h"
#include "features/city/PlantInstance.h"
#include "features/city/ui/UITemCityMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/runtime/Exceptions.h"
#include "tables/city/Plant.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"

namespace {

using features::PlantInstance;

class PlantTest : public testsupport::AppFixture {};

// Steps are the whole minutes plus one, so 59 seconds give 1 and 60 give 2. The cost is steps
// times the table constant, rounded up: 0 seconds cost 1 * 2.5 = 2.5, so 3. Rounding each step by
// itself would make 120 seconds cost 9 instead of 8.
TEST_F(PlantTest, SpeedUpStepsAndCostsCountWholeMinutesPlusOne) {
    EXPECT_EQ(PlantInstance::SecondToSpeed(0.0f), 1);
    EXPECT_EQ(PlantInstance::SecondToSpeed(59.0f), 1);
    EXPECT_EQ(PlantInstance::SecondToSpeed(60.0f), 2);
    // Out of range and NaN take the checked conversion's result, never undefined behaviour.
    EXPECT_EQ(PlantInstance::SecondToSpeed(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
    EXPECT_EQ(PlantInstance::SecondToSpeed(1e30f), INT32_MIN);
    AddConst(71, "plant_speed_cost", 2.5f);
    EXPECT_EQ(PlantInstance::SecondToCost(0), 3);
    EXPECT_EQ(PlantInstance::SecondToCost(120), 8);  // 3 * 2.5 rounded up once
    // Clears the first constant so that id 71 can be added again with a value whose product no
    // longer fits an int32.
    tables->assets.erase("Table_Const");
    AddConst(71, "plant_speed_cost", 1e30f);
    EXPECT_EQ(PlantInstance::SecondToCost(0), INT32_MIN);
}

TEST_F(PlantTest, TheGrowthModelIsTheStageAssetOfTheSeedsRow) {
    ExcelToProtobuf::Plant row;
    row.set_id(3);
    row.set_asset_stage1("seed");
    row.set_asset_stage2("sprout");
    row.set_asset_stage3("ripe");
    AddRow("Table_Plant", tables_test::Entry(3, row));
    auto& plant = PlantInstance::Instance();
    EXPECT_EQ(plant.GetPanelModelStr(3, 1), "seed");
    EXPECT_EQ(plant.GetPanelModelStr(3, 2), "sprout");
    EXPECT_EQ(plant.GetPanelModelStr(3, 3), "ripe");
    EXPECT_EQ(plant.GetPanelModelStr(3, 0), "");
    EXPECT_EQ(plant.GetPanelModelStr(3, 4), "");
    // A stage outside 1 to 3 gives an empty name, but a seed without a row throws.
    EXPECT_THROW(plant.GetPanelModelStr(4, 1), platform::KeyNotFoundException);
}

TEST_F(PlantTest, TheCityMenuOpensTheTaskOrderScreenOnlyWhileShown) {
    const std::string buttons =
        R"({"name": "Root", "children": [{"name": "mBtnTask", "components": [{"type": "Button"}]},
                                          {"name": "mBtnPlant", "components": [{"type": "Button"}]}]})";
    AddTemplate("UITemCityMenu", R"({"name": "UITemCityMenu", "components": [{"type": "UIPanelBinding"}], "children": [)" +
                                     buttons + "]}");
    AddScreen(features::UITemCityMenu::kTaskOrderScreen);
    app::UIClassRegistry::Instance().Register<features::UITemCityMenu>("UITemCityMenu");
    RegisterScreens({features::UITemCityMenu::kTaskOrderScreen});
    SetRows({{"UITemCityMenu", 1, false}, {features::UITemCityMenu::kTaskOrderScreen, 1, false}});
    UsePack();
    std::shared_ptr<engine::GameObject> menu;
    // The callback runs once loading is done and writes to the local by reference, so the steps
    // below must come before the null check.
    ui().ShowUIAsync("UITemCityMenu", [&menu](const std::shared_ptr<engine::GameObject>& go) { menu = go; });
    Step(3);
    ASSERT_NE(menu, nullptr);
    auto screen = menu->GetComponent<features::UITemCityMenu>();
    ASSERT_NE(screen, nullptr);
    screen->OnShow(app::UIComponent::NoData());
    screen->OnShow(app::UIComponent::NoData());  // bound once however often shown
    ASSERT_NE(screen->mBtnTask, nullptr);
    screen->mBtnPlant->Click();
    screen->mBtnTask->Click();
    Step(3);
    EXPECT_NE(ui().FindOpen(features::UITemCityMenu::kTaskOrderScreen), nullptr);
    // Exactly one OnShow proves two things: the second OnShow of the menu added no second
    // listener, and the click on mBtnPlant did not open this screen.
    EXPECT_EQ(std::count(uitest::Events().begin(), uitest::Events().end(), std::string("UIPlantTaskOrder_New(Clone):OnShow 0")), 1)
        << testing::PrintToString(uitest::Events());
    // Closed first, since a screen still open from the earlier click would hide whether the last
    // click opened one.
    ui().CloseUI(features::UITemCityMenu::kTaskOrderScreen);
    screen->OnHide();
    // OnHide was called directly, so the button still exists and can be clicked; what must be gone
    // is its listener.
    screen->mBtnTask->Click();
    Step(3);
    EXPECT_EQ(ui().FindOpen(features::UITemCityMenu::kTaskOrderScreen), nullptr);
}

}  // namespace
