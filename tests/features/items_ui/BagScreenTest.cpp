#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/city/CityInstance.h"
#include "features/heroes/TroopInstance.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "features/items/ui/RightInfo.h"
#include "features/items/ui/UIBagNew.h"
#include "features/items/ui/ItemInfo.h"
#include "features/items/ui/UIStorage.h"
#include "features/items/ui/UIBag.h"
#include "features/items/ui/ItemInfoVariants.h"
#include "features/items/ui/StorageGridScrollView.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "tables/item/Equip_attacher.pb.h"
#include "tables/item/Item_function.pb.h"
#include "features/shop/ShopInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/item.pb.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Property.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::ItemInstance;
using features::itemsui::BagItemNode;
using features::itemsui::UIBagNew;
using Code = msg::MsgCode;

std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(ITEMS_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Types in stored order: 3 (order 2), 2 (order 1, equipment), 1 (order 2), 9 (no tab).
// Items: 101..107 goods of type 1, 201 equipment, 301 of type 3 (none owned).
class BagScreenTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        AddType(3, true, 2);
        AddType(2, true, 1);
        AddType(1, true, 2);
        AddType(9, false, 0);
        for (int i = 101; i <= 107; ++i) AddItem(i, 1, i - 100);
        AddItem(201, 2, 1);
        AddItem(301, 3, 1);
        ExcelToProtobuf::Property share;
        share.set_desc("prop_atk");
        share.set_show_type(2);
        AddRow("Table_Property", tables_test::Entry(7, share));
        AddText("prop_atk", "Attack");
        AddConst(18, "equip_price", 2.0f);
        AddConst(59, "equip_power", 0.5f);
        AddText(features::shop::ShopInstance::kSellTipKey, "Sold {0} {1} for {2}");
        SetRows({{"UIBagNew", 0, false}, {"UIStorage", 0, false}, {"UIBag", 0, false}});
        for (const char* name : {"UIBagNew", "UIStorage", "UIBag"}) {
            const std::string json = Shipped(name);
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        UsePack();
        ItemInstance::Instance();
        features::heroes::TroopInstance::Instance().Init();
        features::shop::ShopInstance::Instance().Init();
        features::CityInstance::Instance().ReviveCityID = 12;
    }
    void AddType(std::int32_t id, bool tab, std::int32_t order) {
        ExcelToProtobuf::Item_type row;
        row.set_id(id);
        row.set_tab_show(tab);
        row.set_tab_order(order);
        row.set_icon("type_" + std::to_string(id));
        row.set_tab_desc("type_desc_" + std::to_string(id));
        AddRow("Table_Item_type", tables_test::Entry(id, row));
    }
    void AddItem(std::int32_t id, std::int32_t type, std::int32_t color) {
        ExcelToProtobuf::Item row;
        row.set_type(type);
        row.set_color(color);
        row.set_name("item_" + std::to_string(id));
        row.set_desc("desc_" + std::to_string(id));
        row.set_icon("icon_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
        AddText(row.name(), "Item" + std::to_string(id));
        AddText(row.desc(), "About" + std::to_string(id));
    }
    static msg::structs::ItemInfo Piece(std::int64_t uid, std::int32_t quality, float attack = 0.0f) {
        msg::structs::ItemInfo i;
        i.set_uid(uid);
        i.set_cfgid(201);
        i.set_count(1);
        auto* e = i.mutable_equipinfo();
        e->set_quality(quality);
        e->set_level(3);
        e->set_power(100);
        if (attack != 0.0f) (*e->mutable_props())[7] = attack;
        return i;
    }
    void Bag(const std::vector<msg::structs::ItemInfo>& items) {
        msg::item::PlayerBagNtf ntf;
        for (const auto& i : items) *ntf.add_items() = i;
        server->Inject(Code::Msg_Item_PlayerBagNtf, ntf);
    }
    void Open() {
        app::UIManager::Instance().ShowUIAsync(UIBagNew::kName, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<UIBagNew>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        auto go = app::UIManager::Instance().FindOpen(UIBagNew::kName);
        ASSERT_NE(go, nullptr);
        bag = go->GetComponent<UIBagNew>();
        ASSERT_NE(bag, nullptr);
    }
    std::vector<std::int64_t> Listed() const {
        std::vector<std::int64_t> out;
        for (const auto& i : bag->mBagGridScrollView->dataList) out.push_back(i->uid());
        return out;
    }
    std::shared_ptr<BagItemNode> Cell(std::size_t i) const {
        return bag->mBagGridScrollView->nodeList.at(i)->GetComponent<BagItemNode>();
    }
    std::vector<std::int64_t> SoldUids() const {
        std::vector<std::int64_t> out;
        for (const auto& r : server->SentOf<msg::city::SellItemReq>(Code::Msg_City_SellItemReq)) out.push_back(r->itemuid());
        return out;
    }
    std::shared_ptr<UIBagNew> bag;
};

TEST_F(BagScreenTest, OpensOnTheFirstTabAndListsEquipmentByQualityBagBeforeWorn) {
    // A (q2), B (q4), C (q2) in the bag; D (q4) worn by hero 50.
    Bag({Piece(1, 2), Piece(2, 4), Piece(3, 2)});
    msg::troop::HeroNtf hero;
    hero.mutable_hero()->set_cfgid(50);
    *hero.mutable_hero()->add_equips() = Piece(4, 4);
    server->Inject(Code::Msg_Troop_HeroNtf, hero);
    Open();
    EXPECT_EQ(bag->bs.curTypeSelect, 2);
    EXPECT_EQ(bag->mLeftTabScrollView->dataList, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(Listed(), (std::vector<std::int64_t>{2, 4, 1, 3}));
    ASSERT_NE(bag->bs.curItem, nullptr);
    EXPECT_EQ(bag->bs.curItem->uid(), 2);
    EXPECT_EQ(bag->mRightInfo->mObjName->text(), "Item201");
    EXPECT_TRUE(Cell(1)->mHeroItem->activeSelf());  // D's wearer badge
    EXPECT_FALSE(Cell(0)->mHeroItem->activeSelf());
    EXPECT_EQ(Cell(0)->mText->text(), "Lv.3");
    EXPECT_FALSE(Cell(0)->mItemStar->activeSelf());  // grid cells never show stars
    EXPECT_TRUE(bag->mRightInfo->mBagItemNode->mItemStar->activeSelf());
    EXPECT_TRUE(Cell(0)->mSelectImg->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(2)->mSelectImg->gameObject()->activeSelf());
    // A tap chooses without rebuilding; the tabs mark the chosen type.
    const auto cells = bag->mBagGridScrollView->nodeList;
    Cell(2)->mItem->Click();
    EXPECT_EQ(bag->bs.curItem->uid(), 1);
    EXPECT_EQ(bag->mBagGridScrollView->nodeList, cells);
    EXPECT_TRUE(bag->mLeftTabScrollView->cacheNodes[0]->mImg2->gameObject()->activeSelf());
    EXPECT_FALSE(bag->mLeftTabScrollView->cacheNodes[1]->mImg2->gameObject()->activeSelf());
}

TEST_F(BagScreenTest, SixColumnsMakeRowsAndCellsEnterAlongDiagonals) {
    std::vector<msg::structs::ItemInfo> goods;
    for (int i = 0; i < 7; ++i) {
        msg::structs::ItemInfo g;
        g.set_uid(10 + i);
        g.set_cfgid(101 + i);
        g.set_count(5);
        goods.push_back(g);
    }
    Bag(goods);
    Open();
    bag->mLeftTabScrollView->cacheNodes[2]->mItemTypeBtn->Click();  // type 1
    auto& grid = *bag->mBagGridScrollView;
    EXPECT_EQ(grid.rowCount, 2);
    EXPECT_EQ(grid.nodeList.size(), 7u);
    EXPECT_FLOAT_EQ(grid.content()->sizeDelta().y, (150.0f + 10.0f) * 2.0f - 700.0f);
    EXPECT_EQ(Listed().front(), 16);  // colour 7 first
    EXPECT_EQ(Cell(0)->mText->text(), "5");
    EXPECT_FLOAT_EQ(BagItemNode::EntranceDelay(0), 0.25f);
    EXPECT_FLOAT_EQ(BagItemNode::EntranceDelay(5), 0.75f);
    EXPECT_FLOAT_EQ(BagItemNode::EntranceDelay(6), 0.35f);
    // A type without items hides the panel, shows the tip and chooses nothing.
    bag->bs.curItem = nullptr;
    bag->mLeftTabScrollView->cacheNodes[1]->mItemTypeBtn->Click();  // type 3
    EXPECT_TRUE(grid.nodeList.empty());
    EXPECT_FALSE(bag->mRightInfo->gameObject()->activeSelf());
    EXPECT_TRUE(bag->mNothingTip->activeSelf());
    EXPECT_EQ(bag->bs.curItem, nullptr);
}

TEST_F(BagScreenTest, TheSellPanelPricesLinesAndSellsOnlyUnwornPiecesWithOneTipPerAnswer) {
    Bag({Piece(1, 3, 0.29f)});
    msg::troop::HeroNtf hero;
    hero.mutable_hero()->set_cfgid(50);
    *hero.mutable_hero()->add_equips() = Piece(4, 2);
    server->Inject(Code::Msg_Troop_HeroNtf, hero);
    Open();
    auto& panel = *bag->mRightInfo;
    ASSERT_EQ(panel.selectItemUid, 1);
    EXPECT_EQ(panel.mInfoDetails->text(), "Attack +29%\n");  // 0.29 x 100 in single precision
    EXPECT_EQ(panel.mSellNum->text(), "100");              // 2 x (0.5 x 100)
    EXPECT_TRUE(panel.canSell);
    panel.mSellBtn->Click();
    panel.mSellBtn->Click();
    EXPECT_EQ(SoldUids(), (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(server->SentOf<msg::city::SellItemReq>(Code::Msg_City_SellItemReq)[0]->citycfgid(), 12);
    // The worn piece: no lines (its description), and a tap sends nothing.
    Cell(1)->mItem->Click();
    EXPECT_EQ(panel.mInfoDetails->text(), "About201");
    EXPECT_FALSE(panel.canSell);
    panel.mSellBtn->Click();
    EXPECT_EQ(SoldUids().size(), 2u);
    // Shown several times, the panel tells one answer once.
    Cell(0)->mItem->Click();
    Cell(0)->mItem->Click();
    msg::city::SellItemAck ack;
    ack.set_itemcfgid(201);
    ack.set_itemequipquality(3);
    ack.set_addcoin(100);
    const auto before = tipRoot->shown.size();
    server->Inject(Code::Msg_City_SellItemAck, ack);
    EXPECT_EQ(tipRoot->shown.size(), before + 1);
    // The sale's removal brings the screen back to the first tab and its first item.
    bag->mLeftTabScrollView->cacheNodes[2]->mItemTypeBtn->Click();
    msg::item::ItemRemoveNtf removed;
    removed.add_itemuids(1);
    server->Inject(Code::Msg_Item_ItemRemoveNtf, removed);
    EXPECT_EQ(bag->bs.curTypeSelect, 2);
    EXPECT_EQ(Listed(), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(bag->bs.curItem->uid(), 4);
    // Closed, nothing of it answers any more.
    bag->mReturnBtn->Click();
    Step(2);
    const auto tips = tipRoot->shown.size();
    server->Inject(Code::Msg_City_SellItemAck, ack);
    EXPECT_EQ(tipRoot->shown.size(), tips);
    for (std::int32_t id : {core::Storage_LeftTypeTab_Change, core::Storage_Bag_ItemSel_Change}) {
        EXPECT_EQ(core::EventManager::Instance().SubscriberCount(id), 0u);
    }
}

class StorageScreenTest : public BagScreenTest {
protected:
    void OpenStorage() {
        app::UIManager::Instance().ShowUIAsync(features::itemsui::UIStorage::kName, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
        storage = app::UIManager::Instance().FindOpen(features::itemsui::UIStorage::kName)->GetComponent<features::itemsui::UIStorage>();
        ASSERT_NE(storage, nullptr);
    }
    std::shared_ptr<features::itemsui::UIStorage> storage;
};

TEST_F(StorageScreenTest, OpensOnItsOwnTypeWithTheFirstItemInTheDetailPanel) {
    msg::structs::ItemInfo goods;
    goods.set_uid(30);
    goods.set_cfgid(103);
    goods.set_count(4);
    Bag({goods, Piece(1, 2)});
    OpenStorage();
    EXPECT_EQ(storage->bs.curTypeSelect, 1);  // the tabs announced 2 before the screen listened
    EXPECT_TRUE(storage->mStorageTabSelImg->activeSelf());
    EXPECT_FALSE(storage->mBagTabSelImg->activeSelf());
    ASSERT_NE(storage->bs.curItem, nullptr);
    EXPECT_EQ(storage->bs.curItem->uid(), 30);
    EXPECT_EQ(storage->mItemInfo->mInfoTitle->text(), "Item103");
    EXPECT_TRUE(storage->mToBagBtn->gameObject()->activeSelf());
    storage->mLeftTabScrollView->cacheNodes[1]->mItemTypeBtn->Click();  // type 3: nothing owned
    EXPECT_FALSE(storage->mItemInfo->gameObject()->activeSelf());
    EXPECT_FALSE(storage->mToBagBtn->gameObject()->activeSelf());
}

TEST_F(StorageScreenTest, ClosingKeepsOtherScreensOnTheBag) {
    Listen(core::Bag_Item_Change);
    OpenStorage();
    storage->mReturnBtn->Click();
    Step(2);
    events.clear();
    msg::item::ItemChangeNtf change;
    *change.add_items() = Piece(1, 2);
    server->Inject(Code::Msg_Item_ItemChangeNtf, change);
    EXPECT_EQ(events, (std::vector<std::string>{"31011"}));
}

TEST_F(StorageScreenTest, TheDetailPanelShowsPowerAsInt32AndSkipsARowlessItem) {
    auto piece = Piece(1, 3, 0.53f);
    piece.mutable_equipinfo()->set_power(2147483648LL);
    Bag({piece});
    OpenStorage();
    storage->mLeftTabScrollView->cacheNodes[0]->mItemTypeBtn->Click();  // equipment
    auto& info = *storage->mItemInfo;
    EXPECT_EQ(info.mCount->text(), "-2147483648");
    EXPECT_EQ(info.mAdditionalPropertyDesc->text(), "Attack +52%\n");
    msg::structs::ItemInfo unknown;
    unknown.set_cfgid(999);
    info.Show(unknown);  // logged and skipped: the panel keeps the piece
    EXPECT_EQ(info.mInfoTitle->text(), "Item201");
}

TEST_F(BagScreenTest, TheOlderBagShowsAUseButtonOnlyForFunctionsThatOfferOne) {
    for (auto [id, show] : {std::pair{1, true}, {2, false}}) {
        ExcelToProtobuf::Item_function fn;
        fn.set_show_button(show);
        fn.set_button("btn_use");
        AddRow("Table_Item_function", tables_test::Entry(id, fn));
    }
    AddText("btn_use", "Use");
    for (auto [id, fn] : {std::pair{401, 1}, {402, 2}}) {
        ExcelToProtobuf::Item row;
        row.set_type(3);
        row.set_color(id == 401 ? 5 : 1);
        row.set_function(fn);
        row.set_name("item_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
    }
    msg::structs::ItemInfo a, b;
    a.set_uid(41);
    a.set_cfgid(401);
    a.set_count(1);
    b.set_uid(42);
    b.set_cfgid(402);
    b.set_count(1);
    Bag({a, b});
    app::UIManager::Instance().ShowUIAsync(features::itemsui::UIBag::kName, [](const std::shared_ptr<engine::GameObject>& go) {
        if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
    });
    Step(2);
    auto old = app::UIManager::Instance().FindOpen(features::itemsui::UIBag::kName)->GetComponent<features::itemsui::UIBag>();
    ASSERT_NE(old, nullptr);
    old->mLeftTabScrollView->cacheNodes[1]->mItemTypeBtn->Click();  // type 3
    ASSERT_EQ(old->bs.curItem->uid(), 41);
    EXPECT_TRUE(old->mUseBtn->gameObject()->activeSelf());
    EXPECT_EQ(old->mUseBtnText->text(), "Use");
    old->mUseBtn->Click();  // does nothing
    old->mBagGridScrollView->nodeList[1]->GetComponent<BagItemNode>()->mItem->Click();
    EXPECT_EQ(old->bs.curItem->uid(), 42);
    EXPECT_FALSE(old->mUseBtn->gameObject()->activeSelf());
    EXPECT_TRUE(server->sent().empty());
    old->mLeftTabScrollView->cacheNodes[2]->mItemTypeBtn->Click();  // type 1: nothing owned
    EXPECT_FALSE(old->mItemInfo->gameObject()->activeSelf());
    EXPECT_TRUE(old->mNothingTip->activeSelf());
}

TEST_F(BagScreenTest, TheEquipmentPanelShowsUpToFourAttachmentLinesByPropertyId) {
    for (int id = 1; id <= 5; ++id) {
        ExcelToProtobuf::Equip_attacher a;
        a.set_name("att_" + std::to_string(id));
        AddRow("Table_Equip_attacher", tables_test::Entry(id, a));
        AddText("att_" + std::to_string(id), "A" + std::to_string(id));
    }
    auto panel = engine::GameObject::Create("ItemInfo_TypeEquip");
    auto info = engine::GameObject::Create("Info");
    info->transform()->SetParent(panel->transform(), false);
    for (int i = 1; i <= 4; ++i) {
        auto t = engine::GameObject::Create("mInfoText" + std::to_string(i));
        t->transform()->SetParent(info->transform(), false);
        t->AddComponent<engine::Text>();
    }
    auto topPart = engine::GameObject::Create("Top");
    topPart->transform()->SetParent(panel->transform(), false);
    auto hp = engine::GameObject::Create("mHp");
    hp->transform()->SetParent(topPart->transform(), false);
    hp->AddComponent<engine::Text>();
    auto view = panel->AddComponent<features::itemsui::ItemInfo_TypeEquip>();
    view->OnStart();
    auto piece = Piece(1, 3);
    piece.mutable_equipinfo()->set_power(2147483648LL);
    auto& props = *piece.mutable_equipinfo()->mutable_props();
    props[5] = 1.0f;
    props[2] = 12.9f;
    props[1] = -3.5f;
    props[4] = 7.0f;
    props[3] = 2.0f;
    view->Show(piece);
    EXPECT_EQ(view->mHp->text(), "-2147483648");
    EXPECT_EQ(view->mInfoText[0]->text(), "A1+-3");
    EXPECT_EQ(view->mInfoText[1]->text(), "A2+12");
    EXPECT_EQ(view->mInfoText[3]->text(), "A4+7");  // the fifth is not shown
    piece.mutable_equipinfo()->clear_props();
    view->Show(piece);
    EXPECT_FALSE(view->mInfoText[0]->gameObject()->activeSelf());
    engine::EngineObject::Destroy(panel);
}

TEST_F(BagScreenTest, TheStorageGridMakesOneCellPerItemAndLightsOnlyTheIdenticalRecord) {
    auto root = engine::GameObject::Create("StorageGridScrollView");
    auto viewport = engine::GameObject::Create("Viewport");
    viewport->transform()->SetParent(root->transform(), false);
    auto content = engine::GameObject::Create("Content");
    content->transform()->SetParent(viewport->transform(), false);
    content->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(440, 0));
    auto grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = engine::Vector2(100, 100);
    grid->spacing = engine::Vector2(10, 20);
    auto cell = engine::GameObject::Create("StorageItemNode");
    cell->transform()->SetParent(content->transform(), false);
    auto item = engine::GameObject::Create("mItem");
    item->transform()->SetParent(cell->transform(), false);
    item->AddComponent<engine::Button>();
    auto select = engine::GameObject::Create("mSelectImg");
    select->transform()->SetParent(item->transform(), false);
    select->AddComponent<engine::Image>();
    auto text = engine::GameObject::Create("mText");
    text->transform()->SetParent(item->transform(), false);
    text->AddComponent<engine::Text>();
    cell->AddComponent<features::itemsui::StorageItemNode>();
    auto view = root->AddComponent<features::itemsui::StorageGridScrollView>();
    view->OnStart();

    std::vector<msg::structs::ItemInfo> goods;
    for (int i = 0; i < 10; ++i) {
        msg::structs::ItemInfo g;
        g.set_uid(10 + i);
        g.set_cfgid(101);
        g.set_count(i == 0 ? 3000000000LL : 1);
        goods.push_back(g);
    }
    Bag(goods);
    view->Show(features::itemsui::BagSelectNew{1, nullptr, 0});
    ASSERT_EQ(view->cacheObjs.size(), 10u);
    EXPECT_FLOAT_EQ(view->content()->sizeDelta().y, 3 * (100.0f + 20.0f));  // four columns: 3 rows
    auto node = [&](std::size_t i) { return view->cacheObjs[i]->GetComponent<features::itemsui::StorageItemNode>(); };
    EXPECT_EQ(node(0)->mText->text(), "3000000000");
    // A copy with the same uid is not the record.
    auto copy = std::make_shared<msg::structs::ItemInfo>(*node(0)->curItem);
    core::EventManager::Instance().Publish<std::shared_ptr<msg::structs::ItemInfo>>(core::Storage_Bag_ItemSel_Change, copy);
    EXPECT_FALSE(node(0)->mSelectImg->activeSelf());
    node(0)->mItem->Click();
    EXPECT_TRUE(node(0)->mSelectImg->activeSelf());
    // A second show replaces every cell; the template is no cell.
    const auto first = view->cacheObjs;
    view->Show(features::itemsui::BagSelectNew{1, nullptr, 0});
    for (const auto& c : first) EXPECT_FALSE(c->IsAlive());
    EXPECT_EQ(content->transform()->childCount(), 10);
    core::EventManager::Instance().RemoveAllSubscribe(core::Storage_Bag_ItemSel_Change);
    engine::EngineObject::Destroy(root);
}

}  // namespace
