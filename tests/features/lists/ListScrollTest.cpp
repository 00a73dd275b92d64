/*
 * Checks that scrolling lists, cut out of the screens' own JSON templates, show the right rows in
 * the right places after a scroll. Each list is described by one ListCase, whose callbacks fill
 * the data stores, show the list and read back which entry a node displays, so one test body
 * serves them all. That body measures the row pitch and the resting place of entry 0, scrolls the
 * content, and compares every active node with the place computed from its entry number. Data must
 * go in before the list is shown, and frames must be stepped before positions are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIBindingBase.h"
#include "app/ui/UIComponent.h"
#include "features/equipment/HeroEquipInstance.h"
#include "features/equipment/ui/EquipmentUiRegistration.h"
#include "features/equipment/ui/HeroEquipChangeScrollView.h"
#include "features/heroes/TroopInstance.h"
#include "features/heroes/ui/HeroesUiRegistration.h"
#include "features/heroes/ui/NewHeroListNode.h"
#include "features/heroes/ui/NewHeroListScrollView.h"
#include "features/heroes/ui/SelectPartnerItemNode.h"
#include "features/heroes/ui/SelectPartnerScrollView.h"
#include "features/items/ItemInstance.h"
#include "features/items/ui/BagGridScrollView.h"
#include "features/items/ui/ItemsUIRegistration.h"
#include "features/items/ui/LeftTabScrollView.h"
#include "features/shop/ShopInstance.h"
#include "features/shop/ui/ShopItemScrollView.h"
#include "features/shop/ui/ShopUiRegistration.h"
#include "features/troops/ChooseHeroNode.h"
#include "features/troops/ChooseHeroScrollView.h"
#include "features/troops/SoldierItem.h"
#include "features/troops/TroopsDetailScrollView.h"
#include "features/troops/TroopsRegistration.h"
#include "nlohmann/json.hpp"
#include "platform/engine/GameObject.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"
#include "tables/item/Shop.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using engine::GameObject;

// Searches depth first, a node before its children, so the first match in document order wins. The
// pointer leads into the JSON passed in and is good only as long as that document lives.
const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name) {
    // A node without a name reads as an empty string here and the search goes on below it. A name
    // that is not a string would make value() throw.
    if (node.value("name", "") == name) return &node;
    if (auto it = node.find("children"); it != node.end()) {
        for (const auto& c : *it) {
            if (const auto* f = FindNode(c, name)) return f;
        }
    }
    return nullptr;
}

// One list of a shipped screen: how to give it `n` entries numbered 0..n-1 in display order, how
// to show it, and which entry a node shows (-1 for a child that is no node).
struct ListCase {
    const char* name;
    // The base name of the screen's JSON file; `list` is the name of the node searched for inside
    // it.
    const char* screen;
    const char* list;
    // Chooses the axis for everything measured later: x and the left padding when true, y and the
    // top padding when false.
    bool horizontal;
    std::function<void(std::int32_t n)> data;
    std::function<void(GameObject& list)> show;
    // Called only after `show`, because the market grid reads its column count from the live
    // component instead of a constant.
    std::function<std::int32_t(GameObject& list)> columns;
    // Undoes the numbering that `data` used, so the two callbacks of a case must change together.
    std::function<std::int32_t(GameObject& node)> entry;
};

// The parameter is an index into Cases(), so each list runs as a test of its own with a fresh
// fixture.
class ListScrollTest : public testsupport::AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // All the UI classes are registered here, before a test body builds any list from a
        // template.
        ui::UIKitRegistration::RegisterAll();
        features::itemsui::ItemsUIRegistration::RegisterAll();
        features::equipment::EquipmentUiRegistration::RegisterAll();
        features::shop::ShopUiRegistration::RegisterAll();
        features::heroes::ui::HeroesUiRegistration::RegisterAll();
        features::troops::TroopsRegistration::RegisterAll();
        AddText("ui_txt_other", "Other");  // the cells read localised texts
        UsePack();
    }

    // The list standing alone, bound and started as in its screen.
    static std::shared_ptr<GameObject> ShippedList(const std::string& screen, const std::string& list) {
        // The templates are read from the source tree, whose root the build passes in as
        // LISTS_SOURCE_DIR.
        std::ifstream in(std::string(LISTS_SOURCE_DIR) + "/assets/templates/screens/" + screen + ".json");
        std::stringstream s;
        s << in.rdbuf();
        // With exceptions off, a missing file (empty text) or broken JSON gives a discarded value.
        // The function then returns null, which the test reports as a failed assertion.
        const auto json = nlohmann::json::parse(s.str(), nullptr, false);
        const auto* node = json.is_discarded() ? nullptr : FindNode(json, list);
        if (!node) return nullptr;
        // Only the list's own subtree is built, so nothing from the surrounding screen takes part
        // in the test.
        auto tmpl = engine::TemplateReader::BuildFromText(node->dump(), list);
        if (!tmpl) return nullptr;
        auto go = GameObject::Instantiate(tmpl, nullptr);
        // The template object is needed only until the copy exists; the copy is what gets bound
        // and returned.
        engine::EngineObject::Destroy(tmpl);
        app::UIBindingBase::BindTree(*go);
        return go;
    }

    // Adds one item row under the key `id`. The id also goes into the icon name, while the row's
    // own id field stays unset.
    void Item(std::int32_t id, std::int32_t type) {
        ExcelToProtobuf::Item row;
        row.set_type(type);
        row.set_color(1);
        row.set_icon("icon_" + std::to_string(id));
        AddRow("Table_Item", tables_test::Entry(id, row));
    }
    // Stores n heroes with configuration ids 1 to n, each under its own id. It touches only the
    // shared store and not the fixture, so the cases that use it need not capture `this`.
    static void Heroes(std::int32_t n) {
        auto& store = features::heroes::TroopInstance::Instance();
        for (std::int32_t i = 0; i < n; ++i) {
            msg::structs::HeroInfo h;
            h.set_cfgid(i + 1);
            store.DicHeroAll.insert_or_assign(i + 1, std::make_shared<const msg::structs::HeroInfo>(h));
        }
    }
    // The order here is tied to kNames, which is read with the same index. Several callbacks
    // capture `this`, so the cases must not outlive the fixture.
    std::vector<ListCase> Cases() {
        using namespace features;
        return {
            {"bag grid", "UIBagNew", "mBagGridScrollView", false,
             [this](std::int32_t n) {
                 // All entries share item row 1001 and are told apart by uid alone: entry 0 has
                 // uid 1, entry 359 has uid 360.
                 Item(1001, 1);
                 for (std::int32_t i = 0; i < n; ++i) {
                     auto item = std::make_shared<msg::structs::ItemInfo>();
                     item->set_uid(i + 1);
                     item->set_cfgid(1001);
                     item->set_count(1);
                     ItemInstance::Instance().PlayerItems.insert_or_assign(i + 1, item);
                 }
             },
             [](GameObject& list) { list.GetComponent<itemsui::BagGridScrollView>()->Show(itemsui::BagSelectNew{}); },
             [](GameObject&) { return itemsui::BagGridScrollView::kColumns; },
             [](GameObject& node) {
                 auto n = node.GetComponent<itemsui::BagItemNode>();
                 // A cell that holds no item counts as no entry, so the test skips it.
                 return n && n->curItem ? static_cast<std::int32_t>(n->curItem->uid() - 1) : -1;
             }},
            {"bag type tabs", "UIBagNew", "mLeftTabScrollView", false,
             [this](std::int32_t n) {
                 for (std::int32_t i = 0; i < n; ++i) {
                     ExcelToProtobuf::Item_type row;
                     row.set_id(i + 1);
                     row.set_tab_show(true);
                     // The order value rises with the id, which makes tab id 1 entry 0.
                     row.set_tab_order(i + 1);
                     AddRow("Table_Item_type", tables_test::Entry(i + 1, row));
                 }
             },
             [](GameObject& list) { list.GetComponent<itemsui::LeftTabScrollView>()->OnShow(app::UIComponent::NoData()); },
             [](GameObject&) { return 1; },
             [](GameObject& node) {
                 auto n = node.GetComponent<itemsui::LeftTabItemNode>();
                 return n ? n->id - 1 : -1;
             }},
            {"equipment change", "UICompanionChangeEquip", "mHeroEquipChangeScrollView", true,
             [this](std::int32_t n) {
                 Item(201, 2);
                 AddLevel(0, 0, 5);
                 for (std::int32_t i = 0; i < n; ++i) {
                     auto item = std::make_shared<msg::structs::ItemInfo>();
                     item->set_uid(i + 1);
                     item->set_cfgid(201);
                     item->set_count(1);
                     // The same position is chosen in the equipment store below, so that the items
                     // and the choice agree.
                     item->mutable_equipinfo()->set_position(23);
                     item->mutable_equipinfo()->set_level(1);
                     // With 360 entries the power runs from 100000 for uid 1 down to 99641 for uid
                     // 360, with no ties that would leave the order open.
                     item->mutable_equipinfo()->set_power(100000 - i);  // by power: the entry order
                     ItemInstance::Instance().PlayerItems.insert_or_assign(i + 1, item);
                 }
                 equipment::HeroEquipInstance::Instance().ChooseEquipPosition = 23;
             },
             [](GameObject& list) {
                 list.GetComponent<equipment::HeroEquipChangeScrollView>()->OnShow(app::UIComponent::NoData());
             },
             [](GameObject&) { return 1; },
             [](GameObject& node) {
                 auto n = node.GetComponent<equipment::HeroEquipChangeNode>();
                 return n && n->itemInfo ? static_cast<std::int32_t>(n->itemInfo->uid() - 1) : -1;
             }},
            {"market goods", "UIShop", "mShopItemScrollView", false,
             [this](std::int32_t n) {
                 Item(101, 1);
                 ExcelToProtobuf::Shop shop;
                 shop.set_id(11);
                 shop.set_item(101);
                 shop.set_num(1000);
                 shop.set_type(1);
                 AddRow("Table_Shop", tables_test::Entry(11, shop));
                 auto& store = shop::ShopInstance::Instance();
                 store.IsBuy = true;
                 // The tab number equals the type given to shop row 11 above.
                 store.ShopShowItemTab = 1;
                 for (std::int32_t i = 0; i < n; ++i) {
                     auto e = std::make_shared<shop::ShopItemData>();
                     // Every entry points at the one shop row. The map key, Index and uid (1000 +
                     // i) carry the entry number, and the uid is what the node is identified by
                     // later.
                     e->ShopID = 11;
                     e->Index = i;
                     auto info = std::make_shared<msg::structs::ItemInfo>();
                     info->set_cfgid(101);
                     info->set_uid(1000 + i);
                     e->ItemInfo = info;
                     store.DicShopItem.insert_or_assign(i, e);
                 }
             },
             [](GameObject& list) { list.GetComponent<shop::ShopItemScrollView>()->OnShow(app::UIComponent::NoData()); },
             [](GameObject& list) { return list.GetComponent<shop::ShopItemScrollView>()->xVisibleCount; },
             [](GameObject& node) {
                 auto n = node.GetComponent<shop::ShopItemNode>();
                 return n && n->Info ? static_cast<std::int32_t>(n->Info->ItemInfo->uid() - 1000) : -1;
             }},
            {"hero list", "UIHeroMain", "mNewHeroListScrollView", false, [](std::int32_t n) { Heroes(n); },
             [](GameObject& list) {
                 list.GetComponent<heroes::ui::NewHeroListScrollView>()->OnShow(app::UIComponent::NoData());
             },
             [](GameObject&) { return 1; },
             [](GameObject& node) {
                 auto n = node.GetComponent<heroes::ui::NewHeroListNode>();
                 // The node's own Index serves as the entry number, so the check is that Index and
                 // position agree.
                 return n ? n->Index : -1;
             }},
            {"partner grid", "UIHeroMain", "mSelectPartnerScrollView", false, [](std::int32_t n) { Heroes(n); },
             [](GameObject& list) {
                 list.GetComponent<heroes::ui::SelectPartnerScrollView>()->OnShow(app::UIComponent::NoData());
             },
             [](GameObject&) { return heroes::ui::SelectPartnerScrollView::kColumns; },
             [](GameObject& node) {
                 auto n = node.GetComponent<heroes::ui::SelectPartnerItemNode>();
                 return n ? n->Index : -1;
             }},
            {"hero chooser", "UITroopsNew", "mChooseHeroScrollView", false, [](std::int32_t n) { Heroes(n); },
             [](GameObject& list) { list.GetComponent<troops::ChooseHeroScrollView>()->OnShow(app::UIComponent::NoData()); },
             [](GameObject&) { return troops::ChooseHeroScrollView::kColumns; },
             [](GameObject& node) {
                 auto n = node.GetComponent<troops::ChooseHeroNode>();
                 return n ? n->Index : -1;
             }},
            {"soldier details", "UITroopsDetail", "mTroopsDetailScrollView", false,
             [this](std::int32_t n) {
                 // The key 1 must match the boxed 1 that the show callback passes to OnShow.
                 auto& kinds = heroes::TroopInstance::Instance().DicTypeInfos[1];
                 for (std::int32_t i = 0; i < n; ++i) {
                     // Entry 0 gets id 100000 and entry 359 gets 99641; the entry callback
                     // subtracts from 100000 to get the number back.
                     const std::int32_t id = 100000 - i;  // one level: higher ids first, the entry order
                     ExcelToProtobuf::Soldier row;
                     row.set_id(id);
                     row.set_level(1);
                     AddRow("Table_Soldier", tables_test::Entry(id, row));
                     msg::structs::SoldierInfo s;
                     s.set_soldiercfgid(id);
                     kinds.push_back(std::make_shared<const msg::structs::SoldierInfo>(s));
                 }
             },
             [](GameObject& list) {
                 list.GetComponent<troops::TroopsDetailScrollView>()->OnShow(core::BoxedValue::From<std::int32_t>(1));
             },
             [](GameObject&) { return 1; },
             [](GameObject& node) {
                 auto n = node.GetComponent<troops::SoldierItem>();
                 return n && n->curSoldierInfo ? 100000 - n->curSoldierInfo->soldiercfgid() : -1;
             }},
        };
    }
};

std::shared_ptr<engine::RectTransform> Rect(GameObject& go) { return go.GetComponent<engine::RectTransform>(); }

// Scrolled by whole rows (and half a row more), every list shows the row at the top of its view,
// and each node stands where its entry's row belongs: rows lie one pitch (cell and spacing) apart.
TEST_P(ListScrollTest, ScrolledByWholeRowsItShowsTheRowsThatAreInView) {
    const auto cases = Cases();
    // The parameter range and the table of cases are written separately, so the index is checked
    // before it is used.
    ASSERT_LT(static_cast<std::size_t>(GetParam()), cases.size());
    const ListCase& c = cases[static_cast<std::size_t>(GetParam())];
    {
        SCOPED_TRACE(c.name);
        auto go = ShippedList(c.screen, c.list);
        ASSERT_NE(go, nullptr);
        auto scroll = go->GetComponent<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        auto content = scroll->content();
        ASSERT_NE(content, nullptr);
        // Sixty rows' worth of entries in the widest grid (six columns): more than any pool holds.
        c.data(60 * 6);
        c.show(*go);
        // Read after the list is shown and used to turn an entry number into a row number.
        const std::int32_t columns = c.columns(*go);
        ASSERT_GE(columns, 1);
        Step(2);

        // The pitch along the list: the cell and the spacing of the content's layout.
        float pitch = 0.0f;
        // A grid states its cell size itself. A line layout knows only its spacing, so there the
        // size comes from a node.
        if (auto grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>()) {
            pitch = c.horizontal ? grid->cellSize.x + grid->spacing.x : grid->cellSize.y + grid->spacing.y;
        } else {
            auto line = content->gameObject()->GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
            ASSERT_NE(line, nullptr);
            // Stops at the first child that shows an entry, since that one sets the pitch.
            // Children that are no nodes are skipped, as their size says nothing about the rows.
            for (int i = 0; i < content->childCount() && pitch == 0.0f; ++i) {
                auto child = content->GetChild(i)->gameObject();
                if (c.entry(*child) < 0) continue;
                const auto size = Rect(*child)->sizeDelta();
                pitch = (c.horizontal ? size.x : size.y) + line->spacing;
            }
        }
        // A pitch of zero would give every row the same expected place and scroll the list
        // nowhere.
        ASSERT_GT(pitch, 0.0f);

        // Where entry 0's node stands at the top: the origin of the rows.
        auto along = [&](GameObject& node) {
            const auto p = node.transform()->localPosition();
            // Rows run downwards along negative y, so the sign is turned to make the distance grow
            // with the row number on both axes.
            return c.horizontal ? p.x : -p.y;
        };
        float origin = 0.0f;
        bool found = false;
        for (int i = 0; i < content->childCount(); ++i) {
            auto child = content->GetChild(i)->gameObject();
            // Taken before any scrolling, while entry 0 is on show. Inactive children are left out
            // because they are not part of what the list displays.
            if (child->activeSelf() && c.entry(*child) == 0) {
                origin = along(*child);
                found = true;
            }
        }
        ASSERT_TRUE(found);
        // A list may drop the inset its layout has at rest once rows scroll out (the market grid's
        // 10 px): positions are held to that, and to one pixel of rounding.
        auto layout = content->gameObject()->GetComponent<engine::LayoutGroup>();
        // A padding of 10 gives a slack of 11, and a list without a layout group is held to 1.
        const float inset = layout ? static_cast<float>(c.horizontal ? layout->padding.left : layout->padding.top) : 0.0f;
        const float slack = inset + 1.0f;

        // Each offset is counted from the start and not from the last scroll. With a pitch of 100,
        // k = 3 scrolls by 350, halfway through row 3, which spans 300 to 400; in a six-column
        // grid that row holds entries 18 to 23.
        for (const std::int32_t k : {1, 3, 20}) {
            SCOPED_TRACE(k);
            const float by = pitch * (static_cast<float>(k) + 0.5f);
            // To bring later rows into view the content moves left in a horizontal list and up in
            // a vertical one, hence the different signs.
            scroll->SetContentPosition(c.horizontal ? engine::Vector2(-by, 0.0f) : engine::Vector2(0.0f, by));
            Step(2);
            bool topShown = false;
            for (int i = 0; i < content->childCount(); ++i) {
                auto child = content->GetChild(i)->gameObject();
                const std::int32_t e = child->activeSelf() ? c.entry(*child) : -1;
                if (e < 0) continue;
                // Integer division drops the column: with six columns, entry 13 lies in row 2.
                const std::int32_t row = e / columns;
                topShown = topShown || row == k;
                // The scroll offset is not part of the expected value, because positions are
                // compared within the content that moves. Every active node is checked, including
                // those just outside the view.
                EXPECT_NEAR(along(*child) - origin, static_cast<float>(row) * pitch, slack) << "entry " << e;
            }
            // The position check alone would pass if no node were active, so at least one node of
            // the top row is required as well.
            EXPECT_TRUE(topShown) << "the row at the top of the view is not shown";
        }
        engine::EngineObject::Destroy(go);
        Step(1);
    }
}

// GoogleTest allows no spaces in test names, so the names in ListCase cannot be used here.
const char* const kNames[] = {"BagGrid", "BagTypeTabs", "EquipmentChange", "MarketGoods",
                              "HeroList", "PartnerGrid", "HeroChooser", "SoldierDetails"};
// The range is half open and gives the indices 0 to 7. A new case needs a higher end here and a
// new name above, or it will not run.
INSTANTIATE_TEST_SUITE_P(ShippedLists, ListScrollTest, ::testing::Range(0, 8),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kNames[info.param]); });

}  // namespace
