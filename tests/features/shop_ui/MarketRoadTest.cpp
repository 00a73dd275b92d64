/*
 * Plays shop, bag and hero equipment screens end to end against a realm started with the "market"
 * scenario. Each test boots the client, polls until the stores hold the data it needs, presses
 * real buttons, then polls again for the state that the answer brings. The stores are singletons,
 * so the tests read results from them and from the realm's log rather than from injected messages.
 * Waiting on a condition matters throughout, because answers arrive some frames after a click.
 */
#include <gtest/gtest.h>

#include "app/resources/ResourceManager.h"
#include "app/ui/UIManager.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/equipment/ui/HeroEquipPage.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/RightInfo.h"
#include "features/items/ui/UIBagNew.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/shop/ui/UIShop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "protocol/troop.pb.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using features::shop::ShopInstance;
using features::shop::UIShop;

class MarketRoadTest : public roadtest::RoadFixture {
protected:
    // The base fixture goes first; screens and store hooks are then registered before a test boots
    // the client and asks for a screen by name.
    void SetUp() override {
        RoadFixture::SetUp();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::shop::ShopUiRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        features::ItemInstance::InstallHooks();
        ShopInstance::InstallHooks();
    }
    // Gives null while the screen is not open, so it can be polled inside RunUntil before the
    // asynchronous show has finished.
    static std::shared_ptr<UIShop> Shop() {
        auto go = app::UIManager::Instance().FindOpen(UIShop::kName);
        return go ? go->GetComponent<UIShop>() : nullptr;
    }
};

TEST_F(MarketRoadTest, TheMarketBuysTheLastUnitMovesTheChoiceAndSellsFromTheBag) {
    StartRealm({"--scenario", "market"});
    Boot();
    // The bag is awaited as well as the map, since the sale further down needs the wheat stack to
    // have arrived.
    ASSERT_TRUE(RunUntil([] { return OnWorldMap() && !features::ItemInstance::Instance().PlayerItems.empty(); })) << Steps();
    app::UIManager::Instance().ShowUIAsync(UIShop::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<UIShop>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    auto& store = ShopInstance::Instance();
    ASSERT_TRUE(RunUntil([&store] { return Shop() != nullptr && store.DicShopItem.size() == 3; }));
    auto shop = Shop();
    // Plants tab: slot 9001 (one unit left) comes first and is chosen.
    ASSERT_EQ(store.ShopShowItemTab, 1);
    ASSERT_EQ(store.ShopBuyChooseIndex, 1);
    shop->mBuyBtn->Click();
    // Buying the only unit of entry 1 leaves it sold out, so the choice moving to 2 is the sign
    // that the answer was handled.
    ASSERT_TRUE(RunUntil([&store] { return store.ShopBuyChooseIndex == 2; })) << Steps();
    // There is no further wait here: the flag must already be down by the time the choice has
    // moved.
    EXPECT_FALSE(shop->BtnClick_Waiting);

    // Sell mode: the wheat stack goes and the sale's tip is shown.
    shop->mTab2->Click();
    // Read straight after the tab click, so switching to sell mode has to pick an item without
    // waiting for the server.
    ASSERT_EQ(store.ShopSelfItemUid, 7001);
    shop->mBuyBtn->Click();
    ASSERT_TRUE(RunUntil([] { return features::ItemInstance::Instance().PlayerItems.count(7001) == 0; })) << Steps();
    // The item's removal and the answer to the sale are separate events, so the end of the wait is
    // polled on its own.
    ASSERT_TRUE(RunUntil([shop] { return !shop->BtnClick_Waiting; }));
    // With no other item left to choose in this tab, the uid falls back to 0.
    EXPECT_EQ(store.ShopSelfItemUid, 0);
    shop->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIShop::kName); }));
}

TEST_F(MarketRoadTest, OneClickEquipSendsOneWearPerSlotEachAfterItsHeroNotice) {
    StartRealm({"--scenario", "market"});
    Boot();
    auto& troop = features::heroes::TroopInstance::Instance();
    ASSERT_TRUE(RunUntil([&troop] { return OnWorldMap() && troop.DicHeroAll.count(10101) == 1 &&
                                           features::ItemInstance::Instance().PlayerItems.count(7004) == 1; }, 30.0)) << Steps();
    troop.HeroAllChoose = 10101;
    // The page stands on its own here; the hero screen will hold it by its class name.
    auto tpl = app::ResourceManager::Instance().LoadAsset<engine::GameObject>("HeroEquipPage");
    ASSERT_NE(tpl, nullptr);
    auto go = engine::GameObject::Instantiate(tpl, app::UIManager::Instance().HUDRoot()->transform(), false);
    // The page's class is bound only once the object has run, so GetComponent would find nothing
    // without this pause.
    RunFor(0.1);
    auto page = go->GetComponent<features::equipment::HeroEquipPage>();
    ASSERT_NE(page, nullptr);
    page->OnShow(app::UIComponent::NoData());
    page->mUpBtn->Click();
    // 21 goes first; 22 only after the hero notice that answers it, so the server takes them in turn.
    ASSERT_TRUE(RunUntil([&troop] {
        const auto* worn = features::equipment::HeroEquipInstance::GetHeroEquipByPosition(*troop.DicHeroAll.at(10101), 22);
        // Slot 22 is filled second, so seeing 7004 there means both wears have been answered.
        return worn != nullptr && worn->uid() == 7004;
    })) << Steps();
    EXPECT_TRUE(page->List_AllEquip.empty());
    EXPECT_FALSE(page->allEquip);
    const auto wears = game->Untaken("RECV 1305");
    // Must stop the test on a wrong count, because the next lines index both entries.
    ASSERT_EQ(wears.size(), 2u);
    EXPECT_NE(wears[0].find("itemUid: 7003"), std::string::npos) << wears[0];
    EXPECT_NE(wears[1].find("itemUid: 7004"), std::string::npos) << wears[1];
    // The page was instantiated by hand and not through UIManager, so the test has to remove it
    // itself.
    engine::EngineObject::Destroy(go);
}

TEST_F(MarketRoadTest, ASaleFromTheBagPanelGivesItsTipAndTheBagReturnsToItsFirstTab) {
    StartRealm({"--scenario", "market"});
    Boot();
    ASSERT_TRUE(RunUntil([] { return OnWorldMap() && features::ItemInstance::Instance().PlayerItems.count(7004) == 1; })) << Steps();
    app::UIManager::Instance().ShowUIAsync(features::itemsui::UIBagNew::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    ASSERT_TRUE(RunUntil([] { return Open(features::itemsui::UIBagNew::kName); }));
    auto bagGo = app::UIManager::Instance().FindOpen(features::itemsui::UIBagNew::kName);
    RunFor(0.2);  // the screen binds its class when it first runs
    auto bag = bagGo->GetComponent<features::itemsui::UIBagNew>();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->bs.curTypeSelect, 1);  // plants open first
    bag->SwitchType(2);                   // as a tap on the equipment tab does
    ASSERT_NE(bag->bs.curItem, nullptr);
    // The uid is copied before the sale, because the bag may change its current item once the sale
    // is answered.
    const auto sold = bag->bs.curItem->uid();
    const auto before = tips->shown.size();
    bag->mRightInfo->mSellBtn->Click();
    ASSERT_TRUE(RunUntil([sold] { return features::ItemInstance::Instance().PlayerItems.count(sold) == 0; })) << Steps();
    // Compared with the count taken before the click, so tips shown earlier during boot do not
    // satisfy the wait.
    ASSERT_TRUE(RunUntil([&] { return tips->shown.size() > before; }));
    EXPECT_EQ(bag->bs.curTypeSelect, 1);
    bag->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(features::itemsui::UIBagNew::kName); }));
}

}  // namespace
