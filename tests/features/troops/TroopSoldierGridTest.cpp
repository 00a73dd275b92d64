/*
 * Opens a small screen built from inline JSON and checks how the soldier grid sizes its content,
 * reuses cells on scrolling and fills each cell. A test first puts soldier kinds into the shared
 * troop store with Kinds, then calls Show, because the grid takes its soldiers from that store.
 * After that it moves the content or taps cells and reads the result from the grid's fields, the
 * child order under Content and the published events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/TroopInstance.h"
#include "features/troops/TroopSoldierGridScrollView.h"
#include "features/troops/TroopSoldierNode.h"
#include "features/troops/TroopsRegistration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using features::heroes::TroopInstance;
using features::troops::TroopSoldierGridScrollView;
using features::troops::TroopSoldierNode;

// A 600 x 500 grid of 180 x 200 cells with 20 x 20 spacing, on a recording host screen.
class TroopSoldierGridTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The ClassName entries in the JSON below refer to registered classes, so registration
        // comes before the screen is opened.
        features::troops::TroopsRegistration::RegisterAll();
        const std::string label = R"({"type": "RectTransform"}, {"type": "Text"})";
        const std::string cell =
            R"({"name": "TroopSoldierNode", "components": [{"type": "RectTransform", "fields": {"size": [180, 200]}},
                {"type": "UIPanelBinding", "fields": {"ClassName": "TroopSoldierNode"}}], "children": [
              {"name": "mItem", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}], "children": [
                {"name": "mSelectImg", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                {"name": "mLevel", "components": [)" + label + R"(]},
                {"name": "Normal", "components": [{"type": "RectTransform"}], "children": [
                  {"name": "ButtomRoot", "components": [{"type": "RectTransform"}], "children": [
                    {"name": "mMemberText", "components": [)" + label + R"(]},
                    {"name": "mHealthText", "components": [)" + label + R"(]},
                    {"name": "mUpgradeText_69d745612e5b48d7abed864f506bce29", "components": [)" + label + R"(], "children": [
                      {"name": "UpgradeIcon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]}]})";
        // Viewport and content share the 600 x 500 size; the column, row and height numbers
        // expected in the tests follow from it and the 200 x 220 pitch (cell plus spacing).
        AddScreen("GridHost", R"({"name": "mTroopSoldierGridScrollView", "components": [
              {"type": "RectTransform", "fields": {"size": [600, 500]}},
              {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport", "horizontal": false}},
              {"type": "UIPanelBinding", "fields": {"ClassName": "TroopSoldierGridScrollView"}}], "children": [
              {"name": "Viewport", "components": [{"type": "RectTransform", "fields": {"size": [600, 500]}}], "children": [
                {"name": "Content", "components": [{"type": "RectTransform", "fields": {"size": [600, 500]}},
                  {"type": "GridLayoutGroup", "fields": {"cellSize": [180, 200], "spacing": [20, 20]}}], "children": [)" +
                                  cell + "]}]}]}");
        RegisterScreens({"GridHost"});
        // Every cell writes its name and level label.
        AddText("soldier_level_01", "Lv.I");
        SetRows({{"GridHost", 0, false}});
        UsePack();
    }
    // Replaces the stored soldiers with kinds 1 to n, added in ascending id so that kind i starts
    // in cell i - 1. Kind 2 alone has soldiers to upgrade and kind 3 alone an injured one, which
    // gives the first three cells three different looks.
    void Kinds(int n) {
        auto& map = TroopInstance::Instance().DicTroopSoldier;
        map.clear();
        for (int i = 1; i <= n; ++i) {
            auto s = std::make_shared<msg::structs::SoldierInfo>();
            s->set_soldiercfgid(i);
            s->set_count(10 * i);
            s->set_upgradecount(i == 2 ? 2 : 0);
            s->set_injuredcount(i == 3 ? 1 : 0);
            map.insert({i, s});
        }
    }
    // Opens the screen just once per test; a further call reuses the grid and shows it again.
    void Show() {
        if (!grid) {
            app::UIManager::Instance().ShowUIAsync("GridHost", [this](const std::shared_ptr<engine::GameObject>& go) {
                grid = go->transform()->Find("mTroopSoldierGridScrollView")->gameObject()->GetComponent<TroopSoldierGridScrollView>();
            });
            // The callback sets grid when the asynchronous opening completes, hence the steps
            // before the null check.
            Step(2);
        }
        ASSERT_NE(grid, nullptr);
        grid->OnShow(app::UIComponent::NoData());
    }
    std::shared_ptr<engine::RectTransform> Content() const {
        return grid->transform()->Find("Viewport/Content")->gameObject()->GetComponent<engine::RectTransform>();
    }
    // Walks Content's children rather than nodeList, because the layout places cells in child
    // order. A hidden cell or one without soldier data gives "-".
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        auto content = Content()->transform();
        for (int i = 0; i < content->childCount(); ++i) {
            auto go = content->GetChild(i)->gameObject();
            auto node = go->GetComponent<TroopSoldierNode>();
            out.push_back(go->activeSelf() && node->Info ? std::to_string(node->Info->soldiercfgid()) : "-");
        }
        return out;
    }
    std::shared_ptr<TroopSoldierGridScrollView> grid;
};

TEST_F(TroopSoldierGridTest, SevenKindsFitWithoutRecyclingAndTheCellsShowTheirCounts) {
    Kinds(7);
    Show();
    EXPECT_EQ(grid->xVisibleCount, 3);
    EXPECT_EQ(grid->yVisibleCount, 5);
    // Seven kinds in three columns need three rows. At a pitch of 220 they take 660, and taking
    // off the viewport's 500 leaves the 160 below.
    EXPECT_EQ(grid->rowCount, 3);
    EXPECT_EQ(grid->nodeList.size(), 7u);
    EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 160.0f);
    Content()->SetAnchoredPosition(engine::Vector2(0, 400));
    // Moving the content and calling the handler by hand stands in for a drag. Seven cells are
    // fewer than the 3 x 5 the grid can keep, so even at 400 no row is recycled.
    grid->OnGridScrollRectDrag();
    EXPECT_EQ(grid->lastHideCount, 0);
    auto node = [&](int i) { return grid->nodeList[static_cast<std::size_t>(i)]->GetComponent<TroopSoldierNode>(); };
    EXPECT_TRUE(node(0)->mMemberText->gameObject()->activeSelf());
    EXPECT_FALSE(node(0)->mHealthText->gameObject()->activeSelf());
    EXPECT_FALSE(node(1)->mMemberText->gameObject()->activeSelf());  // two ready to upgrade
    EXPECT_EQ(node(1)->mUpgradeText->text(), "2");
    EXPECT_TRUE(node(2)->mHealthText->gameObject()->activeSelf());
    // A tap moves the mark in every cell; the chosen cell again publishes nothing.
    Listen(core::TroopSoldierChoose);
    EXPECT_TRUE(node(4)->mItem->Click());
    EXPECT_TRUE(node(4)->mSelectImg->gameObject()->activeSelf());
    EXPECT_FALSE(node(0)->mSelectImg->gameObject()->activeSelf());
    EXPECT_TRUE(node(4)->mItem->Click());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TroopSoldierGridTest, TwentyKindsRecycleTwoRowsWithTheSpacingInThePitchAndLoopsDoNotPileUp) {
    Kinds(20);
    Show();
    // The cells stop at 3 x 5 = 15 though 20 kinds are stored. The content still spans all seven
    // rows: 7 x 220 - 500 = 1040.
    EXPECT_EQ(grid->nodeList.size(), 15u);
    EXPECT_EQ(grid->rowCount, 7);
    EXPECT_FLOAT_EQ(Content()->sizeDelta().y, 1040.0f);
    Content()->SetAnchoredPosition(engine::Vector2(0, 450));
    grid->OnGridScrollRectDrag();
    EXPECT_EQ(grid->lastHideCount, 2);
    // An offset of 450 passes two full rows of 220, so two are hidden and a padding of 440 fills
    // their place. A pitch without the spacing would give 400 here.
    EXPECT_EQ(Content()->gameObject()->GetComponent<engine::GridLayoutGroup>()->padding.top, 440);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), 15u);
    // With two rows of three skipped, the cells begin at kind 7; the 14 kinds from there to 20
    // leave the fifteenth cell without one.
    EXPECT_EQ(std::vector<std::string>(shown.end() - 6, shown.end()), (std::vector<std::string>{"16", "17", "18", "19", "20", "-"}));
    // Each show of a cell restarts its two loops instead of adding two more.
    auto cell = grid->nodeList.front()->GetComponent<TroopSoldierNode>();
    auto& tweens = engine::TweenEngine::Instance();
    const auto before = tweens.TweensOf(cell->mSelectImg.get());
    // With no loop running at the start, the equality below would hold as 0 == 0 and prove
    // nothing.
    ASSERT_GE(before, 1u);
    cell->OnShow(core::BoxedValue::From<std::int32_t>(7));
    cell->OnShow(core::BoxedValue::From<std::int32_t>(7));
    EXPECT_EQ(tweens.TweensOf(cell->mSelectImg.get()), before);
    // A kind that left the store's map is hidden.
    TroopInstance::Instance().DicTroopSoldier.erase(7);
    cell->OnShow(core::BoxedValue::From<std::int32_t>(7));
    EXPECT_FALSE(cell->gameObject()->activeSelf());
}

// A cell reads its soldier's name and level label as two words.
TEST_F(TroopSoldierGridTest, ACellShowsTheNameAndTheLevelAsTwoWords) {
    ExcelToProtobuf::Soldier row;
    row.set_id(1);
    // Level 1 goes with the text soldier_level_01 added in SetUp; the name is a text key too, not
    // the words shown.
    row.set_level(1);
    row.set_name("soldier_name_1");
    AddRow("Table_Soldier", tables_test::Entry(1, row));
    AddText("soldier_name_1", "Militia");
    Kinds(1);
    Show();
    ASSERT_EQ(grid->nodeList.size(), 1u);
    auto node = grid->nodeList.front()->GetComponent<TroopSoldierNode>();
    ASSERT_NE(node->mLevel, nullptr);
    EXPECT_EQ(node->mLevel->text(), "Militia Lv.I");
}

}  // namespace
