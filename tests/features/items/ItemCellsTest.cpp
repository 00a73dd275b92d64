/*
 * Checks how the shared item store fills item cells for stacks, equipment, costs, rewards and
 * tavern heroes, along with its small table lookups. Tests build a cell out of plain engine
 * objects, pass it to the store with a message and then read back sprites, texts, visibility and
 * materials by path. One cell is often filled several times, because a refill must also remove
 * what the previous item left. Outline materials go through a queue in the store that advances
 * with time, so those tests step the frame loop by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/items/ItemInstance.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SoftMask.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/city.pb.h"
#include "protocol/item.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/item/Equip_position.pb.h"
#include "tables/item/Item_function.pb.h"
#include "tests/features/items/ItemsFixture.h"
#include "ui/UIFind.h"
#include "ui/UISweepLight.h"

namespace {

using features::ItemInstance;
using msg::structs::ItemInfo;

constexpr std::int32_t kHerb = 300;  // colour 3
constexpr std::int32_t kGem = 301;   // colour 5
constexpr std::int32_t kSword = 400; // equipment, colour 2

class ItemCellsTest : public itemstest::ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        AddItem({.id = kHerb, .color = 3, .name = "Herb"});
        AddItem({.id = kGem, .color = 5, .name = "Gem"});
        AddItem({.id = kSword, .color = 2, .name = "Sword", .type = 2});
        store();  // subscribed before the first notice
    }
    static ItemInstance& store() { return ItemInstance::Instance(); }

    // The RectTransform is added before parenting, and false keeps the child's local placement
    // instead of preserving its world position.
    static std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent,
                                                     const std::string& name) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // An item cell with every part the filling knows.
    static std::shared_ptr<engine::GameObject> Cell() {
        auto cell = engine::GameObject::Create("cell");
        cell->AddComponent<engine::RectTransform>();
        for (const char* image : {"mBG", "mIcon", "mLevelBG", "NumBG", "mLight", "mCircleLight"}) {
            Child(cell, image)->AddComponent<engine::Image>();
        }
        Child(cell, "mItemStar");
        Child(cell, "mName")->AddComponent<engine::Text>();
        // The number sits inside NumBG, hence the path NumBG/mNum and the need to create it after
        // the loop. Hiding NumBG therefore hides the number too.
        Child(cell->transform()->Find("NumBG")->gameObject(), "mNum")->AddComponent<engine::Text>();
        return cell;
    }
    // Image is the default type because most checks read a sprite or a material; texts name their
    // type explicitly.
    template <class T = engine::Image>
    static std::shared_ptr<T> Get(const std::shared_ptr<engine::GameObject>& cell, const std::string& path) {
        return ui::UIFind::Get<T>(cell->transform(), path);
    }
    // Reads the node's own flag, not whether its parents are visible. The node must exist, as the
    // result of the lookup is dereferenced.
    static bool Active(const std::shared_ptr<engine::GameObject>& cell, const std::string& path) {
        return ui::UIFind::Node(cell->transform(), path)->gameObject()->activeSelf();
    }
    // The light is recognised by a child named SweepLight under the image, so taking the light
    // away means that this child is gone.
    static bool HasLight(const std::shared_ptr<engine::Image>& image) {
        return image->transform()->Find("SweepLight") != nullptr;
    }
};

// The style picks the sprite family and the quality becomes a two-digit suffix: quality 5 in style
// 1 gives UI_Item_BG1_05. Styles outside 1 to 5, here 0 and 6, give an empty name.
TEST_F(ItemCellsTest, FrameSpritesByStyle) {
    struct Case {
        std::int32_t quality, style;
        const char* sprite;
    };
    for (const Case& c : {Case{5, 1, "UI_Item_BG1_05"}, Case{2, 2, "UI_Item_BG2_02"}, Case{3, 3, "UI_Frm_Info_BG_03"},
                          Case{4, 4, "UI_Img_Title_BG_04"}, Case{1, 5, "UI_Item_BG3_01"}, Case{2, 6, ""}, Case{2, 0, ""}}) {
        EXPECT_EQ(ItemInstance::GetItemBG(c.quality, c.style), c.sprite) << c.style;
    }
}

TEST_F(ItemCellsTest, CostsShowOwnedOverNeededInRedOrYellow) {
    msg::item::PlayerBagNtf bag;
    *bag.add_items() = Stack(1, kHerb, 3);
    // The bag notice is what gives the store its owned count of 3, so it has to arrive before a
    // cost is drawn.
    server->Inject(msg::MsgCode::Msg_Item_PlayerBagNtf, bag);
    auto cell = Cell();
    const ItemInfo five = Stack(0, kHerb, 5);
    const ItemInfo three = Stack(0, kHerb, 3);
    // The result says whether the cost can be paid: 3 owned against 5 needed is false and red,
    // while 3 against 3 is true, so an exact match is enough.
    EXPECT_FALSE(store().SetCostData(cell, &five));
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "<color=#FF0000FF>3/5</color>");
    EXPECT_EQ(Get(cell, "mIcon")->sprite(), "icon_300");
    EXPECT_EQ(Get(cell, "mBG")->sprite(), "UI_Item_BG1_03");
    // A cost cell shows neither name nor stars, though both parts exist in it.
    EXPECT_FALSE(Active(cell, "mName"));
    EXPECT_FALSE(Active(cell, "mItemStar"));
    EXPECT_TRUE(store().SetCostData(cell, &three));
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "<color=#FFEB04FF>3/3</color>");
    // Not an item record: false and the cell as it was.
    msg::structs::ItemSimpleInfo other;
    // The text from the previous call must survive, which shows that the message type is checked
    // before the cell is changed.
    EXPECT_FALSE(store().SetCostData(cell, &other));
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "<color=#FFEB04FF>3/3</color>");
}

TEST_F(ItemCellsTest, SweepLightsFromQualityFiveAndTheOutlineOnlyOnEquipmentIcons) {
    auto cell = Cell();
    ItemInfo piece = Piece(9, kSword, 5, 1);
    store().ShowItemData(cell, &piece, false);
    EXPECT_TRUE(HasLight(Get(cell, "mIcon")));
    EXPECT_TRUE(HasLight(Get(cell, "mBG")));
    // The icon gets a SoftMask along with its light.
    EXPECT_NE(Get(cell, "mIcon")->gameObject()->GetComponent<engine::SoftMask>(), nullptr);
    EXPECT_EQ(store().Wait_OutLight.size(), 0u);  // the first outline is given at once
    EXPECT_NE(Get(cell, "mIcon")->material(), nullptr);
    // The frame shares the sweep light but not the outline, which belongs to the icon alone.
    EXPECT_EQ(Get(cell, "mBG")->material(), nullptr);
    // A piece of equipment has no stack count to show, so the number box is switched off; the herb
    // stack drawn next has to switch it on again.
    EXPECT_FALSE(Active(cell, "NumBG"));
    EXPECT_EQ(Get(cell, "mBG")->sprite(), "UI_Item_BG1_05");  // the piece's quality, not the row's colour
    EXPECT_EQ(Get<engine::Text>(cell, "mName")->text(), "Sword");

    // Reused for a stack of quality 3: the overlay and the outline go.
    ItemInfo herb = Stack(1, kHerb, 7);
    // Cells are reused, so drawing a lower quality must actively undo the light and the outline
    // and not merely skip adding them.
    store().ShowItemData(cell, &herb, true);
    EXPECT_FALSE(HasLight(Get(cell, "mIcon")));
    EXPECT_EQ(Get(cell, "mIcon")->material(), nullptr);
    EXPECT_TRUE(Active(cell, "NumBG"));
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "7");
    EXPECT_EQ(Get<engine::Text>(cell, "mName")->text(), "");  // heroChange leaves the name empty

    // A non-equipment stack of quality 5 gets the light, never the outline.
    ItemInfo gem = Stack(2, kGem, 1);
    store().ShowItemData(cell, &gem, false);
    EXPECT_TRUE(HasLight(Get(cell, "mIcon")));
    // The icon carried no outline before this draw, so a null material here means that the gem was
    // not given one.
    EXPECT_EQ(Get(cell, "mIcon")->material(), nullptr);
    // An equipment piece of quality 0 shows the row's colour.
    ItemInfo plain = Piece(3, kSword, 0, 1);
    store().ShowItemData(cell, &plain, false);
    EXPECT_EQ(Get(cell, "mBG")->sprite(), "UI_Item_BG1_02");
}

TEST_F(ItemCellsTest, AnItemWithoutARowIsDrawnWithoutIconOverTheOldOne) {
    auto cell = Cell();
    ItemInfo herb = Stack(1, kHerb, 7);
    store().ShowItemData(cell, &herb, false);
    // Id 999 has no table row. The cell was filled with a herb just before, so an icon that was
    // merely left alone would still read icon_300.
    ItemInfo unknown = Stack(2, 999, 4);
    store().ShowItemData(cell, &unknown, false);
    EXPECT_EQ(Get(cell, "mIcon")->sprite(), "");
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "4");
    // Without a row there is no name to look up, so the id itself is shown.
    EXPECT_EQ(Get<engine::Text>(cell, "mName")->text(), "999");
    msg::structs::ItemSimpleInfo reward;
    reward.set_itemcfgid(999);
    reward.set_count(2);
    store().ShowRewardItem(cell, &reward, true);
    EXPECT_EQ(Get(cell, "mIcon")->sprite(), "");
    EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "2");
}

// A table's reward row and a network reward are different message types carrying the same id and
// count. Both must fill the cell identically, so one loop checks the two.
TEST_F(ItemCellsTest, RewardRowsOfEveryKindFillTheSameCell) {
    auto a = Cell();
    auto b = Cell();
    ExcelToProtobuf::JSON_Player_level_Reward level;
    level.set_id(kGem);
    level.set_count(3);
    msg::structs::ItemSimpleInfo simple;
    simple.set_itemcfgid(kGem);
    simple.set_count(3);
    store().ShowRewardItem(a, &level, false);
    store().ShowRewardItem(b, &simple, false);
    for (const auto& cell : {a, b}) {
        EXPECT_EQ(Get(cell, "mIcon")->sprite(), "icon_301");
        EXPECT_EQ(Get<engine::Text>(cell, "NumBG/mNum")->text(), "3");
        EXPECT_EQ(Get<engine::Text>(cell, "mName")->text(), "");
        EXPECT_TRUE(HasLight(Get(cell, "mIcon")));
        EXPECT_EQ(Get(cell, "mIcon")->material(), nullptr);  // reward cells never get the outline
        EXPECT_FALSE(Active(cell, "mLevelBG"));
    }
    // The last argument decides whether a reward shows its name; the same row gave an empty name
    // with false.
    store().ShowRewardItem(a, &level, true);
    EXPECT_EQ(Get<engine::Text>(a, "mName")->text(), "Gem");
}

TEST_F(ItemCellsTest, TenOutlinesOnePerStepAndADestroyedImageIsSkipped) {
    std::vector<std::shared_ptr<engine::GameObject>> icons;
    std::vector<std::shared_ptr<engine::Image>> images;
    for (int i = 0; i < 10; ++i) {
        icons.push_back(engine::GameObject::Create("icon" + std::to_string(i)));
        images.push_back(icons.back()->AddComponent<engine::Image>());
    }
    // All ten are added without a frame in between, so the first takes its outline immediately and
    // the other nine are queued.
    for (const auto& image : images) store().AddOutLight(image);
    // Counts the images that have a material; the comparison yields 0 or 1, which is added to the
    // sum.
    auto outlined = [&] {
        int n = 0;
        for (const auto& image : images) n += image->material() != nullptr;
        return n;
    };
    EXPECT_EQ(outlined(), 1);
    EXPECT_TRUE(store().waiting);
    // A shared pointer to the image is kept, so its material can still be read after its object
    // has been destroyed.
    auto gone = images[3];
    engine::EngineObject::Destroy(icons[3]);
    // Steps of 0.004 s: the next outline only once 0.01 s have passed.
    engine::FrameLoop::Instance().StepFrames(2, 0.004f);
    EXPECT_EQ(outlined(), 1);
    engine::FrameLoop::Instance().StepFrames(1, 0.004f);
    EXPECT_EQ(outlined(), 2);
    // Twenty rounds of 0.012 s are far more than the eight queued entries need, the destroyed one
    // included.
    for (int step = 0; step < 20; ++step) engine::FrameLoop::Instance().StepFrames(3, 0.004f);
    // Ten images less the destroyed one. Its entry must not stall the queue, which the two checks
    // on the empty queue and the cleared flag confirm.
    EXPECT_EQ(outlined(), 9);
    EXPECT_EQ(gone->material(), nullptr);
    EXPECT_TRUE(store().Wait_OutLight.empty());
    EXPECT_FALSE(store().waiting);
}

TEST_F(ItemCellsTest, ACellRedrawnWhileItsOutlineWaitsGetsNoStaleOutline) {
    // The first icon takes the outline at once; the cells behind it wait their turn.
    auto first = Cell();
    ItemInfo piece = Piece(9, kSword, 5, 1);
    store().ShowItemData(first, &piece, false);
    auto cell = Cell();
    // The outline slot was just taken by the first cell, so this icon has to wait, which gives the
    // test an entry to invalidate.
    store().ShowItemData(cell, &piece, false);
    ASSERT_EQ(store().Wait_OutLight.size(), 1u);
    // Recycled for a quality 3 stack before its turn, and for a quality 5 piece twice.
    ItemInfo herb = Stack(1, kHerb, 7);
    // The redraw takes the icon out of the queue at once. Left there, its turn would come later
    // and outline a herb.
    store().ShowItemData(cell, &herb, false);
    EXPECT_TRUE(store().Wait_OutLight.empty());
    // Ten rounds of 0.012 s make 0.12 s, ample time for a leftover entry to show itself.
    for (int step = 0; step < 10; ++step) engine::FrameLoop::Instance().StepFrames(3, 0.004f);
    EXPECT_EQ(Get(cell, "mIcon")->material(), nullptr);

    // The earlier wait has run out, so the first cell is redrawn ahead of the other to occupy the
    // slot again.
    store().ShowItemData(first, &piece, false);
    store().ShowItemData(cell, &piece, false);
    // Drawing the same piece twice before its turn would leave two entries if the queue accepted
    // duplicates.
    store().ShowItemData(cell, &piece, false);
    EXPECT_LE(store().Wait_OutLight.size(), 1u);  // queued once
    for (int step = 0; step < 10; ++step) engine::FrameLoop::Instance().StepFrames(3, 0.004f);
    EXPECT_NE(Get(cell, "mIcon")->material(), nullptr);
}

// The position lookup goes by the row's item_function and not its id: the row has id 1 and
// function 23, and both 3 and 23 find it, so a short position number is matched 20 higher. A
// function with no row, such as 24, gives an empty string.
TEST_F(ItemCellsTest, PositionAndFunctionLookups) {
    ExcelToProtobuf::Equip_position pos;
    pos.set_id(1);
    pos.set_item_function(23);
    pos.set_icon("pos_weapon");
    pos.set_name("pos_name_23");
    AddRow("Table_Equip_position", tables_test::Entry(1, pos));
    AddText("pos_name_23", "Weapon");
    EXPECT_EQ(store().GetEquipPositionIcon(3), "pos_weapon");
    EXPECT_EQ(store().GetEquipPositionIcon(23), "pos_weapon");
    EXPECT_EQ(store().GetEquipPositionName(3), "Weapon");
    EXPECT_EQ(store().GetEquipPositionIcon(24), "");

    ExcelToProtobuf::Item_function fn;
    fn.set_id(7);
    fn.set_icon("fn_icon");
    fn.set_desc("fn_desc");
    AddRow("Table_Item_function", tables_test::Entry(7, fn));
    AddText("fn_desc", "Heals");
    // The item reaches its function row through the function number 7, and the row's desc key is
    // then translated, so the function's name is the text "Heals".
    AddItem({.id = 500, .name = "Potion", .function = 7});
    EXPECT_EQ(store().GetItemFunctionIcon(500), "fn_icon");
    EXPECT_EQ(store().GetItemFunctionName(500), "Heals");
    // An item without a row ends the chain at its first link and yields an empty string.
    EXPECT_EQ(store().GetItemFunctionName(999), "");
}

TEST_F(ItemCellsTest, SpriteRectanglesRoundHalvesToEvenAndTheTextureWaitsForTheEngine) {
    using R = ItemInstance::PixelRect;
    // Ties go to the even neighbour: 0.5 becomes 0, while 1.5 and 2.5 both become 2. An ordinary
    // fraction goes to the nearest whole number, so 3.4 becomes 3.
    EXPECT_EQ(ItemInstance::SpriteTextureRect(0.5f, 1.5f, 2.5f, 3.4f), (R{0, 2, 2, 3}));
    // Values beyond the 32-bit range are held at its limits and NaN becomes 0, since a plain cast
    // of any of these to an integer would be undefined behaviour.
    EXPECT_EQ(ItemInstance::SpriteTextureRect(1e20f, -1e20f, std::nanf(""), 7.6f), (R{INT32_MAX, INT32_MIN, 0, 8}));
    auto icon = engine::GameObject::Create("icon");
    EXPECT_EQ(store().GetSpriteTexture(icon->AddComponent<engine::Image>()), nullptr);
}

}  // namespace

namespace {

// A drawn hero has its own look: the portrait comes from the hero table, the circle light is
// switched on, and the frame, number box and plain light are switched off. When the draw also
// carries a transformation item, the cell gains a second, nested cell for that item.
TEST_F(ItemCellsTest, ATavernHeroShowsItsPortraitAndItsTransformationCopy) {
    ExcelToProtobuf::Hero hero;
    hero.set_id(7);
    hero.set_quality(5);
    hero.set_avatar("avatar_7");
    hero.set_name("hero_7");
    AddRow("Table_Hero", tables_test::Entry(7, hero));
    AddText("hero_7", "Ayla");
    auto cell = Cell();
    msg::city::TavernGachaInfo drawn;
    drawn.mutable_heroinfo()->set_cfgid(7);
    store().ShowItemData(cell, &drawn, false);
    EXPECT_EQ(Get(cell, "mIcon")->sprite(), "avatar_7");
    EXPECT_TRUE(Active(cell, "mCircleLight"));
    EXPECT_FALSE(Active(cell, "mBG"));
    EXPECT_FALSE(Active(cell, "NumBG"));
    EXPECT_FALSE(Active(cell, "mLight"));
    EXPECT_TRUE(HasLight(Get(cell, "mIcon")));
    EXPECT_EQ(Get(cell, "mIcon")->material(), nullptr);  // the frame's band, never the outline
    // The draw has no transformation item yet, so no copy may be made; this is also the baseline
    // for the second half.
    EXPECT_EQ(cell->transform()->Find("HeroChange"), nullptr);

    *drawn.add_herotransinfo() = Stack(5, kHerb, 2);
    // The same cell is drawn again, now with a herb attached, and the copy appears beneath it
    // under the name HeroChange.
    store().ShowItemData(cell, &drawn, false);
    auto copy = cell->transform()->Find("HeroChange");
    ASSERT_NE(copy, nullptr);
    // The copy starts with zero width, so it is present but not visible right after the draw.
    EXPECT_EQ(copy->localScale().x, 0.0f);
    EXPECT_EQ(copy->Find("mIcon")->gameObject()->GetComponent<engine::Image>()->sprite(), "icon_300");
    // The herb does have a name, so the empty text shows that the copy is filled in the mode that
    // leaves names out.
    EXPECT_EQ(copy->Find("mName")->gameObject()->GetComponent<engine::Text>()->text(), "");
    EXPECT_EQ(copy->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y, -15.0f);
}

}  // namespace

namespace {

// The herb row sets no diamond price, so a shortage ends in a tip. The item's name fills the {0}
// placeholder, and the missing amount, 3, does not appear in the text.
TEST_F(ItemCellsTest, AShortItemWithoutADiamondPriceShowsTheNotEnoughTip) {
    AddText("tips_recruit_card_not_enough", "Not enough {0}");
    ItemInstance::InstallHooks();  // the global state's item names
    store().ShowItemNotEnough(kHerb, 3);
    ASSERT_EQ(tipRoot->Tips().size(), 1u);
    EXPECT_EQ(tipRoot->Tips()[0], "Not enough Herb");
}

}  // namespace
