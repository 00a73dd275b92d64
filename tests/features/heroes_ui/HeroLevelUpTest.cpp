#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "features/heroes/ui/UIHeroLevelUp.h"
#include "tests/features/heroes_ui/HeroUiFixture.h"

namespace {

using features::heroes::ui::UIHeroLevelUp;
using heroesuitest::HeroUiFixture;
using heroesuitest::TroopInstance;

// Hero 7 (quality 5) at levels 5 and 6, with skill rows 70 (star 0) and 71 (star 1).
class HeroLevelUpTest : public HeroUiFixture {
protected:
    void SetUp() override {
        HeroUiFixture::SetUp();
        AddHero(7, 5, "hero_seven");
        AddText("hero_seven", "Seven");
        for (auto [level, soldiers, power] : {std::tuple{5, 100, 1000}, {6, 120, 1300}, {7, 120, 1500}}) {
            ExcelToProtobuf::Hero_level row;
            row.set_id(level);
            row.set_soldier_num(soldiers);
            row.set_power(power);
            AddRow("Table_Hero_level", tables_test::Entry(level, row));
        }
        for (auto [id, star, power] : {std::tuple{70, 0, 200}, {71, 1, 450}}) {
            ExcelToProtobuf::Hero_skill row;
            row.set_id(id);
            row.set_hero(7);
            row.set_star(star);
            row.set_power(power);
            AddRow("Table_Hero_skill", tables_test::Entry(id, row));
        }
        UseScreens({"UIHeroLevelUp"});
        TroopInstance::Instance().HeroAllChoose = 7;
    }
    static msg::structs::HeroInfo At(std::int32_t level, std::int32_t star, float attack, std::int64_t power) {
        auto h = Hero(7, 1);
        h.set_level(level);
        h.set_starlevel(star);
        h.set_power(power);
        (*h.mutable_props())[2003] = attack;
        (*h.mutable_props())[2004] = 10;
        (*h.mutable_props())[2005] = 20;
        (*h.mutable_props())[2006] = 30;
        return h;
    }
    // Takes the before-snapshot of `from`, then the after-snapshot of `to`, as the pages do.
    std::shared_ptr<engine::GameObject> Change(const msg::structs::HeroInfo& from, const msg::structs::HeroInfo& to) {
        Own(from);
        auto& store = TroopInstance::Instance();
        store.SaveHeroInfoBefore();
        Own(to);
        store.SaveHeroInfoAfter(to);
        Step(2);
        return app::UIManager::Instance().FindOpen(UIHeroLevelUp::kName);
    }
    static std::vector<std::string> Shown(const std::shared_ptr<engine::GameObject>& go) {
        std::vector<std::string> out;
        for (const char* row : {"Level", "HeroPower", "SoldierNum", "Attack", "Horsemanship", "Archery", "Wisdom"}) {
            if (ActiveAt(go, std::string("Root/Info/") + row)) out.push_back(row);
        }
        return out;
    }
    static float RowScaleY(const std::shared_ptr<engine::GameObject>& go, const std::string& row) {
        return go->transform()->Find("Root/Info/" + row)->localScale().y;
    }
};

TEST_F(HeroLevelUpTest, ALevelUpShowsLevelPowerSoldiersAndChangedPropertiesOneAfterAnother) {
    auto go = Change(At(5, 0, 50, 5000), At(6, 0, 62.5f, 5300));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(Shown(go), (std::vector<std::string>{"Level", "HeroPower", "SoldierNum", "Attack"}));
    EXPECT_EQ(TextAt(go, "Root/Info/Level/TextRoot"), "5");
    EXPECT_EQ(TextAt(go, "Root/Info/Level/TextRoot/Arrow"), "6");
    // The current power less the level rows' difference (1300 - 1000).
    EXPECT_EQ(TextAt(go, "Root/Info/HeroPower/TextRoot"), "5000");
    EXPECT_EQ(TextAt(go, "Root/Info/HeroPower/TextRoot/Arrow"), "5300");
    EXPECT_EQ(TextAt(go, "Root/Info/SoldierNum/TextRoot/Arrow"), "120");
    EXPECT_EQ(TextAt(go, "Root/Info/Attack/TextRoot"), "50");
    EXPECT_EQ(TextAt(go, "Root/Info/Attack/TextRoot/Arrow"), "62.5");
    EXPECT_EQ(TextAt(go, "Root/Image/mRecruitHeroItem/HeroCardItem/mHeroLevelText"), "Lv6");
    EXPECT_EQ(TextAt(go, "Root/Image/mRecruitHeroItem/mName"), "Seven");
    EXPECT_EQ(go->transform()->Find("Root/Image/mRecruitHeroItem/HeroCardItem/mQualityBG")->gameObject()
                  ->GetComponent<engine::Image>()->sprite(),
              "UI_Item_BG2_05");

    // Rows come in at 0.5 s, 0.7 s, 0.9 s, ... for 0.25 s each.
    Seconds(0.76f);
    EXPECT_FLOAT_EQ(RowScaleY(go, "Level"), 1.0f);
    EXPECT_LT(RowScaleY(go, "HeroPower"), 1.0f);
    EXPECT_FLOAT_EQ(RowScaleY(go, "SoldierNum"), 0.0f);
    Seconds(0.45f);  // 1.21 s: the fourth row started at 1.1 s
    EXPECT_LT(RowScaleY(go, "Attack"), 1.0f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(RowScaleY(go, "Attack"), 1.0f);
}

TEST_F(HeroLevelUpTest, RowsFollowWhatChanged) {
    struct Case {
        const char* what;
        msg::structs::HeroInfo from, to;
        std::vector<std::string> rows;
        std::string powerBefore;
    };
    const std::vector<Case> cases = {
        // The soldier count stays at 120: no soldiers row.
        {"level without soldiers", At(6, 0, 50, 5300), At(7, 0, 50, 5500), {"Level", "HeroPower"}, "5300"},
        // A star-up changes the skill row: the power row shows the skill rows' difference (450 - 200).
        {"star", At(6, 0, 50, 5300), At(6, 1, 50, 5550), {"HeroPower"}, "5300"},
        // Equipment moves one property by a little.
        {"property", At(6, 0, 50, 5300), At(6, 0, 50.001f, 5300), {"Attack"}, ""},
        // A power the server has not sent yet (0): the earlier power is no less than 0, not -300.
        {"power not sent", At(5, 0, 50, 0), At(6, 0, 50, 0), {"Level", "HeroPower", "SoldierNum"}, "0"},
    };
    for (const auto& c : cases) {
        auto go = Change(c.from, c.to);
        ASSERT_NE(go, nullptr) << c.what;
        EXPECT_EQ(Shown(go), c.rows) << c.what;
        if (!c.powerBefore.empty()) {
            EXPECT_EQ(TextAt(go, "Root/Info/HeroPower/TextRoot"), c.powerBefore) << c.what;
        }
        // The first shown row always starts at 0.5 s.
        Seconds(0.76f);
        EXPECT_FLOAT_EQ(RowScaleY(go, c.rows.front()), 1.0f) << c.what;
        EXPECT_TRUE(Click(go, "Root/BG/mCloseBtn")) << c.what;
        Step(2);
        EXPECT_EQ(app::UIManager::Instance().FindOpen(UIHeroLevelUp::kName), nullptr) << c.what;
    }
}

// A server power at the end of its range: the power before (the power less the rows' difference)
// stops at that end, and at 0 below.
TEST_F(HeroLevelUpTest, AnExtremePowerGivesADefinedPowerRow) {
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        msg::structs::HeroInfo from, to;
        std::string before;
    } cases[] = {
        {At(5, 0, 50, kMin), At(6, 0, 50, kMin), "0"},                      // level: 1300 - 1000
        {At(6, 0, 50, kMin), At(6, 1, 50, kMin), "0"},                      // star: 450 - 200
        {At(7, 0, 50, kMax), At(6, 0, 50, kMax), std::to_string(kMax)},     // a level down: 1300 - 1500
    };
    for (const auto& c : cases) {
        auto go = Change(c.from, c.to);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(TextAt(go, "Root/Info/HeroPower/TextRoot"), c.before);
        EXPECT_TRUE(Click(go, "Root/BG/mCloseBtn"));
        Step(2);
    }
}

TEST_F(HeroLevelUpTest, DataThatIsNotTwoSnapshotsShowsNoRow) {
    auto go = Open(UIHeroLevelUp::kName);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(Shown(go).empty());
}

}  // namespace
