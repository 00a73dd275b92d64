#include <gtest/gtest.h>

#include "app/ui/UIManager.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/shop/ui/UIShop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "tests/features/login/RoadFixture.h"

namespace {

using features::shop::ShopInstance;
using features::shop::UIShop;

class MarketRoadTest : public roadtest::RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::shop::ShopUiRegistration::RegisterAll();
        features::ItemInstance::InstallHooks();
        ShopInstance::InstallHooks();
    }
    static std::shared_ptr<UIShop> Shop() {
        auto go = app::UIManager::Instance().FindOpen(UIShop::kName);
        return go ? go->GetComponent<UIShop>() : nullptr;
    }
};

TEST_F(MarketRoadTest, TheMarketBuysTheLastUnitMovesTheChoiceAndSellsFromTheBag) {
    StartRealm({"--scenario", "market"});
    Boot();
    ASSERT_TRUE(RunUntil([] { return OnWorldMap() && !features::ItemInstance::Instance().PlayerItems.empty(); }, 30.0)) << Steps();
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
    ASSERT_TRUE(RunUntil([&store] { return store.ShopBuyChooseIndex == 2; })) << Steps();
    EXPECT_FALSE(shop->BtnClick_Waiting);

    // Sell mode: the wheat stack goes and the sale's tip is shown.
    shop->mTab2->Click();
    ASSERT_EQ(store.ShopSelfItemUid, 7001);
    shop->mBuyBtn->Click();
    ASSERT_TRUE(RunUntil([] { return features::ItemInstance::Instance().PlayerItems.count(7001) == 0; })) << Steps();
    ASSERT_TRUE(RunUntil([shop] { return !shop->BtnClick_Waiting; }));
    EXPECT_EQ(store.ShopSelfItemUid, 0);
    shop->mReturnBtn->Click();
    ASSERT_TRUE(RunUntil([] { return !Open(UIShop::kName); }));
}

}  // namespace
