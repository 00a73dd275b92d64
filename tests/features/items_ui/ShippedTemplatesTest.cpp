/*
 * Opens item screens and panels from templates read out of the built pack and checks that their
 * components find the child nodes they need and fill them. The fixture registers the UI types,
 * loads five templates and offers Open, which shows a screen by name and lets one frame pass. Open
 * hands over no data, so the tests call OnShow, OnStart or ShowItemData themselves and then look
 * nodes up by path. A node renamed in a template therefore surfaces here as a failed lookup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ui/UIManager.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/BagSlider.h"
#include "features/items/ui/ItemStar.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/RewardListScrollView.h"
#include "features/items/ui/Right.h"
#include "features/items/ui/TopResource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/runtime/ArrayList.h"
#include "platform/runtime/MessageObject.h"
#include "protocol/public_structs.pb.h"
#include "tables/item/Item.pb.h"
#include "tests/support/AppFixture.h"
#include "tests/support/BuiltPack.h"

namespace {

using namespace features::itemsui;

// The shipped templates hold every path their parts look up.
class ShippedTemplatesTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ItemsUIRegistration::RegisterAll();
        AddText("ui_txt_other", "Other");
        for (const char* name : {"TopResource", "RewardListScrollView", "ItemCell", "BagSlider", "Right"}) {
            const auto text = testsupport::ReadBuiltPackFile(std::string("ui/") + name + ".json");
            // Names the template that the pack lacks and leaves SetUp before the missing text is
            // dereferenced.
            ASSERT_TRUE(text) << name;
            AddTemplate(name, *text);
        }
        UsePack();
    }
    std::shared_ptr<engine::GameObject> Open(const std::string& name) {
        std::shared_ptr<engine::GameObject> opened;
        // The callback writes to a local variable by reference, so it has to run during the Step
        // below, before Open returns. If it never gets an object, the caller receives null and
        // must check for it.
        app::UIManager::Instance().ShowUIAsync(name, [&opened](const std::shared_ptr<engine::GameObject>& go) { opened = go; });
        Step();
        return opened;
    }
};

TEST_F(ShippedTemplatesTest, TheTopBarAndTheRewardListWorkFromTheirTemplates) {
    auto bar = Open("TopResource");
    ASSERT_NE(bar, nullptr);
    auto top = bar->GetComponent<TopResource>();
    ASSERT_NE(top, nullptr);
    top->OnShow(core::BoxedValue::From<std::int32_t>(0));
    EXPECT_EQ(bar->transform()->Find("mCoin/mCoinText")->gameObject()->GetComponent<engine::Text>()->text(), "0");
    EXPECT_FALSE(bar->transform()->Find("mPhysical")->gameObject()->activeSelf());

    ExcelToProtobuf::Item row;
    row.set_color(2);
    row.set_icon("icon_11");
    AddRow("Table_Item", tables_test::Entry(11, row));
    auto listObject = Open("RewardListScrollView");
    ASSERT_NE(listObject, nullptr);
    auto list = listObject->GetComponent<RewardListScrollView>();
    ASSERT_NE(list, nullptr);
    auto rewards = std::make_shared<platform::ArrayList>();
    // Counts run from 0 to 5, so the entries differ, and a "0" in the first node shows that it
    // holds the first entry.
    for (int i = 0; i < 6; ++i) {
        auto info = std::make_shared<msg::structs::ItemSimpleInfo>();
        info->set_itemcfgid(11);
        info->set_count(i);
        rewards->Add(platform::MessageObject::Wrap(info));
    }
    list->OnShow(core::BoxedValue::FromObject(rewards));
    // Six rewards are served by five nodes, one more than the four in view: the node count follows
    // the size of the view and not the length of the list.
    EXPECT_EQ(list->visibleCount, 4);
    ASSERT_EQ(list->nodeList.size(), 5u);
    auto first = list->nodeList[0]->transform();
    EXPECT_EQ(first->Find("mRewardItem/mIcon")->gameObject()->GetComponent<engine::Image>()->sprite(), "icon_11");
    EXPECT_EQ(first->Find("mRewardItem/NumBG/mNum")->gameObject()->GetComponent<engine::Text>()->text(), "0");
}

TEST_F(ShippedTemplatesTest, AnEquipmentCellDrivesItsStarRow) {
    ExcelToProtobuf::Item row;
    row.set_type(2);
    row.set_color(2);
    AddRow("Table_Item", tables_test::Entry(400, row));
    auto cell = Open("ItemCell");
    ASSERT_NE(cell, nullptr);
    Step();  // the star row's own binding
    msg::structs::ItemInfo piece;
    piece.set_uid(1);
    piece.set_cfgid(400);
    // Quality drives the number of stars: 3 must light the third star and leave the fourth off.
    piece.mutable_equipinfo()->set_quality(3);
    features::ItemInstance::Instance().ShowItemData(cell, &piece, false);
    auto stars = cell->transform()->Find("mItemStar");
    ASSERT_NE(stars->gameObject()->GetComponent<ItemStar>(), nullptr);
    EXPECT_TRUE(stars->Find("mStar3")->gameObject()->activeSelf());
    EXPECT_FALSE(stars->Find("mStar4")->gameObject()->activeSelf());
    EXPECT_EQ(stars->Find("mStar1")->localPosition().x, -20.0f);
}

// The two unhosted bag panels bind every part from their templates; the small panel's buy
// button stays bound to nothing while shown and loses its listeners when hidden.
TEST_F(ShippedTemplatesTest, TheCountBarAndTheSmallPanelBindFromTheirTemplates) {
    auto barObject = Open("BagSlider");
    ASSERT_NE(barObject, nullptr);
    auto bar = barObject->GetComponent<BagSlider>();
    ASSERT_NE(bar, nullptr);
    // OnStart is called by hand, and the part pointers are checked straight after it. One path
    // missing from the template would leave its pointer null and fail the combined check.
    bar->OnStart();
    EXPECT_TRUE(bar->mIcon && bar->mBagCount && bar->mTitle && bar->mBagSlider && bar->mListTitle);

    auto panelObject = Open("Right");
    ASSERT_NE(panelObject, nullptr);
    auto panel = panelObject->GetComponent<Right>();
    ASSERT_NE(panel, nullptr);
    panel->OnStart();
    EXPECT_TRUE(panel->mBuyText && panel->mBuyBtn && panel->mPriceText && panel->mInfoTitleText && panel->mObjName);
    EXPECT_NE(panel->mBagItemNode, nullptr);
    // Keeps the text that the panel has after OnStart, to show later that two shows and a click
    // leave it as it was.
    const std::string name = panel->mObjName->text();
    panel->OnShow(core::BoxedValue::From<std::int32_t>(7));
    panel->OnShow(app::UIComponent::NoData());
    // Two shows, one with a number and one without data, must still leave a single listener; if
    // they piled up, one click would run the handler twice.
    EXPECT_EQ(panel->mBuyBtn->onClick.GetListenerCount(), 1);
    EXPECT_TRUE(panel->mBuyBtn->Click());
    EXPECT_EQ(panel->mObjName->text(), name);
    panel->OnHide();
    EXPECT_EQ(panel->mBuyBtn->onClick.GetListenerCount(), 0);
}

}  // namespace
