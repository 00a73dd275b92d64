#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/audio/AudioInstance.h"
#include "arena/battle/ArenaCrowd.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tables/task/Guide.pb.h"
#include "tests/arena_screens/duel/DuelScreenFixture.h"
#include "ui/UIFind.h"
#include "ui/UIKitRegistration.h"
#include "ui/UITipRoot.h"

namespace duelscreen {
namespace {

using arena::battle::GameState;
using engine::Vector3;

bool Shown(const std::shared_ptr<engine::Transform>& t) { return t && t->gameObject()->activeSelf(); }

class UIDuelTest : public DuelScreenFixture {};

TEST_F(UIDuelTest, OpeningShowsRuleCardThenBannerAndStartsTheFightAtFiveSeconds) {
    Open();
    EXPECT_FALSE(Shown(screen->mLeft));
    EXPECT_FALSE(Shown(screen->mStartFight));
    for (int i = 0; i < 600 && !Shown(screen->mStartFight); ++i) Step();
    // The banner and its sound come when the rule card has faded, 3.5 s after the opening.
    EXPECT_NEAR(engine::Time::time(), opened + 3.5f, 0.05f);
    EXPECT_FALSE(screen->mRule->gameObject()->activeSelf());
    EXPECT_EQ(app::AudioInstance::Instance().PlaysUnderWay(2001001), 1);
    StepUntil(opened + 4.85f);
    EXPECT_EQ(module->gameState, GameState::GetReady);
    EXPECT_FALSE(Shown(screen->mLeft));
    // Timers are looked at every tenth frame: the start may come up to ten frames after 5.0 s.
    StepUntil(opened + 5.2f);
    EXPECT_EQ(module->gameState, GameState::Fight);
    EXPECT_FLOAT_EQ(module->GameLessTime, 240.0f);
    EXPECT_FALSE(Shown(screen->mStartFight));
    EXPECT_TRUE(Shown(screen->mLeft));
    EXPECT_EQ(screen->LessTroopCount, 3);
    EXPECT_EQ(screen->mLeftHeroNum->text(), "3");
}

TEST_F(UIDuelTest, ClockShrinksTheZoneWithAWaveAtEachHalfMinuteOnly) {
    Open();
    StepUntil(opened + 5.2f);
    ASSERT_EQ(module->gameState, GameState::Fight);
    module->GameLessTime = 240.0f;
    const auto zoneSteps = module->ZoneRange_ChangeNumber;
    std::vector<std::string> marks;
    std::vector<std::string> shown;
    for (int tick = 0; tick < 240; ++tick) {
        screen->mNotice->SetText("");
        screen->RefreshTime();
        shown.push_back(screen->mTotalTime->text());
        if (screen->mNotice->text() == "The zone shrinks") marks.push_back(screen->mTotalTime->text());
    }
    EXPECT_EQ(shown.front(), "03:59");
    EXPECT_EQ(shown[104], "02:15");
    EXPECT_EQ(marks, (std::vector<std::string>{"03:30", "03:00", "02:30", "02:00", "01:30", "01:00", "00:30", "00:00"}));
    EXPECT_EQ(module->ZoneRange_ChangeNumber, zoneSteps + 8);
    // Below 0 s the clock shows nothing new.
    screen->RefreshTime();
    EXPECT_EQ(screen->mTotalTime->text(), "00:00");
    EXPECT_EQ(module->ZoneRange_ChangeNumber, zoneSteps + 8);
}

TEST_F(UIDuelTest, TutorialClockWaitsForTheGuideAndMakesNoRanking) {
    // The guide's current step holds the clock.
    AddConst(23, "first_guide", 50);
    ExcelToProtobuf::Guide step;
    step.set_id(50);
    step.set_time_count(2);
    AddRow("Table_Guide", tables_test::Entry(50, step));
    features::ArenaInstance::Instance().SetArenaLevel(1);
    features::ArenaInstance::Instance().SetArenaStage(1);
    Open();
    StepUntil(opened + 5.2f);
    ASSERT_TRUE(Shown(screen->mLeft));
    module->GameLessTime = 240.0f;
    screen->RefreshTime();
    EXPECT_FLOAT_EQ(module->GameLessTime, 240.0f);
    EXPECT_EQ(screen->mTotalTime->text(), "");
    StepFor(2.0f);
    EXPECT_TRUE(screen->DicArenaData.empty());
}

TEST_F(UIDuelTest, FeedTextsAndSoundsOfFirstSecondAndNinthKills) {
    OpenHeld();
    auto& audio = app::AudioInstance::Instance();
    auto a = Troop(1), b = Troop(2);
    Dead(a, Troop(11));  // the duel's first kill
    EXPECT_EQ(audio.PlaysUnderWay(2001011), 1);
    Dead(b, Troop(12));  // b's first kill, not the duel's
    Dead(a, Troop(13));  // a's second
    EXPECT_EQ(audio.PlaysUnderWay(2001004), 1);
    for (int k = 3; k <= 9; ++k) Dead(a, Troop(20 + k));
    Dead(nullptr, Troop(30));  // outside the zone
    // The first entry slides in at once; the others wait in order.
    ASSERT_EQ(screen->List_KillTip_Wait.size(), 10u);
    std::vector<std::string> texts;
    for (const auto& tip : screen->List_KillTip_Wait) texts.push_back(tip.KillTips);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "2 kills", "3 kills", "4 kills", "5 kills", "6 kills", "7 kills",
                                               "8 kills", "9 kills", ""}));
    EXPECT_EQ(screen->DicKill.at(1), 9);
    EXPECT_EQ(screen->DicKill.at(2), 1);
}

TEST_F(UIDuelTest, FeedEntryNamesBothSidesAndADeathOutsideTheZone) {
    OpenHeld();
    auto parent = screen->mKillEvent->parent();
    const auto before = parent->childCount();
    Dead(nullptr, Troop(3, "Robot 3"));
    ASSERT_EQ(parent->childCount(), before + 1);
    auto entry = parent->GetChild(parent->childCount() - 1);
    using ui::UIFind;
    EXPECT_EQ(UIFind::Get<engine::Text>(entry, "Killer/KillerName/mKillerName")->text(), "The zone");
    EXPECT_EQ(UIFind::Get<engine::Image>(entry, "Killer/mKillerHead")->sprite(), "UI_Item_Icon_Speed");
    const auto zone = app::ColorInstance::Instance().GetArenaColor(9);
    EXPECT_EQ(UIFind::Get<engine::Image>(entry, "Killer/mKillerFrame")->color(), zone);
    EXPECT_EQ(UIFind::Get<engine::Image>(entry, "Killer/KillerName/BG")->color(), zone);
    EXPECT_EQ(UIFind::Get<engine::Text>(entry, "Killed/KilledName/mKilledName")->text(), "Robot 3");
    EXPECT_EQ(UIFind::Get<engine::Image>(entry, "Killed/mKilledHead")->sprite(), "avatar_3");
    EXPECT_EQ(UIFind::Get<engine::Image>(entry, "Killed/mKilledFrame")->color(), app::ColorInstance::Instance().GetArenaColor(4));
    EXPECT_EQ(entry->localPosition(), Vector3(-800, 0, 0));
    StepFor(0.3f);
    EXPECT_EQ(entry->localPosition().x, 0.0f);
}

TEST_F(UIDuelTest, ThreeQuickDeathsEnterOneByOneAndCountAsTheyArrive) {
    OpenHeld();
    screen->LessTroopCount = 6;
    Dead(Troop(1), Troop(2));
    Dead(Troop(1), Troop(3));
    Dead(Troop(4), Troop(5));
    EXPECT_TRUE(screen->waiting);
    EXPECT_EQ(screen->List_KillTip_Wait.size(), 2u);
    EXPECT_EQ(screen->LessTroopCount, 6);
    StepFor(0.3f);
    EXPECT_EQ(screen->LessTroopCount, 5);
    EXPECT_EQ(screen->mLeftHeroNum->text(), "5");
    // Each waiting entry enters only once an older one has faded out of the feed.
    std::vector<float> drops;
    for (int i = 0; i < 60 * 15 && screen->LessTroopCount > 3; ++i) {
        const auto was = screen->LessTroopCount;
        Step();
        if (screen->LessTroopCount != was) drops.push_back(engine::Time::time());
    }
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_GT(drops[0], opened + 1.0f);
    EXPECT_GT(drops[1], drops[0] + 0.25f);
    EXPECT_TRUE(screen->List_KillTip_Wait.empty());
    EXPECT_LE(screen->List_KillTip.size(), 3u);
    EXPECT_EQ(module->gameState, GameState::GetReady);  // four troops are left
}

// A death that comes while an older one waits in the queue enters after it: the troops-left count,
// and with it the player's rank, follow the order of the deaths.
TEST_F(UIDuelTest, LaterDeathNeverOvertakesAWaitingOne) {
    OpenHeld();
    screen->LessTroopCount = 3;
    screen->ShowKillTip(arena::screens::KillTip{});  // a spacer sliding in
    Dead(Troop(1), Troop(0));
    ASSERT_EQ(screen->List_KillTip_Wait.size(), 1u);
    StepFor(0.3f);  // the spacer has arrived; nothing was pushed out, so the player's death still waits
    ASSERT_FALSE(screen->waiting);
    Dead(nullptr, Troop(2));
    for (int i = 0; i < 60 * 10 && module->gameState != GameState::Finish; ++i) Step();
    ASSERT_EQ(module->gameState, GameState::Finish);
    EXPECT_EQ(screen->LessTroopCount, 2) << "the player's death came first";
    StepFor(3.5f);
    auto result = Settlement();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->lastData, "3");
}

struct RankCase {
    const char* comment;
    std::int32_t troops;
    // Killer id (-1: outside the zone) and dead id, in order.
    std::vector<std::pair<std::int64_t, std::int64_t>> deaths;
    std::int32_t rank;
};

class UIDuelRankTest : public DuelScreenFixture, public ::testing::WithParamInterface<RankCase> {};

TEST_P(UIDuelRankTest, RankIsDecidedOnceAndTheResultScreenOpensThreeSecondsLater) {
    const auto& c = GetParam();
    OpenHeld();
    screen->LessTroopCount = c.troops;
    std::optional<float> decided;
    for (const auto& [killer, dead] : c.deaths) {
        Dead(killer < 0 ? nullptr : Troop(killer), Troop(dead));
        // Each entry arrives before the next death.
        for (int i = 0; i < 600 && (screen->waiting || !screen->List_KillTip_Wait.empty()); ++i) Step();
        if (!decided && module->gameState == GameState::Finish) decided = engine::Time::time();
    }
    ASSERT_TRUE(decided);
    StepUntil(*decided + 2.8f);
    EXPECT_FALSE(Settlement());
    StepUntil(*decided + 3.3f);
    EXPECT_FALSE(ui().FindOpen("UIDuel"));
    auto result = Settlement();
    ASSERT_TRUE(result);
    StepFor(4.0f);
    EXPECT_EQ(result->shows, 1);
    EXPECT_EQ(result->lastData, std::to_string(c.rank));
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, UIDuelRankTest,
    ::testing::Values(RankCase{"the player dies first of ten", 10, {{1, 0}}, 10},
                      RankCase{"the player dies with two left", 2, {{1, 0}}, 2},
                      RankCase{"the last robot dies", 2, {{0, 1}}, 1},
                      RankCase{"the last robot dies outside the zone", 2, {{-1, 1}}, 1},
                      RankCase{"the player dies after the decision", 3, {{0, 1}, {0, 2}, {-1, 0}}, 1}));

TEST_F(UIDuelTest, RankingOrdersRowsByPowerWithBarsScaledToTheTop) {
    arena::battle::ArenaModule::widgetHooks().propertyChange = nullptr;  // the powers stay as set here
    OpenHeld();
    Widget(*module->troops.at(0), 250);
    Widget(*module->troops.at(1), 500);
    Widget(*module->troops.at(2), 1000);
    StepFor(1.5f);
    ASSERT_EQ(screen->DicArenaData.size(), 3u);
    struct Expect {
        std::int64_t id;
        float y;
        float barLeft;
    };
    for (const auto& e : {Expect{2, 0, -250}, Expect{1, -35, -100}, Expect{0, -70, -37.5f}}) {
        SCOPED_TRACE(e.id);
        auto row = screen->DicArenaData.at(e.id)->transform();
        EXPECT_FLOAT_EQ(row->localPosition().y, e.y);
        EXPECT_EQ(row->localScale(), Vector3(1, 1, 1));
        auto line = ui::UIFind::Node(row, "Line")->gameObject()->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(line->anchoredPosition().x - line->sizeDelta().x * line->pivot().x, e.barLeft);
        EXPECT_FLOAT_EQ(line->sizeDelta().y, 30.0f);
        EXPECT_EQ(ui::UIFind::Get<engine::Text>(row, "Power")->text(), std::to_string(std::vector<int>{250, 500, 1000}[e.id]));
    }
    // A troop at power 0 keeps a hidden row; a troop that left the duel loses its row.
    std::dynamic_pointer_cast<world::UIMapWidgets>(module->troops.at(1)->uiMapWidget)->nowHP = 0;
    auto gone = screen->DicArenaData.at(2);
    module->troops.erase(2);
    StepFor(1.1f);
    EXPECT_EQ(screen->DicArenaData.at(1)->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_FALSE(screen->DicArenaData.contains(2));
    EXPECT_FALSE(engine::Alive(gone));
}

// A widget reads its troop's power a moment after the change that asked for it: only a slot that a
// troop of the duel still holds is asked of the crowd, so a troop gone meanwhile (or its slot never
// taken) asks nothing the crowd refuses, and the widget keeps what it showed.
TEST_F(UIDuelTest, AWidgetsLateReadAsksOnlyForASlotATroopOfTheDuelHolds) {
    arena::battle::ArenaModule::widgetHooks().propertyChange = nullptr;  // only the reads made here
    OpenHeld();
    const auto& power = world::UIMapWidgets::hooks().troopPower;
    ASSERT_TRUE(power);
    const auto held = arena::battle::IndexOf(*module->troops.at(1));
    ASSERT_GE(held, 0);
    const auto taken = [&](std::int32_t slot) {
        return std::any_of(module->troops.begin(), module->troops.end(),
                           [slot](const auto& e) { return e.second && arena::battle::IndexOf(*e.second) == slot; });
    };
    std::int32_t untaken = 0;
    while (taken(untaken)) ++untaken;
    engine::LogCapture log;
    EXPECT_TRUE(power(held).has_value());
    EXPECT_FALSE(power(untaken).has_value());
    auto widget = Widget(*module->troops.at(0), 250);
    widget->PropertyChange_Arena(untaken, false);
    StepFor(0.3f);
    EXPECT_EQ(widget->nowHP, 250);
    // The troop leaves the duel with a read pending for its slot.
    widget = Widget(*module->troops.at(1), 300);
    widget->PropertyChange_Arena(held, false);
    module->troops.erase(1);
    StepFor(0.3f);
    EXPECT_EQ(widget->nowHP, 300);
    EXPECT_FALSE(log.Contains("GetTroopPower")) << "a read asked the crowd for a slot no troop of the duel holds";
}

TEST_F(UIDuelTest, SkillButtonShowsWholeSecondsAndLightsUpOnceWhenReady) {
    OpenHeld();
    module->Skill_MaxCDTime = 10.0f;
    module->Skill_NowCDTime = 3.2f;
    Step();
    EXPECT_EQ(screen->mSkillTime->text(), "4");
    EXPECT_NEAR(screen->mSkillCircle->fillAmount(), 0.32f, 0.01f);
    EXPECT_FALSE(screen->mSkillBtn_ready_fx->gameObject()->activeSelf());
    EXPECT_FALSE(screen->IsSkillCanUse);
    module->Skill_NowCDTime = 0.0f;
    Step();
    EXPECT_EQ(screen->mSkillTime->text(), "");
    EXPECT_TRUE(screen->mSkillBtn_ready_fx->gameObject()->activeSelf());
    EXPECT_TRUE(screen->IsSkillCanUse);
    StepFor(0.4f);
    EXPECT_FLOAT_EQ(screen->mSkillBG1->color().a, 1.0f);
    // Only the first ready frame fades the highlight in.
    auto c = screen->mSkillBG1->color();
    c.a = 0;
    screen->mSkillBG1->SetColor(c);
    StepFor(0.4f);
    EXPECT_FLOAT_EQ(screen->mSkillBG1->color().a, 0.0f);
}

TEST_F(UIDuelTest, SkillReachesTenUnitsOnTheGroundPlane) {
    OpenHeld();
    int strikes = 0;
    UIDuel::hooks().useSkill = [&strikes](arena::battle::ArenaModule&) { ++strikes; };
    struct Case {
        const char* comment;
        Vector3 offset;
        bool target;
        bool struck;
    };
    const Case cases[] = {
        {"8 along x", {8, 0, 0}, true, true},
        {"30 along z", {0, 0, 30}, true, false},
        {"10.5 along z", {0, 0, 10.5f}, true, false},
        {"30 above, level on the ground", {0, 30, 0}, true, true},
        {"no target", {1, 0, 0}, false, false},
    };
    const Vector3 at(100, 10, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        screen->IsSkillCanUse = true;
        module->Skill_NowCDTime = 0.0f;
        Place(*module->troops.at(0), at);
        Place(*module->troops.at(1), at + c.offset);
        module->TargetTroop = c.target ? module->troops.at(1) : nullptr;
        const int before = strikes;
        screen->mNotice->SetText("");
        screen->mSkillBtn->Click();
        EXPECT_EQ(strikes - before, c.struck ? 1 : 0);
        EXPECT_EQ(screen->IsSkillCanUse, !c.struck);
        EXPECT_EQ(screen->mNotice->text(), c.struck ? "Lightning" : "");
    }
}

// The installed hook joins the button to the module: the player's troop strikes the target and
// the cool-down starts over.
TEST_F(UIDuelTest, SkillButtonCastsThePlayersLightningOnTheTarget) {
    OpenHeld();
    module->Skill_MaxCDTime = 10.0f;
    module->Skill_NowCDTime = 0.0f;
    Step();
    ASSERT_TRUE(screen->IsSkillCanUse);
    const Vector3 at(100, 10, 100);
    Place(*module->troops.at(0), at);
    Place(*module->troops.at(1), at + Vector3(5, 0, 0));
    module->TargetTroop = module->troops.at(1);
    ASSERT_FALSE(module->troops.at(1)->DamageSourceTroop.lock());
    screen->mSkillBtn->Click();
    EXPECT_EQ(module->troops.at(1)->DamageSourceTroop.lock(), module->troops.at(0));
    EXPECT_FLOAT_EQ(module->Skill_NowCDTime, 10.0f);
    EXPECT_FALSE(screen->IsSkillCanUse);
    Step();
    EXPECT_GT(screen->mSkillCircle->fillAmount(), 0.9f);
    EXPECT_FALSE(screen->mSkillBtn_ready_fx->gameObject()->activeSelf());
}

// The screen lifts the cover the entry put up: the first arena comes under the clouds from a city,
// or under the white flash from the lobby or a city's arena button; either is gone before the fight.
struct Cover {
    std::int32_t stage;
    bool white;  // entered under the white flash, else under the clouds
};
class UIDuelCoverTest : public DuelScreenFixture, public testing::WithParamInterface<Cover> {};

TEST_P(UIDuelCoverTest, OpeningLiftsTheEntrysCoverBeforeTheFight) {
    ui::UIKitRegistration::RegisterAll();
    AddTemplate("UITipRoot", Shipped("UITipRoot"));
    UsePack();
    std::shared_ptr<ui::UITipRoot> tip;
    ui().ShowUIAsync("UITipRoot", [&tip](const std::shared_ptr<engine::GameObject>& go) {
        tip = go ? go->GetComponent<ui::UITipRoot>() : nullptr;
    });
    Step();
    ASSERT_TRUE(tip);
    features::ArenaInstance::Instance().SetArenaLevel(1);
    features::ArenaInstance::Instance().SetArenaStage(GetParam().stage);
    arenaRow.set_stage(GetParam().stage);
    GetParam().white ? tip->ShowWhite(1.0f, nullptr) : tip->ShowCloud(1.0f, nullptr);
    Open();
    StepUntil(opened + 5.2f);
    ASSERT_EQ(module->gameState, GameState::Fight);
    EXPECT_FALSE(tip->mWhite->gameObject()->activeSelf());
    EXPECT_EQ(tip->mCloud->transform()->localScale(), Vector3(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Entries, UIDuelCoverTest,
                         testing::Values(Cover{1, true}, Cover{1, false}, Cover{3, true}),
                         [](const testing::TestParamInfo<Cover>& info) {
                             return std::string(info.param.stage == 1 ? "FirstArena" : "LaterArena") +
                                    (info.param.white ? "UnderWhite" : "UnderClouds");
                         });

TEST_F(UIDuelTest, ClosedByItsOwnTimerWhileFeedTweensRun) {
    OpenHeld();
    screen->LessTroopCount = 3;
    Dead(Troop(1), Troop(0));
    StepFor(0.3f);
    ASSERT_EQ(module->gameState, GameState::Finish);
    const float decided = engine::Time::time();
    StepUntil(decided + 2.75f);
    // Entries are sliding and fading as the result timer closes the screen.
    Dead(Troop(1), Troop(2));
    Dead(nullptr, Troop(1));
    std::weak_ptr<UIDuel> weak = screen;
    screen.reset();
    StepUntil(decided + 3.4f);
    EXPECT_FALSE(ui().FindOpen("UIDuel"));
    EXPECT_FALSE(engine::Alive(weak.lock()));
    StepFor(5.0f);
    auto result = Settlement();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->shows, 1);
    EXPECT_EQ(result->lastData, "3");
}

TEST(UIDuelKillTextTest, EveryCountFromTwoSharesTheMultiKillText) {
    EXPECT_STREQ(UIDuel::KillCountKey(1), "ui_arena_kill_txt_01");
    for (int n : {2, 8, 9, 12}) EXPECT_STREQ(UIDuel::KillCountKey(n), "ui_arena_txt_08");
}

// The arena duel of the battle tests, played through the in-battle screen from its opening to the
// result screen, on a fixed seed.
TEST_F(UIDuelTest, SeededDuelRunsThroughTheScreenToTheResult) {
    engine::Random::InitState(20261227);
    Open();
    BindModels(*module);
    StepUntil(opened + 5.2f);
    ASSERT_EQ(module->gameState, GameState::Fight);
    for (int i = 0; i < 60 * 400 && !Settlement(); ++i) Step();
    auto result = Settlement();
    ASSERT_TRUE(result) << "no decision after 400 s";
    EXPECT_EQ(module->gameState, GameState::Finish);
    EXPECT_FALSE(ui().FindOpen("UIDuel"));
    StepFor(1.0f);
    EXPECT_EQ(result->shows, 1);
    const int rank = std::stoi(result->lastData);
    EXPECT_GE(rank, 1);
    EXPECT_LE(rank, 3);
}

}  // namespace
}  // namespace duelscreen

namespace duelscreen {
namespace {

std::string ShippedWidget() {
    std::ifstream in(std::string(DUEL_SOURCE_DIR) + "/assets/templates/ui/UIMapWidgets.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The widget over each arena troop shows its arena form, read from the module's troops.
TEST_F(UIDuelTest, TroopWidgetsShowTheirArenaFormFromTheModule) {
    const auto json = ShippedWidget();
    ASSERT_FALSE(json.empty());
    AddTemplate("UIMapWidgets", json);
    UsePack();
    OpenHeld();
    StepFor(1.0f);
    ASSERT_EQ(module->troops.size(), 3u);
    for (const auto& [id, troop] : module->troops) {
        SCOPED_TRACE(id);
        auto widget = std::dynamic_pointer_cast<world::UIMapWidgets>(troop->uiMapWidget);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->id, id);
        EXPECT_EQ(widget->nowHP, troop->nowPower);
        ASSERT_TRUE(widget->mName);
        EXPECT_EQ(widget->mName->text(), troop->Name());
        EXPECT_EQ(troop->color, app::ColorInstance::Instance().GetArenaColor(static_cast<std::int32_t>(id) + 1));
    }
}

}  // namespace
}  // namespace duelscreen
