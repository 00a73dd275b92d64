/*
 * Checks the path from arena table rows and the arena store to the two labels on the main HUD:
 * rows and texts go in first, then the store's level and stage, and only then is the HUD opened,
 * shown and stepped.
 */
#include <gtest/gtest.h>

#include "features/arena/ArenaInstance.h"
#include "platform/engine/ui/Text.h"
#include "tables/combat/Arena.pb.h"
#include "tests/ui/UIKitFixture.h"
#include "ui/RightTopBtns.h"
#include "ui/UIMain.h"

namespace {

class ArenaHudTest : public uikittest::UIKitFixture {};

TEST_F(ArenaHudTest, TheHudsArenaButtonShowsTheStoresRankAndGrade) {
    features::ArenaInstance::InstallHooks();
    AddText("ui_arena_only_level_txt_02", "Bronze");
    AddText("ui_arena_stage_txt_12", "II");
    // The rows differ in id, order and stage. Rank 2 and grade 12 match the endings of the two
    // text keys above.
    for (std::int32_t order : {1, 2}) {
        ExcelToProtobuf::Arena row;
        row.set_id(order);
        row.set_order(order);
        row.set_level(1);
        row.set_stage(order);
        row.set_rank(2);
        row.set_grade(12);
        row.add_rankstar_reward()->set_id(5);
        AddRow("Table_Arena", tables_test::Entry(order, row));
    }
    auto& arena = features::ArenaInstance::Instance();
    // Level 1 with stage 2 matches the second row.
    arena.SetArenaLevel(1);
    arena.SetArenaStage(2);
    UseShippedHudWithKitRow();
    auto go = Open("UIMain");
    ASSERT_NE(go, nullptr);
    go->GetComponent<ui::UIMain>()->OnShow(app::UIComponent::NoData());
    Step();
    auto btns = Part<ui::RightTopBtns>(go, "Root/mOuterCity/RightTopBtns");
    ASSERT_NE(btns, nullptr);
    ASSERT_NE(btns->mArenaLevelText1, nullptr);
    EXPECT_EQ(btns->mArenaLevelText1->text(), "Bronze");
    EXPECT_EQ(btns->mArenaLevelText2->text(), "II");
}

}  // namespace
