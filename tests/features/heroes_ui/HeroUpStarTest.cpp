/*
 * Checks the star-up page in two settings: on small hand-made tables, where stages, costs and
 * timings are known, and on the shipped tables, where each hero is visited once. A press sends one
 * request and locks the main screen through the flag in TroopInstance; the pushed hero then starts
 * a flight, and its end unlocks, shows the tip and opens the pop-up. The tests separate the two
 * states behind this, the lock, which times out, and the pending request, which lasts until an
 * answer or a lost connection. Their waits are chosen so that one cause of unlocking cannot pass
 * for another.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/network/NetworkEventID.h"
#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/heroes/ui/HeroUpStarPage.h"
#include "features/heroes/ui/UIHeroMain.h"
#include "protocol/MsgCode.h"
#include "protocol/troop.pb.h"
#include "tables/combat/Hero.pb.h"
#include "tables/combat/Hero_skill.pb.h"
#include "tables/system/Local_color.pb.h"
#include "tests/support/BuiltPack.h"
#include "tests/features/heroes_ui/HeroUiFixture.h"

namespace {

using features::heroes::ui::HeroUpStarPage;
using features::heroes::ui::UIHeroMain;
using heroesuitest::HeroUiFixture;
using heroesuitest::TroopInstance;
using Code = msg::MsgCode;

// Hero 7 (chief) stars with item 7001: star 0 has stages 0 to 2, star 1 stages 0 and 1, stars 2 to 6
// one stage each; each step costs 2. Hero 8 is another hero.
class HeroUpStarTest : public HeroUiFixture {
protected:
    void SetUp() override {
        HeroUiFixture::SetUp();
        AddHero(7, 5, "", 7001);
        AddHero(8, 3, "", 7001);
        // The ids run on across the stars: rows 1 to 3 are star 0, 4 and 5 star 1, and 6 to 10 the
        // single stages of stars 2 to 6. Row 10 is the last step, so star 6 is the maximum.
        std::int32_t id = 1;
        for (auto [star, stages] : {std::tuple{0, 3}, {1, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}) {
            for (std::int32_t stage = 0; stage < stages; ++stage) AddSkill(id++, 7, star, stage, 2);
        }
        for (auto [cid, key, color] : {std::tuple{1, "white_03", "FFFFFF"}, {2, "red_02", "FF0000"}}) {
            ExcelToProtobuf::Local_color row;
            row.set_id(cid);
            row.set_key(key);
            row.set_color(color);
            AddRow("Table_Local_color", tables_test::Entry(cid, row));
        }
        AddTip(1, "tips_hero_upgrade_star_success");
        AddText("tips_hero_upgrade_star_success", "Starred");
        UseScreens({"UIHeroMain", "UIHeroLevelUp"});
        // The chief starts in the middle stage of star 0, so the next step is stage 2 of the same
        // star and costs 2 of item 7001.
        Own(Star(0, 1), true);
        Own(Hero(8, 0));
        TroopInstance::Instance().Init();
    }
    // Builds hero 7 only and does not store it; the caller passes it to Own or pushes it with
    // HeroNtf.
    static msg::structs::HeroInfo Star(std::int32_t star, std::int32_t stage) {
        auto h = Hero(7, 1, true);
        h.set_starlevel(star);
        h.set_starstage(stage);
        return h;
    }
    // Can be called again after the screen was closed. The members then point to the new screen
    // and page, while the state kept in TroopInstance carries over.
    void OpenStarTab() {
        screen = Open(UIHeroMain::kName);
        ASSERT_NE(screen, nullptr);
        main = screen->GetComponent<UIHeroMain>();
        ASSERT_TRUE(main->mUpStarBtn->Click());
        page = std::dynamic_pointer_cast<HeroUpStarPage>(main->mHeroUpStarPage);
        ASSERT_NE(page, nullptr);
    }
    // Slots count from 0, so slot n is the one that fills while the hero has n stars. Only slots 0
    // to 4 are read in these tests.
    float LineY(int slot) const {
        return page->list_star[static_cast<std::size_t>(slot)]->transform()->Find("BG/Line")->localPosition().y;
    }
    bool Lit(int slot) const {
        return page->list_star[static_cast<std::size_t>(slot)]->transform()->Find("Light")->gameObject()->activeSelf();
    }
    void HeroNtf(const msg::structs::HeroInfo& h) {
        msg::troop::HeroNtf ntf;
        *ntf.mutable_hero() = h;
        server->Inject(Code::Msg_Troop_HeroNtf, ntf);
    }
    // Counts all star requests since the start of the test, so a press that must not send leaves
    // the number unchanged.
    std::size_t Requests() const {
        return server->SentOf<msg::troop::HeroStarLevelUpReq>(Code::Msg_Troop_HeroStarLevelUpReq).size();
    }
    static bool Locked() { return TroopInstance::Instance().UIHeroMainBanBtn; }

    std::shared_ptr<engine::GameObject> screen;
    std::shared_ptr<UIHeroMain> main;
    std::shared_ptr<HeroUpStarPage> page;
};

TEST_F(HeroUpStarTest, TheStageBarAndTheFillingSlotFollowTheStage) {
    OpenStarTab();
    // Gives the tab change and the filling time to settle before positions are compared.
    Seconds(1.5f);
    // Star 0 has stages 0..2: segments 1 and 2, fill 1; the filling slot's line at -70 + 85 * 1/2.
    EXPECT_TRUE(page->mSlider[0]->activeSelf());
    EXPECT_TRUE(page->mSlider[1]->activeSelf());
    EXPECT_FALSE(page->mSlider[2]->activeSelf());
    EXPECT_TRUE(page->mSliderImg[0]->activeSelf());
    EXPECT_FALSE(page->mSliderImg[1]->activeSelf());
    EXPECT_FLOAT_EQ(LineY(0), -27.5f);
    // The next slot is not being filled yet and rests at -90, below the -70 where filling starts.
    EXPECT_FLOAT_EQ(LineY(1), -90.0f);
    EXPECT_FALSE(Lit(0));

    struct Case {
        std::int32_t star, stage;
        float line;  // of the slot at the star
        bool max;
    };
    // Star 2 has stage 0 as its only stage, so there is no progress to divide up and the line
    // stays at the start, -70. Star 6 has no further step and must show the maximum with all five
    // slots lit.
    for (const Case& c : {Case{0, 0, -70.0f, false}, Case{2, 0, -70.0f, false}, Case{6, 0, -90.0f, true}}) {
        Own(Star(c.star, c.stage), true);
        // Own publishes nothing, so the page has to be shown again to pick up the new star.
        page->OnShow(app::UIComponent::NoData());
        Seconds(0.3f);
        EXPECT_EQ(page->IsStarMax, c.max) << c.star;
        // Star 6 has no slot of its own, and LineY would index past the ones read here.
        if (c.star < 5) {
            EXPECT_FLOAT_EQ(LineY(c.star), c.line) << c.star;
        }
        EXPECT_EQ(TextAt(screen, "Root/mHeroUpStarPage/Left/Max"), c.max ? "MAX" : "") << c.star;
        EXPECT_EQ(ActiveAt(screen, "Root/mHeroUpStarPage/SliderRoot"), !c.max) << c.star;
        if (c.max) {
            for (int i = 0; i < 5; ++i) EXPECT_TRUE(Lit(i)) << i;
        }
    }
}

TEST_F(HeroUpStarTest, APressLocksTheScreenUntilTheFlightOfItsHeroEnds) {
    OpenStarTab();
    EXPECT_FALSE(ActiveAt(screen, "Root/mHeroUpStarPage/mUpBtn"));  // nothing held: not affordable
    EXPECT_TRUE(ActiveAt(screen, "Root/mHeroUpStarPage/mNotEnoughText"));
    Hold(7001, 5);
    // The page does not notice held items by itself; this event makes it work out again whether
    // the step can be paid. Five are held and two needed.
    core::EventManager::Instance().Publish(core::RefreshRedPoint);
    ASSERT_TRUE(ActiveAt(screen, "Root/mHeroUpStarPage/mUpBtn"));
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_TRUE(Locked());
    // The second press is taken by the button but must not send: the count stays at one.
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_EQ(Requests(), 1u);
    // The lock covers the tabs too, so the page cannot be left while the answer is awaited.
    EXPECT_TRUE(main->mAttributeBtn->Click());
    EXPECT_EQ(main->tab(), UIHeroMain::UIHeroMainTab::Star);

    // Another hero's star changes: a redraw, the lock stays.
    auto other = Hero(8, 0);
    other.set_starstage(1);
    HeroNtf(other);
    // Longer than a flight of about a second, so a flight wrongly started for hero 8 would have
    // ended and unlocked by now. It is still short of the 3 s after which the lock goes by itself.
    Seconds(1.2f);
    EXPECT_TRUE(Locked());
    // Our hero: the flight, then the unlock, the tip, the pop-up and the redraw.
    HeroNtf(Star(0, 2));
    Seconds(0.8f);
    EXPECT_TRUE(Locked());
    // This is 1.2 + 0.8 + 0.3 = 2.3 s after the press, so the unlock comes from the end of the
    // flight and not from the 3 s limit.
    Seconds(0.3f);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(tipRoot->Tips().size(), 1u);
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIHeroLevelUp"), nullptr);  // the skill row changed
    EXPECT_EQ(page->heroInfo->starstage(), 2);
}

// The two waits, 2.9 s and 0.2 s, bracket the 3 s limit of the lock. The pending request outlives
// both that limit and the page, since a newly opened screen still refuses to send.
TEST_F(HeroUpStarTest, TheLockGoesAfterThreeSecondsButTheRequestStaysPendingUntilAnswered) {
    Hold(7001, 5);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    Seconds(2.9f);
    EXPECT_TRUE(Locked());
    Seconds(0.2f);
    EXPECT_FALSE(Locked());
    // Unanswered: a second press sends nothing, also from the screen opened anew.
    EXPECT_TRUE(page->mUpBtn->Click());
    app::UIManager::Instance().CloseUI(UIHeroMain::kName);
    Step(2);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_EQ(Requests(), 1u);
    // A press that sends nothing must not lock either, or the screen would be held with no new
    // request behind it.
    EXPECT_FALSE(Locked());

    // The late answer keeps its flight (locked meanwhile), tip and pop-up.
    HeroNtf(Star(0, 2));
    // No frame was stepped since the push: the lock is set again as soon as the late answer
    // arrives, and the flight's end releases it.
    EXPECT_TRUE(Locked());
    Seconds(1.1f);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(tipRoot->Tips().size(), 1u);
    Step(2);
    EXPECT_NE(app::UIManager::Instance().FindOpen("UIHeroLevelUp"), nullptr);
    EXPECT_EQ(page->heroInfo->starstage(), 2);
    // The answer has ended the pending request, so the same button sends again. The items held are
    // still five, as nothing in the test takes them away.
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(HeroUpStarTest, ALostConnectionEndsThePendingRequest) {
    Hold(7001, 5);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    // Waits out the lock first, so that the next press is held back by nothing but the pending
    // request, which the lost connection has to end.
    Seconds(3.1f);
    core::EventManager::Instance().Publish(app::NetworkEventID::DisConnect);
    EXPECT_TRUE(page->mUpBtn->Click());
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(HeroUpStarTest, ANewerPushDuringTheFlightIsNotOverwrittenByIt) {
    Hold(7001, 5);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    auto pushed = Star(0, 2);
    // The power values tell the two pushes apart: 200 comes with the push that starts the flight,
    // 999 with one that arrives 0.4 s into it.
    pushed.set_power(200);
    HeroNtf(pushed);
    Seconds(0.4f);
    auto newer = Star(0, 2);
    newer.set_power(999);
    HeroNtf(newer);
    Seconds(1.0f);
    // Makes sure the flight really ended before the store is read; otherwise the check would pass
    // before anything could be overwritten.
    ASSERT_FALSE(Locked());  // the flight has ended
    auto& store = TroopInstance::Instance();
    // The end of the flight must not put its older hero back. Both places are checked because the
    // chief is kept in the map and in MainHero.
    EXPECT_EQ(store.DicHeroAll.at(7)->power(), 999);
    ASSERT_NE(store.MainHero, nullptr);
    EXPECT_EQ(store.MainHero->power(), 999);
}

// Going from star 5 to 6 there is no slot left to fly to. The checks follow the push without a
// step, so the unlock has to happen while the push is handled.
TEST_F(HeroUpStarTest, AStarPastTheSlotsUnlocksAtOnceWithoutAFlight) {
    Own(Star(5, 0), true);
    Hold(7001, 5);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    HeroNtf(Star(6, 0));
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(page->IsStarMax);
}

TEST_F(HeroUpStarTest, ClosingTheScreenDuringTheFlightTouchesNothingAndUnlocks) {
    Hold(7001, 5);
    OpenStarTab();
    EXPECT_TRUE(page->mUpBtn->Click());
    HeroNtf(Star(0, 2));
    Seconds(0.3f);
    app::UIManager::Instance().CloseUI(UIHeroMain::kName);
    // Runs past the point where the flight would have ended, but only 2.3 s after the press. The
    // lock is therefore gone through closing and not through the 3 s limit, and the empty tip list
    // shows that the flight's ending did not run.
    Seconds(2.0f);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(app::UIManager::Instance().FindOpen(UIHeroMain::kName), nullptr);
    EXPECT_TRUE(tipRoot->Tips().empty());
}

}  // namespace

namespace {

// The star-up page on the tables the pack ships: every hero starts at star 0 stage 0 with a talent
// to show, and every hero with a star item can spend it there.
class ShippedStarStepsTest : public HeroUiFixture {
protected:
    // Adds no rows by hand: the bytes of each shipped table replace what the test tables hold.
    void SetUp() override {
        HeroUiFixture::SetUp();
        for (const char* name : {"Table_Hero", "Table_Hero_skill", "Table_Item", "Table_Property", "Table_Localen", "Table_Local_color"}) {
            const auto bytes = testsupport::ReadBuiltPackFile(std::string("tables/") + name + ".bytes");
            ASSERT_TRUE(bytes) << name << " (run through ctest, after the pack is built)";
            tables->assets[name] = *bytes;
            // Drops a copy that may already be loaded, so the next lookup reads the bytes just put
            // in place.
            app::TableManager::Instance().ReleaseTable(name);
        }
        UseScreens({"UIHeroMain", "UIHeroLevelUp"});
    }
};

TEST_F(ShippedStarStepsTest, EveryHeroAtZeroStarsShowsItsTalentAndOneWithAStarItemCanRise) {
    const auto heroes = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero>();
    const auto skills = app::TableRows::TryGet<ExcelToProtobuf::Table_Hero_skill>();
    ASSERT_TRUE(heroes && skills);
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < heroes.Count(); ++i) ids.push_back(heroes.KeyAt(i));
    // All heroes are owned at star 0 before Init, the first one as chief. With no heroes the loop
    // does not run, so front() is never reached on an empty list.
    for (std::int32_t id : ids) Own(Hero(id, 0, id == ids.front()), id == ids.front());
    auto& store = TroopInstance::Instance();
    store.Init();
    std::shared_ptr<engine::GameObject> screen = Open(UIHeroMain::kName);
    ASSERT_NE(screen, nullptr);
    auto main = screen->GetComponent<UIHeroMain>();
    ASSERT_TRUE(main->mUpStarBtn->Click());
    auto page = std::dynamic_pointer_cast<HeroUpStarPage>(main->mHeroUpStarPage);
    ASSERT_NE(page, nullptr);
    int rising = 0;
    for (std::int32_t id : ids) {
        // Names the hero in each failure message, as the same checks run for all of them. An
        // EXPECT lets the loop go on to the next hero, an ASSERT ends the test.
        SCOPED_TRACE("hero " + std::to_string(id));
        const auto* hero = heroes.Find(id);
        ASSERT_NE(hero, nullptr);
        // The page draws the hero chosen in the store, so the choice is set first and the page
        // then shown again.
        store.HeroAllChoose = id;
        page->OnShow(app::UIComponent::NoData());
        Seconds(0.5f);
        // The talent box: the start's title and its first bonus beside the star "0".
        const ExcelToProtobuf::Hero_skill* start = nullptr;
        // Takes the first row for this hero at star 0 and stage 0; a hero without one would have
        // no talent to draw and ends the test.
        for (const auto& row : skills.Rows()) {
            if (row.hero() == id && row.star() == 0 && row.stage() == 0) {
                start = &row;
                break;
            }
        }
        ASSERT_NE(start, nullptr) << "no talent to show at 0 stars";
        EXPECT_EQ(page->mTalentLevelText->text(), "0");
        EXPECT_EQ(page->mTalentTitle->text(), app::TableManager::Instance().GetLocalString(start->name()));
        EXPECT_FALSE(page->mTalentTitle->text().empty());
        EXPECT_NE(page->mTalentText1->text().find('+'), std::string::npos) << page->mTalentText1->text();
        EXPECT_FALSE(page->mTalentImg->sprite().empty());
        // A star cost of 0 means there is no item to rise with, so the page must treat the hero as
        // being at the maximum. The cost checks below do not apply to it.
        if (hero->star_cost() == 0) {
            EXPECT_TRUE(page->IsStarMax) << "nothing to rise with";
            continue;
        }
        ++rising;
        EXPECT_FALSE(page->IsStarMax);
        EXPECT_EQ(TextAt(screen, "Root/mHeroUpStarPage/Left/Max"), "");
        ASSERT_EQ(page->list_cost.size(), 1u) << "the cost is shown";
        EXPECT_EQ(page->cost_item_cfgId, hero->star_cost());
        const auto need = store.GetHeroStarNextNeed(*store.DicHeroAll.at(id));
        ASSERT_EQ(need.size(), 1u);
        ASSERT_GT(need[0]->count(), 0);
        // The text may carry colour markup, so it is searched for "0/" and the needed count. This
        // and the notice below require that no earlier hero in the loop was given the same item.
        const std::string shown = TextAt(page->list_cost[0], "NumBG/mNum");
        EXPECT_NE(shown.find("0/" + std::to_string(need[0]->count())), std::string::npos) << shown;
        EXPECT_TRUE(ActiveAt(screen, "Root/mHeroUpStarPage/mNotEnoughText"));
        // With the souls held the button offers the star.
        Hold(hero->star_cost(), need[0]->count());
        core::EventManager::Instance().Publish(core::RefreshRedPoint);
        EXPECT_TRUE(ActiveAt(screen, "Root/mHeroUpStarPage/mUpBtn"));
        EXPECT_TRUE(page->Can_Cost);
    }
    // Keeps the test from passing when the shipped table has lost its star items and the loop
    // skipped its cost checks.
    EXPECT_GE(rising, 5) << "10101 to 10105 carry star items";
}

}  // namespace
