/*
 * Publishes experience and level gains and reads back what the clan level tip shows, after moving
 * simulated time forward. SetUp opens the tip root from its real template and keeps the tip found
 * on it, and the tests then look at its texts, its sliders and the lifetime of the object it puts
 * on show. Time passes only through Step and Seconds, so each expectation belongs to the sum of
 * the waits before it, and moving a wait changes what is being checked.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "app/state/PlayerInfoInstance.h"
#include "app/ui/UIManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "features/profile/ClanLevelTip.h"
#include "features/profile/ProfileRegistration.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Text.h"
#include "protocol/MsgCode.h"
#include "protocol/player.pb.h"
#include "tables/city/Player_level.pb.h"
#include "tests/support/AppFixture.h"
#include "ui/UIKitRegistration.h"
#include "ui/UITipRoot.h"

namespace {

using features::profile::ClanLevelTip;

// Returns an empty string when the template cannot be opened, because nothing is then copied into
// the stream; SetUp relies on that to notice the failure.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(PROFILE_SOURCE_DIR) + "/assets/templates/screens/" + name + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Levels 1 to 10, each 100 experience wide.
class ClanLevelTipTest : public testsupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::profile::ProfileRegistration::RegisterAll();
        // Row l starts at 100 * (l - 1) total experience, so level 3 covers 200 to 299 and a total
        // of 220 is expected to read as 20/100.
        for (int l = 1; l <= 10; ++l) {
            ExcelToProtobuf::Player_level row;
            row.set_id(l);
            row.set_exp(100 * (l - 1));
            AddRow("Table_Player_level", tables_test::Entry(l, row));
        }
        AddText("ui_clan_bar_level_txt_02", "Gain");
        SetRows({{"UITipRoot", 2, false}, {"UIMain", 0, true}, {"UICover", 1, false}});
        for (const char* name : {"UITipRoot", "UIMain"}) {
            const std::string json = Shipped(name);
            // A fatal failure in SetUp keeps googletest from running the test body, so no test
            // goes on with an absent screen.
            ASSERT_FALSE(json.empty()) << name;
            AddTemplate(name, json);
        }
        AddScreen("UICover");
        RegisterScreens({"UICover"});
        UsePack();
        Open("UITipRoot");
        Open("UIMain");
        auto rootGo = app::UIManager::Instance().FindOpen("UITipRoot");
        ASSERT_NE(rootGo, nullptr);
        // The cast gives null if the tip root holds another type, which the next assertion catches
        // before a test dereferences tip.
        tip = std::dynamic_pointer_cast<ClanLevelTip>(rootGo->GetComponent<ui::UITipRoot>()->mClanLevelTip);
        ASSERT_NE(tip, nullptr);
    }
    // Opening is asynchronous and its callback may get a null object, so OnShow runs only when a
    // screen component was found. The two steps give the opening time to finish before the caller
    // goes on.
    static void Open(const std::string& name) {
        app::UIManager::Instance().ShowUIAsync(name, [](const std::shared_ptr<engine::GameObject>& go) {
            if (auto s = go ? go->GetComponent<app::UIComponent>() : nullptr) s->OnShow(app::UIComponent::NoData());
        });
        Step(2);
    }
    // The arguments are old level, new level, old experience and new experience. Experience is the
    // running total, not the part within the level.
    static void Gain(std::int32_t lo, std::int32_t ln, std::int64_t eo, std::int64_t en) {
        core::EventManager::Instance().Publish<std::int32_t, std::int32_t, std::int64_t, std::int64_t>(core::GetClanExpTip, lo, ln, eo, en);
    }
    // Time advances in frames of 0.02 s, so the usual wait of 0.12 s is about six frames.
    static void Seconds(float s) { engine::FrameLoop::Instance().StepSeconds(s, 0.02f); }
    // Tells whether the displayed object is alive, which is a different question from whether the
    // tip component itself exists or is active.
    bool Showing() const { return engine::Alive(tip->ga); }

    std::shared_ptr<ClanLevelTip> tip;
};

// The player notice's extreme levels and experience reach the tip through the store: the gain and
// the bar numbers stop at the ends of their type instead of overflowing.
TEST_F(ClanLevelTipTest, ExtremeNoticesGiveADefinedTip) {
    constexpr auto kMin64 = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin32 = std::numeric_limits<std::int32_t>::min();
    struct Notice {
        std::int32_t level;
        std::int64_t exp;
    };
    // Each pair is (before, after); the first notice of a pair only sets the store. The last one
    // starts at or above the top level, which switches the tip off.
    const std::pair<Notice, Notice> cases[] = {
        {{3, kMin64}, {3, kMax64}}, {{3, kMax64}, {3, kMin64}}, {{kMin32, 0}, {kMax32, kMin64}}, {{kMax32, kMax64}, {kMin32, kMin64}},
    };
    // The gain's text saturates: from the lowest to the highest experience.
    Gain(3, 3, kMin64, kMax64);
    Seconds(0.12f);
    ASSERT_TRUE(Showing());
    // The true difference is 2^64 - 1, twice what a signed 64-bit value can hold, so the text must
    // stop at the type's maximum.
    EXPECT_EQ(tip->mText_ClanExpAdd->text(), "Gain +" + std::to_string(kMax64));
    // Outlasts the bar tip's six and a half seconds, so the notices below start with nothing on
    // show.
    Seconds(8.0f);
    auto& player = app::PlayerInfoInstance::Instance();
    player.Init();  // the store takes the notices
    for (const auto& [before, after] : cases) {
        for (const auto& n : {before, after}) {
            msg::player::PlayerBasicNtf ntf;
            ntf.set_level(n.level);
            ntf.set_exp(n.exp);
            server->Inject(msg::MsgCode::Msg_Player_PlayerBasicNtf, ntf);
            Step(1);
            // The store must keep the extreme value exactly as sent; only the figures derived from
            // it are limited.
            EXPECT_EQ(player.FamilyExp, n.exp);
        }
        Seconds(8.0f);
        EXPECT_FALSE(Showing());
    }
}

TEST_F(ClanLevelTipTest, ABarTipFillsToTheNewExperienceAndGoesAfterSixAndAHalfSeconds) {
    Gain(3, 3, 240, 240);  // nothing changed: nothing shows
    Seconds(0.3f);
    EXPECT_FALSE(Showing());
    // Level 3 starts at 200, so the bar goes from 20/100 to 70/100 and the gain is 270 - 220 = 50.
    Gain(3, 3, 220, 270);
    Seconds(0.12f);
    ASSERT_TRUE(Showing());
    // Keeps hold of this particular object, so its end can be checked whatever tip->ga refers to
    // later.
    auto copy = tip->ga;
    EXPECT_EQ(tip->mText_ClanExpNow->text(), "20/100");
    EXPECT_EQ(tip->mText_ClanExpAdd->text(), "Gain +50");
    EXPECT_FLOAT_EQ(tip->mClanExpNowSlider->value(), 0.2f);
    // At 3.12 s the number and both sliders must have reached the new value.
    Seconds(3.0f);
    EXPECT_EQ(tip->mText_ClanExpNow->text(), "70/100");
    EXPECT_FLOAT_EQ(tip->mClanExpNowSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(tip->mClanExpAddSlider->value(), 0.7f);
    Seconds(3.3f);  // 6.42 s in
    EXPECT_TRUE(engine::Alive(copy));
    // Brings the total to 6.62 s, just past the tip's end.
    Seconds(0.2f);
    EXPECT_FALSE(engine::Alive(copy));
}

TEST_F(ClanLevelTipTest, ARiseOfSeveralLevelsPlaysOnceAndAGainToTheTopReadsMax) {
    Gain(3, 5, 250, 410);
    Seconds(0.12f);
    ASSERT_TRUE(Showing());
    auto copy = tip->ga;
    EXPECT_EQ(tip->mClanLevel->text(), "3");
    EXPECT_EQ(tip->mClanLevelNew->text(), "5");
    // A change of level shows the old and new level in place of the experience bar.
    EXPECT_FALSE(tip->mClanExpNowSlider->gameObject()->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(tip->mClanLevelNew->transform()->localScale().x, 1.0f);
    // At 3.42 s the level tip is still there and at 3.62 s it is gone, so it lives much shorter
    // than the bar tip.
    Seconds(2.3f);
    EXPECT_TRUE(engine::Alive(copy));
    Seconds(0.2f);
    EXPECT_FALSE(engine::Alive(copy));
    // Level 10 is the last row in the table, so the new level reads as a word instead of a number.
    Gain(9, 10, 850, 905);
    Seconds(0.12f);
    EXPECT_EQ(tip->mClanLevelNew->text(), "Max");
}

TEST_F(ClanLevelTipTest, ATipWaitsUnderAnotherScreenAndAGainMeanwhileJoinsIt) {
    Open("UICover");
    Gain(3, 3, 210, 230);
    // The two gains join into one from 210 to 260, which gives 10/100 and +50 rather than separate
    // tips of +20 and +30.
    Gain(3, 3, 230, 260);
    Seconds(1.0f);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(tip->Waiting());
    app::UIManager::Instance().CloseUI("UICover");
    Seconds(0.12f);
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(tip->Waiting());
    // Its own old values, the latest new ones.
    EXPECT_EQ(tip->mText_ClanExpNow->text(), "10/100");
    EXPECT_EQ(tip->mText_ClanExpAdd->text(), "Gain +50");
}

TEST_F(ClanLevelTipTest, AGainOneSecondIntoATipReplacesIt) {
    Gain(3, 3, 220, 250);
    Seconds(0.12f);
    auto first = tip->ga;
    Seconds(1.0f);
    // Arrives 1.12 s into the first tip, when that one would still have had seconds to run.
    Gain(3, 3, 250, 280);
    Seconds(0.12f);
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(engine::Alive(first));
    EXPECT_EQ(tip->mText_ClanExpNow->text(), "50/100");  // starts from the first gain's result
}

TEST_F(ClanLevelTipTest, AGainFromTheTopLevelSwitchesTheTipOffForGood) {
    Gain(10, 10, 900, 950);
    Seconds(0.12f);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // An ordinary gain that would show in a fresh fixture; here the tip's object is already
    // inactive.
    Gain(3, 3, 220, 250);
    Seconds(0.5f);
    EXPECT_FALSE(Showing());
}

TEST_F(ClanLevelTipTest, TheTipRootClosedMidTimelineLeavesNothingRunning) {
    auto& tweens = engine::TweenEngine::Instance();
    Seconds(3.0f);  // the screens' own opening tweens are over
    // The later counts are compared with this baseline because other tweens may be running that
    // have nothing to do with the tip.
    const std::size_t idle = tweens.ActiveCount();
    Gain(3, 3, 220, 250);
    Seconds(1.6f);
    ASSERT_TRUE(Showing());
    ASSERT_GT(tweens.ActiveCount(), idle);
    // A weak pointer, so the test itself does not keep the displayed object alive and hide a leak.
    const std::weak_ptr<engine::GameObject> copy = tip->ga;
    // Held on purpose beyond the close, so that its value can still be read and shown not to move.
    const auto slider = tip->mClanExpNowSlider;
    // Drops the fixture's own reference before the close, so that it cannot prolong the tip's
    // life.
    tip.reset();
    app::UIManager::Instance().CloseUI("UITipRoot");
    Step(2);
    EXPECT_FALSE(engine::Alive(copy.lock()));
    EXPECT_EQ(tweens.TweensOf(slider.get()), 0u);
    const float frozen = slider->value();
    // A delayed step whose target went is dropped, uncalled, when its delay ends (the last at 6 s).
    Seconds(7.0f);
    EXPECT_LE(tweens.ActiveCount(), idle);
    EXPECT_FLOAT_EQ(slider->value(), frozen);
    Gain(3, 3, 250, 280);  // no tip left to start
    Seconds(0.5f);
    EXPECT_LE(tweens.ActiveCount(), idle);
    EXPECT_FLOAT_EQ(slider->value(), frozen);
    EXPECT_EQ(app::UIManager::Instance().FindOpen("UITipRoot"), nullptr);
}

}  // namespace
