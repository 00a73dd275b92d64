/*
 * Checks how red-point markers are made, numbered, replaced and removed on buttons. A configured
 * row leads through its path id to a node, and its type decides which game state is asked; the
 * marker made there is also kept in a dictionary under the row's id. The first fixture replaces
 * the row and path lookups by hooks and builds a small node tree before Init, while the second
 * leaves the default hooks in place and fills the tables instead. Tests change the player's fields
 * or the hooks between checks, because a marker is only updated when a check runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/state/PlayerInfoInstance.h"
#include "app/state/RedPointInstance.h"
#include "core/GameEventID.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tables/task/Guide_red_point.pb.h"
#include "tests/support/AppFixture.h"

namespace {

using app::RedPointInstance;

// The helpers below find parts of this template by path, so the node names and nesting must stay
// in step with Number and MarkScale.
const char* kMarker = R"({"name": "RedDot", "components": [{"type": "RectTransform"}], "children": [
  {"name": "Img1", "children": [
    {"name": "Number", "components": [{"type": "Text"}]},
    {"name": "Img2"}]}]})";

class RedPointTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        AddTemplate("RedDot", kMarker);
        UsePack();
        auto& hooks = red().hooks();
        // The hook reads the field when it is called, so a test can assign new rows between checks
        // without setting the hook again.
        hooks.rows = [this] { return rows; };
        // Ids 1 and 2 lead to buttons, 3 to a node that has no button, and any other id has no
        // path.
        hooks.buttonPath = [](std::int32_t id) -> std::optional<std::string> {
            if (id == 1) return std::string("Hud/mHeroBtn");
            if (id == 2) return std::string("Hud/mBagBtn");
            if (id == 3) return std::string("Hud/mLabel");
            return std::nullopt;
        };
        auto hud = engine::GameObject::Create("Hud");
        heroBtn = Child(hud, "mHeroBtn", true);
        bagBtn = Child(hud, "mBagBtn", true);
        Child(hud, "mLabel", false);
        red().Init();
    }

    static std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent,
                                                     const std::string& name, bool button) {
        auto go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        if (button) go->AddComponent<engine::Button>();
        return go;
    }

    static RedPointInstance& red() { return RedPointInstance::Instance(); }

    // Looks under the button itself rather than in the dictionary, so it also sees markers added
    // directly. The result is null when there is none.
    static std::shared_ptr<engine::GameObject> Marker(const std::shared_ptr<engine::GameObject>& btn) {
        auto t = btn->transform()->Find("RedPoint");
        return t ? t->gameObject() : nullptr;
    }
    static std::string Number(const std::shared_ptr<engine::GameObject>& marker) {
        return marker->transform()->Find("Img1/Number")->gameObject()->GetComponent<engine::Text>()->text();
    }
    static float MarkScale(const std::shared_ptr<engine::GameObject>& marker) {
        return marker->transform()->Find("Img1/Img2")->localScale().x;
    }

    std::vector<RedPointInstance::Row> rows;
    std::shared_ptr<engine::GameObject> heroBtn;
    std::shared_ptr<engine::GameObject> bagBtn;
};

TEST_F(RedPointTest, LevelRewardMarkerCountsTheWaitingLevelsAndGoesWhenClaimed) {
    // The values are row id, type and path id: row 10 is of the level reward type and sits on the
    // bag button.
    rows = {{10, 1, 2}};
    auto& player = app::PlayerInfoInstance::Instance();
    player.FamilyLevel = 5;
    player.FamilyLevelRewardGeted = 3;
    red().CheckRedPoint();
    auto marker = Marker(bagBtn);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(red().DicRedPoint.at(10), marker);
    // Levels 4 and 5 are reached but not claimed, so the number is 5 - 3 = 2.
    EXPECT_EQ(Number(marker), "2");
    // The mark picture is scaled to zero while a number is shown, so the two never overlap here.
    EXPECT_FLOAT_EQ(MarkScale(marker), 0.0f);
    // Being the last child, the marker is drawn over its siblings.
    EXPECT_EQ(marker->transform()->GetSiblingIndex(), bagBtn->transform()->childCount() - 1);
    EXPECT_FLOAT_EQ(marker->transform()->localScale().x, 1.5f);

    // With every reached level claimed the count is 5 - 5 = 0, which removes both the marker and
    // its dictionary entry.
    player.FamilyLevelRewardGeted = 5;
    red().CheckRedPoint();
    EXPECT_FALSE(engine::Alive(marker));
    EXPECT_EQ(red().DicRedPoint.count(10), 0u);
}

TEST_F(RedPointTest, HeroMarkerHasNoNumberWhenMadeAndTheExclamationWhenFoundAlive) {
    AddText("ui_red_point_txt_mark", "!");
    rows = {{20, 3, 1}};
    int starWalks = 0;
    int equipWalks = 0;
    red().hooks().hasNewHero = [] { return true; };
    // The comma expression counts the call and then returns false, so only the new-hero hook gives
    // a reason for the marker.
    red().hooks().anyHeroCanStarUp = [&starWalks] { return ++starWalks, false; };
    red().hooks().anyHeroEquipBetter = [&equipWalks] { return ++equipWalks, false; };

    red().CheckRedPoint();
    auto marker = Marker(heroBtn);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(Number(marker), "");
    EXPECT_FLOAT_EQ(MarkScale(marker), 1.0f);

    red().CheckRedPoint();
    // The second check finds the living marker and reuses it; only its text changes, from none to
    // the exclamation text.
    EXPECT_EQ(Marker(heroBtn), marker);
    EXPECT_EQ(Number(marker), "!");
    EXPECT_FLOAT_EQ(MarkScale(marker), 1.0f);
    EXPECT_EQ(starWalks, 2);  // both walks are made even after a hit
    EXPECT_EQ(equipWalks, 2);
}

TEST_F(RedPointTest, RowsWithoutAButtonOrOfOtherKindsChangeNothing) {
    // A count of 3 would call for a marker, so its absence comes from the missing button or path
    // and not from an empty count.
    red().hooks().soldierUpgradeCount = [] { return std::int64_t{3}; };
    rows = {{30, 2, 3}, {31, 2, 99}};  // a node without a button; a path id without a row
    red().CheckRedPoint();
    EXPECT_TRUE(red().DicRedPoint.empty());

    auto kept = red().AddRedPoint(bagBtn, true, 0);
    // Entering the marker by hand under row 40 shows that a row of another type neither updates
    // nor removes what is already there.
    red().DicRedPoint[40] = kept;
    rows = {{40, 4, 2}, {41, 9, 2}};
    red().CheckRedPoint();
    EXPECT_TRUE(engine::Alive(kept));
    EXPECT_EQ(red().DicRedPoint.count(40), 1u);
}

TEST_F(RedPointTest, AddRedPointReturnsAnExistingMarkerUnchangedAndRemovesOnRequest) {
    auto first = red().AddRedPoint(bagBtn, true, 4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "RedPoint");
    // The number 9 is ignored because the button already has a marker, which keeps its 4.
    EXPECT_EQ(red().AddRedPoint(bagBtn, true, 9), first);
    EXPECT_EQ(Number(first), "4");
    EXPECT_EQ(red().AddRedPoint(bagBtn, false, 0), nullptr);
    EXPECT_FALSE(engine::Alive(first));
    EXPECT_TRUE(red().DicRedPoint.empty());  // direct markers are not configured ones
}

TEST_F(RedPointTest, ChecksRunForTheListedScreensAndOnRefresh) {
    rows = {{10, 1, 2}};
    auto& player = app::PlayerInfoInstance::Instance();
    // One reward is waiting, 2 - 1, so a marker is due from the start and only the screen name
    // decides whether the check runs.
    player.FamilyLevel = 2;
    player.FamilyLevelRewardGeted = 1;
    auto& bus = core::EventManager::Instance();
    bus.Publish(core::CheckRedPoint, std::string("UIShop"));
    EXPECT_EQ(Marker(bagBtn), nullptr);
    bus.Publish(core::CheckRedPoint, std::string("UIHeroMain"));
    EXPECT_NE(Marker(bagBtn), nullptr);

    player.FamilyLevelRewardGeted = 2;
    // The refresh event carries no screen name and still runs the check, which now finds nothing
    // left to claim.
    bus.Publish(core::RefreshRedPoint);
    EXPECT_EQ(Marker(bagBtn), nullptr);
}

TEST_F(RedPointTest, DeadMarkerIsReplacedWhenItsRowIsShownAgain) {
    rows = {{10, 1, 2}};
    auto& player = app::PlayerInfoInstance::Instance();
    // The claimed level is left at its starting value of 0, so all three levels wait and the new
    // marker shows 3.
    player.FamilyLevel = 3;
    red().CheckRedPoint();
    auto old = Marker(bagBtn);
    // The dictionary still holds the destroyed object here, so the check has to test whether it is
    // alive and not just whether the entry exists.
    engine::EngineObject::Destroy(old);
    red().CheckRedPoint();
    auto fresh = Marker(bagBtn);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(red().DicRedPoint.at(10), fresh);
    EXPECT_EQ(Number(fresh), "3");
}

}  // namespace

namespace {

// Sets no hooks and makes no Init call, so checks run by direct call against the default table
// lookups.
class RedPointTablesTest : public testsupport::AppFixture {};

// Without the red-point table in the pack, the check finds no rows and says so once.
TEST_F(RedPointTablesTest, MissingRedPointTablesCountAsEmptyAndAreReportedOnce) {
    engine::LogCapture log;
    RedPointInstance::Instance().CheckRedPoint();
    RedPointInstance::Instance().CheckRedPoint();
    EXPECT_TRUE(RedPointInstance::Instance().DicRedPoint.empty());
    // Two checks but one entry: the report is not repeated when the table is asked for again.
    EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace

namespace {

// The default hooks read the typed tables: a row whose button path row is missing shows nothing
// and is reported once, however often the check runs.
TEST_F(RedPointTablesTest, DefaultHooksReadTheMarkerRowsAndTheirButtonPaths) {
    AddTemplate("RedDot", kMarker);
    UsePack();
    // Both rows are of the level reward type; row 10 gets its path row below, while 999 stays
    // without one.
    for (auto [id, path] : {std::pair{10, 2011}, std::pair{11, 999}}) {
        ExcelToProtobuf::Guide_red_point row;
        row.set_id(id);
        row.set_type(1);
        row.set_button_path(path);
        AddRow("Table_Guide_red_point", tables_test::Entry(id, row));
    }
    ExcelToProtobuf::Guide_button_path bag;
    bag.set_id(2011);
    bag.set_path("Hud/mBagBtn");
    AddRow("Table_Guide_button_path", tables_test::Entry(2011, bag));
    auto hud = engine::GameObject::Create("Hud");
    auto bagBtn = engine::GameObject::Create("mBagBtn");
    bagBtn->transform()->SetParent(hud->transform(), false);
    bagBtn->AddComponent<engine::Button>();
    auto& player = app::PlayerInfoInstance::Instance();
    player.FamilyLevel = 4;
    player.FamilyLevelRewardGeted = 1;

    engine::LogCapture log;
    RedPointInstance::Instance().CheckRedPoint();
    RedPointInstance::Instance().CheckRedPoint();
    auto marker = bagBtn->transform()->Find("RedPoint");
    ASSERT_NE(marker, nullptr);
    // The number is 4 - 1 = 3, so the row, its path and the player's levels were all read.
    EXPECT_EQ(marker->Find("Img1/Number")->gameObject()->GetComponent<engine::Text>()->text(), "3");
    EXPECT_EQ(RedPointInstance::Instance().DicRedPoint.count(10), 1u);
    EXPECT_EQ(RedPointInstance::Instance().DicRedPoint.count(11), 0u);
    // The failing row does not stop row 10 from being shown, and its one log line names the path
    // id.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("999"));
}

}  // namespace
