/*
 * Plays one visit to a city from start to end against a realm started with the city scenario:
 * recruiting soldiers, forging a piece of equipment and delivering an order. Each stage opens its
 * screen by name, waits until its content has arrived, clicks the real buttons and closes the
 * screen before the next stage begins. Replies and animations take time, so nearly every step is
 * followed by a RunUntil on the state the next step needs. The stages share one booted session, so
 * a failed ASSERT ends the whole run.
 */
#include <gtest/gtest.h>

#include "app/state/GameInstance.h"
#include "app/ui/UIManager.h"
#include "features/cityservices/ui/CityServicesUiRegistration.h"
#include "features/cityservices/ui/ForgeEquipPartBtn.h"
#include "features/cityservices/ui/ForgeEquiptem.h"
#include "features/cityservices/ui/RecruitSoldierGridScrollView.h"
#include "features/cityservices/ui/RecruitSoldierNode.h"
#include "features/cityservices/ui/TaskGridScrollView.h"
#include "features/cityservices/ui/TaskNode.h"
#include "features/cityservices/ui/UIBlacksmithShop.h"
#include "features/cityservices/ui/UIBlacksmithShopPop.h"
#include "features/cityservices/ui/UIPlantTaskOrder_New.h"
#include "features/cityservices/ui/UIRecruitSoldier.h"
#include "features/cityservices/ui/UIRecruit_GetSoldier.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/RewardInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/UIReward.h"
#include "features/tasks/TaskInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using namespace features::cityservices;

class CityRoadTest : public roadtest::RoadFixture {
protected:
    static constexpr std::int32_t kCity = 1002;

    // Hooks and screen classes are in place before the test boots the app, so they are ready when
    // the first replies and the first ShowUIAsync come.
    void SetUp() override {
        RoadFixture::SetUp();
        features::ItemInstance::InstallHooks();
        features::RewardInstance::InstallHooks();
        features::TaskInstance::InstallHooks();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        CityServicesUiRegistration::RegisterAll();
    }
    // Returns null while the screen is closed or lacks the component, which lets callers poll it
    // inside RunUntil.
    template <class T>
    static std::shared_ptr<T> Screen(const std::string& name) {
        auto go = app::UIManager::Instance().FindOpen(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Loading is asynchronous: the callback calls OnShow without data once the object exists, and
    // does nothing if it is null. Callers have to wait for the screen before they use it.
    static void OpenByName(const std::string& name) {
        app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
    }
};

TEST_F(CityRoadTest, RecruitsForgesAndDeliversAtTheVisitedCity) {
    StartRealm({"--scenario", "city"});
    Boot();
    auto& items = features::ItemInstance::Instance();
    // Reaching the map is not enough. Without coins and a soldier limit in the stores, the stages
    // below would start from zero values.
    ASSERT_TRUE(RunUntil([&items] { return OnWorldMap() && items.GetCoin() > 0 && features::heroes::TroopInstance::Instance().SoldierMaxCount > 0; }))
        << Steps();
    app::GameInstance::Instance().SetCurShowCityCfgID(kCity);

    // Recruit two slots of one kind: the pop-up counts 10 -> 12 and shows the powers.
    OpenByName(UIRecruitSoldier::kName);
    // The screen can be open before its grid is filled, and the clicks below index nodes 0 and 2,
    // so all three must exist first.
    ASSERT_TRUE(RunUntil([] {
        auto s = Screen<UIRecruitSoldier>(UIRecruitSoldier::kName);
        return s && s->mRecruitSoldierGridScrollView && s->mRecruitSoldierGridScrollView->nodeList.size() == 3;
    }));
    auto recruit = Screen<UIRecruitSoldier>(UIRecruitSoldier::kName);
    const auto& nodes = recruit->mRecruitSoldierGridScrollView->nodeList;
    nodes[0]->gameObject()->GetComponent<RecruitSoldierNode>()->mItem->Click();
    nodes[2]->gameObject()->GetComponent<RecruitSoldierNode>()->mItem->Click();  // slot 2 asks level 2
    recruit->mCompleteBtn->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<UIRecruit_GetSoldier>(UIRecruit_GetSoldier::kName) != nullptr; }));
    auto popup = Screen<UIRecruit_GetSoldier>(UIRecruit_GetSoldier::kName);
    EXPECT_EQ(popup->mNumberText1->text(), "10");
    EXPECT_EQ(popup->mNumberText2->text(), "12");
    EXPECT_EQ(popup->mAttackText1->text(), "1200");
    EXPECT_EQ(popup->mAttackText2->text(), "1450");
    // The pop-up opens before it can be closed, so the click waits for the flag.
    ASSERT_TRUE(RunUntil([popup] { return popup->CanClose; }));
    popup->mCloseBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIRecruit_GetSoldier::kName); }));
    recruit->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIRecruitSoldier::kName); }));

    // Forge once: boots at level 1 for the centre slot, then the three phases.
    OpenByName(UIBlacksmithShop::kName);
    ASSERT_TRUE(RunUntil([] { return Screen<UIBlacksmithShop>(UIBlacksmithShop::kName) != nullptr; }));
    auto forge = Screen<UIBlacksmithShop>(UIBlacksmithShop::kName);
    RunFor(0.2);
    forge->cells[4]->mButton->Click();
    ASSERT_TRUE(RunUntil([] { return Screen<UIBlacksmithShopPop>(UIBlacksmithShopPop::kName) != nullptr; }));
    auto pop = Screen<UIBlacksmithShopPop>(UIBlacksmithShopPop::kName);
    // Tab index 4 stands for equip part 5, the value read back from the kept order after the
    // reward closes.
    pop->tabs[4]->mButton->Click();
    pop->mCheckBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIBlacksmithShopPop::kName); }));
    EXPECT_EQ(forge->AllCost, 120);
    forge->mForgeBtn->Click();
    // Checked with no frame run in between: the cover has to be up as soon as the click returns.
    EXPECT_TRUE(forge->Covered());
    ASSERT_TRUE(RunUntil([forge] { return !forge->Covered(); }));
    // The flash rises and then fades with the reward pop-up's opening; closing the pop-up
    // brings the forge back with its order kept.
    ASSERT_TRUE(RunUntil([forge] { return forge->White->color().a > 0.5f; }));
    // This wait counts only after the one for the rise, because a flash that has not started yet
    // is just as clear as one that has faded.
    ASSERT_TRUE(RunUntil([forge] { return forge->White->color().a < 0.01f; }));
    std::shared_ptr<features::itemsui::UIReward> reward;
    // Fetches the screen anew on each try and keeps it in the outer variable, so the pointer is
    // set and touchable when the wait ends.
    ASSERT_TRUE(RunUntil([&reward] {
        reward = Screen<features::itemsui::UIReward>(features::itemsui::UIReward::kName);
        return reward && reward->CanTouch;
    })) << Steps();
    EXPECT_TRUE(Open(UIBlacksmithShop::kName));
    reward->mBG1->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(features::itemsui::UIReward::kName); })) << Steps();
    // Another second shows that the flash stays clear once the forge is in front again.
    RunFor(1.0);
    EXPECT_LT(forge->White->color().a, 0.01f);
    // The at() call throws if the centre slot's order was dropped, so a lost order fails here too.
    EXPECT_EQ(UIBlacksmithShop::Shared().orderDics.at(UIBlacksmithShop::kCentreSlot)->equipPart, 5);
    // The rings the result left grown and clear lie over nothing a finger can reach.
    const auto back = engine::UIHitTest::ScreenRect(*forge->mReturnBtn->gameObject()->GetComponent<engine::RectTransform>());
    ASSERT_TRUE(back);
    // Tests the middle of the return button's screen rectangle. Click() below goes straight to the
    // button, so this is the check that would notice another object lying on top of it.
    const auto top = engine::UIHitTest::Topmost({back->x + back->width / 2, back->y + back->height / 2});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject(), forge->mReturnBtn->gameObject()) << top->gameObject()->GetName();
    forge->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIBlacksmithShop::kName); }));

    // Deliver order 12 (its items are held) after choosing order 11 meanwhile.
    OpenByName(UIPlantTaskOrder_New::kName);
    ASSERT_TRUE(RunUntil([] {
        auto s = Screen<UIPlantTaskOrder_New>(UIPlantTaskOrder_New::kName);
        return s && s->mTaskGridScrollView && s->mTaskGridScrollView->nodeList.size() == 2;
    }));
    auto orders = Screen<UIPlantTaskOrder_New>(UIPlantTaskOrder_New::kName);
    // Looks the node up again on each call, so a cell asked for after the delivery comes from the
    // list as it is then.
    auto cell = [orders](std::size_t i) { return orders->mTaskGridScrollView->nodeList[i]->gameObject()->GetComponent<TaskNode>(); };
    cell(1)->mButton->Click();
    ASSERT_EQ(orders->ShowTaskID, 12);
    orders->mDeliveryBtn->Click();
    // The choice moves to order 11 right after the delivery of 12 was clicked, before any wait.
    // The result has to be booked on the order that was sent, not on the current ShowTaskID, so 12
    // finishes and 11 does not.
    cell(0)->mButton->Click();
    ASSERT_EQ(orders->ShowTaskID, 11);
    ASSERT_TRUE(RunUntil([] { return features::TaskInstance::Instance().DicTask.at(12).finish(); }));
    EXPECT_FALSE(features::TaskInstance::Instance().DicTask.at(11).finish());
    // The delivered order's own cell must show the change even though the other order is selected.
    EXPECT_TRUE(cell(1)->mType2->activeSelf());
    orders->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIPlantTaskOrder_New::kName); }));
}

}  // namespace
