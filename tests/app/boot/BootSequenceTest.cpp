/*
 * Boots the client on the built pack through BootFixture and checks the order, results and side
 * effects of the start-up. Evidence comes from the shared trace, which the SDK double and the
 * hooks write to, from the state of the managers, and from captured log lines. Stored settings,
 * language rows and hooks that the start-up reads have to be in place before Boot(). Tests about
 * later frames boot first, clear the trace, and then step frames or call into the boot object.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/boot/AccountServiceSettings.h"
#include "app/boot/GameBoot.h"
#include "app/boot/GameStart.h"
#include "app/resources/ResourceManager.h"
#include "app/scene/MapManager.h"
#include "app/tables/TableManager.h"
#include "app/time/TimeInstance.h"
#include "app/ui/UIManager.h"
#include "app/ui/UIPanelBinding.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/Font.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "nlohmann/json.hpp"
#include "app/boot/SoldierCrowdManager.h"
#include "tests/app/boot/BootFixture.h"

namespace {

using app::GameBoot;
using boottest::Trace;

class BootSequenceTest : public boottest::BootFixture {};

TEST_F(BootSequenceTest, StartUpRunsOnceInOrderThenTravelsToTheLoginSceneAfterATenthOfASecond) {
    app::AccountServiceSettings::Instance().gameId = "77";
    app::AccountServiceSettings::Instance().nameServiceHost = "names.test";
    // What the first device-id step finds already done (steps 1-18), and what it finds not yet done.
    sdk->atFirstStep = [] {
        // This runs in the middle of the start-up, inside the first SDK call. A failing ASSERT
        // here leaves just this lambda; the boot itself goes on and the checks after Boot() still
        // run.
        auto boot = GameBoot::GameBootObject;
        ASSERT_NE(boot, nullptr);
        EXPECT_EQ(boot->scene(), engine::SceneManager::Instance().PersistentScene());
        EXPECT_EQ(GameBoot::player_collect_target_param, 100.0f);
        ASSERT_NE(GameBoot::targetPriorityDic, nullptr);
        ASSERT_NE(GameBoot::sdkAPPInfo, nullptr);
        EXPECT_EQ(GameBoot::sdkAPPInfo->GameId, "77");
        EXPECT_EQ(GameBoot::sdkAPPInfo->ClientKey, app::AccountServiceSettings::Instance().clientKey);
        EXPECT_EQ(GameBoot::sdkAPPInfo->Env, app::SdkEnv::gold);
        EXPECT_EQ(GameBoot::sdkAPPInfo->GameVersion, engine::Application::version());
        EXPECT_EQ(GameBoot::sdkAPPInfo->NameAddress, "https://names.test:10443/orn/name");
        EXPECT_NE(boot->GetComponent<app::ResourceManager>(), nullptr);
        EXPECT_GT(app::ResourceManager::Instance().abDepends().assetinabs_size(), 0);
        EXPECT_TRUE(GameBoot::NeedShowOpeningAnimation());
        ASSERT_NE(GameBoot::font, nullptr);
        EXPECT_EQ(GameBoot::font->normalSpacingOffset(), 4.0f);  // the "en" row
        EXPECT_EQ(app::UIManager::Instance().HUDRoot(), boot->transform()->Find("HUDRoot")->gameObject());
        EXPECT_EQ(app::UIManager::Instance().HUD3DRoot(), boot->transform()->Find("HUD3DRoot")->gameObject());
        EXPECT_EQ(app::TableManager::LocalType(), 1);
        ASSERT_NE(app::AudioManager::Instance().bgAudioSource(), nullptr);
        EXPECT_EQ(app::AudioManager::Instance().bgAudioSource()->gameObject(), boot);
        EXPECT_TRUE(engine::Application::runInBackground());
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 0u);  // the travel timer comes later
        EXPECT_TRUE(Trace().empty());                              // so do the crowd tables
    };
    std::vector<std::string> progress;
    // Each entry joins the reported value and the engine time, such as "0@" followed by the
    // seconds. The "@" lets the later prefix check tell 0 from another value: 10 would start with
    // "10", not "0@".
    core::EventManager::Instance().Subscribe(
        core::MapLoadingProgress, core::MyEventAction<std::int32_t>::FromClosure(
                                      [&progress](std::int32_t v) {
                                          progress.push_back(std::to_string(v) + "@" +
                                                             std::to_string(engine::Time::time()));
                                      },
                                      this));

    Boot();
    // GetAnalyticsInstanceID throws in the SDK double, yet no failure is recorded and
    // crowdTablesInit still follows it in the trace.
    EXPECT_FALSE(GameBoot::StartUpFailure().has_value());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"VarifyGoogleAID", "VarifyAndroidID", "CreatNewUDID xxccxx",
                                                 "GetAnalyticsInstanceID", "crowdTablesInit"}));
    EXPECT_EQ(app::TimeInstance::Instance().LiveCount(), 1u);
    EXPECT_EQ(app::MapManager::Instance().CurrMapModule(), nullptr);  // never inside the start-up itself
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(app::GameStart::inst()->gameObject(), GameBoot::GameBootObject);

    // Steps one frame at a time to stop at the first progress event. The limit of one second of
    // engine time ends the loop if the travel does not begin, and the size check below then
    // reports it.
    const float bootedAt = engine::Time::time();
    while (progress.empty() && engine::Time::time() < bootedAt + 1.0f) Step();
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].substr(0, 2), "0@");
    // The small tolerance absorbs float rounding, since the difference of two engine times may
    // land just under 0.1.
    EXPECT_GE(engine::Time::time() - bootedAt, 0.1f - 1e-4f);
    EXPECT_NE(app::MapManager::Instance().LoginModule(), nullptr);

    StepSeconds(0.5f);
    EXPECT_EQ(engine::SceneManager::Instance().GetActiveScene()->name(), "LoginScene");
    EXPECT_EQ(Shows(), (std::vector<std::string>{"UITipRoot(Clone):OnShow 0", "UILogin(Clone):OnShow 0"}));
    // The boot object, its roots and the open screens survived the scene load.
    EXPECT_TRUE(engine::Alive(GameBoot::GameBootObject));
    auto tipRoot = app::UIManager::Instance().FindOpen("UITipRoot");
    ASSERT_NE(tipRoot, nullptr);
    EXPECT_EQ(tipRoot->transform()->parent(), GameBoot::GameBootObject->transform()->Find("HUDRoot"));
    EXPECT_EQ(GameBoot::GameBootObject->GetComponents<app::GameBoot>().size(), 1u);
    EXPECT_EQ(GameBoot::GameBootObject->GetComponents<app::MapManager>().size(), 1u);
    // Still one after the scene change, so loading the login scene did not run the start-up a
    // second time.
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "crowdTablesInit"), 1);
}

// The screen manager, then the boot object, then the class registry that screens are bound with.
TEST_F(BootSequenceTest, ScreenManagerThenBootObjectThenTheClassRegistry) {
    // Cleared before the boot, so that a registry seen by the hook below was set by the start-up
    // and not left from earlier set-up.
    app::UIPanelBinding::SetGameExecuteAssembly(nullptr);
    // Zero means "not seen yet", which works because step numbers begin at 1. The hook runs after
    // each step and stores the first step at which a thing is present: HUDRoot missing after step
    // 8 and there after step 9 gives screensAt = 9.
    int screensAt = 0, objectAt = 0, registryAt = 0, last = 0;
    GameBoot::Hooks().startUpStepDone = [&](int step, const std::string&) {
        EXPECT_EQ(step, last + 1);
        last = step;
        if (!screensAt && app::UIManager::Instance().HUDRoot()) screensAt = step;
        if (!objectAt && GameBoot::GameBootObject) objectAt = step;
        if (!registryAt && app::UIPanelBinding::gameExecuteAssembly()) registryAt = step;
    };
    Boot();
    EXPECT_EQ(screensAt, 9);
    EXPECT_EQ(objectAt, 10);
    EXPECT_EQ(registryAt, 11);
    EXPECT_EQ(last, 22);
}

TEST_F(BootSequenceTest, StartGameBootOnAnObjectThatHasBothAddsNothing) {
    Boot();
    auto boot = GameBoot::GameBootObject;
    const auto components = boot->components().size();
    GameBoot::StartGameBoot(boot->transform());
    // A newly added boot component would run its start-up at its first frame, so some frames have
    // to pass before the crowd-table count proves that none was added.
    Step(3);
    EXPECT_EQ(boot->components().size(), components);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "crowdTablesInit"), 1);
}

// The item hook runs before the troop hook and throws in frame 1, after writing its entry. So
// "item1" is in the trace and "troop1" is not, while frame 2 has both again: the exception costs
// the rest of one frame and does not switch the frame work off.
TEST_F(BootSequenceTest, FrameWorkFailureEndsThatFramesRemainingCallsOnly) {
    Boot();
    int frame = 0;
    auto& hooks = GameBoot::Hooks();
    hooks.itemStoreUpdate = [&frame] {
        Trace().push_back("item" + std::to_string(frame));
        if (frame == 1) throw std::runtime_error("item counters failed");
    };
    hooks.troopStoreUpdate = [&frame] { Trace().push_back("troop" + std::to_string(frame)); };
    Trace().clear();
    engine::LogCapture log;
    // The hooks hold a reference to this counter, so the loop has to advance the outer variable
    // and not one of its own.
    for (frame = 0; frame < 3; ++frame) Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"item0", "troop0", "item1", "item2", "troop2"}));
    EXPECT_TRUE(log.Contains("item counters failed"));
}

TEST_F(BootSequenceTest, PauseAndResumeAreAnnouncedAndTimersKeepRunning) {
    Boot();
    std::vector<bool> seen;
    core::EventManager::Instance().Subscribe(
        core::ApplicationPauseCallBack,
        core::MyEventAction<bool>::FromClosure([&seen](bool paused) { seen.push_back(paused); }, this));
    engine::Application::SetPaused(true);
    // Half a second is well past the tenth of a second of the travel timer, which is still pending
    // when Boot() returns. A login module after the pause therefore shows that timers ran during
    // it.
    StepSeconds(0.5f);
    engine::Application::SetPaused(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_NE(app::MapManager::Instance().LoginModule(), nullptr);  // the travel timer ran meanwhile
}

// Destroys the component and not its object. The trace is read with no frame in between, so the
// clean-up has to happen within the Destroy call, and the crowd manager has to end before the
// tables are released.
TEST_F(BootSequenceTest, DestroyingTheBootObjectEndsTheCrowdManagerAndReleasesItsTables) {
    class Crowd : public app::SoldierCrowdManager {
    public:
        void OnDestroy() override { Trace().push_back("crowd.OnDestroy"); }
    };
    Boot();
    GameBoot::troopManager = std::make_shared<Crowd>();
    Trace().clear();
    engine::EngineObject::Destroy(GameBoot::GameBootObject->GetComponent<app::GameBoot>());
    EXPECT_EQ(Trace(), (std::vector<std::string>{"crowd.OnDestroy", "crowdTablesFinish"}));
    EXPECT_EQ(GameBoot::troopManager, nullptr);
}

// --- stored settings ---

struct SettingsCase {
    const char* name;
    std::int32_t language;     // -1: not stored
    float volume;              // < 0: not stored
    std::int32_t opening;      // -1: not stored
    float expectedSpacing;
    float expectedVolume;
    bool expectedOpening;
};

// BootFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class BootSettingsTest : public boottest::BootFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(BootSettingsTest, AreAppliedAtStart) {
    const auto& c = GetParam();
    // Written after SetUp has installed the empty store and before Boot() reads it. A negative
    // value skips the write, because a missing key is a different case from a stored -1.
    if (c.language >= 0) engine::PlayerPrefs::SetInt("PlayerLanguage", c.language);
    if (c.volume >= 0) engine::PlayerPrefs::SetFloat("Sound", c.volume);
    if (c.opening >= 0) engine::PlayerPrefs::SetInt(GameBoot::SHOW_Opening_Animation, c.opening);
    Boot();
    // A stored language outside the four reads as English.
    EXPECT_EQ(app::TableManager::LocalType(), c.language >= 0 && c.language <= 3 ? c.language : 1);
    ASSERT_NE(GameBoot::font, nullptr);
    EXPECT_EQ(GameBoot::font->normalSpacingOffset(), c.expectedSpacing);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.expectedVolume);
    EXPECT_EQ(GameBoot::NeedShowOpeningAnimation(), c.expectedOpening);
}

// Language 0 picks the "zh" row with spacing 2 and 3 picks "de" with 3; 999 and a missing key both
// give "en" with 4. A stored volume of 0 stays silent and is not taken for missing. The opening
// flag is not a plain non-zero test: 1 and a missing key show the animation, 0 and 5 do not.
INSTANTIATE_TEST_SUITE_P(
    Stored, BootSettingsTest,
    ::testing::Values(SettingsCase{"Nothing", -1, -1.0f, -1, 4.0f, 1.0f, true},
                      SettingsCase{"Chinese", 0, 0.25f, 0, 2.0f, 0.25f, false},
                      SettingsCase{"German", 3, 0.0f, 1, 3.0f, 0.0f, true},
                      SettingsCase{"UnknownLanguage", 999, -1.0f, 5, 4.0f, 1.0f, false}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST_F(BootSequenceTest, AnUnknownStoredLanguageIsNotedOnceAndTheSettingsReadItAsEnglish) {
    engine::PlayerPrefs::SetInt("PlayerLanguage", 999);
    engine::LogCapture log;
    Boot();
    // Reads the setting once more while the log is still captured, so the count of one below also
    // covers this read.
    EXPECT_EQ(GameBoot::StoredLanguage(), 1);  // what the settings' drop-down shows
    const auto& lines = log.Entries();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const engine::LogEntry& e) { return e.message.find("stored language 999 is unknown") != std::string::npos; }),
              1);
}

TEST_F(BootSequenceTest, AMissingLanguageRowLeavesTheSpacingAndTheStartUpCompletes) {
    // Replaces the whole table, leaving no row for the default language. The spacing then stays 0:
    // neither the 2 of the "zh" row nor a fallback is applied.
    SetLanguages({{"zh", 2}});
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(GameBoot::font->normalSpacingOffset(), 0.0f);
    EXPECT_EQ(Trace().back(), "crowdTablesInit");
    EXPECT_TRUE(log.Contains("Table_Language has no row en"));
}

TEST_F(BootSequenceTest, FinishingTheOpeningVideoIsStoredAtOnceForEveryLaterRun) {
    Boot();
    ASSERT_TRUE(GameBoot::NeedShowOpeningAnimation());
    GameBoot::FinishOpeningAnimation();
    EXPECT_FALSE(GameBoot::NeedShowOpeningAnimation());
    // Reads the store itself, with no frame or quit since the call, so the value must already have
    // been written through.
    const auto stored = prefs->Read();
    ASSERT_EQ(stored.count(GameBoot::SHOW_Opening_Animation), 1u);
    EXPECT_EQ(std::get<std::int32_t>(stored.at(GameBoot::SHOW_Opening_Animation)), 0);

    // A later run on the same stored settings.
    auto kept = prefs;
    // SetUp puts a new empty store in place of prefs, so the old one is held in kept and put back
    // afterwards, before Boot() reads the flag. The extra TearDown and SetUp pair leaves the
    // fixture set up for the framework's own TearDown.
    TearDown();
    SetUp();
    engine::PlayerPrefs::UseStore(kept);
    Boot();
    EXPECT_FALSE(GameBoot::NeedShowOpeningAnimation());
}

TEST_F(BootSequenceTest, StartObjectReadsAutoLoginFromItsTemplate) {
    Boot();
    ASSERT_NE(app::GameStart::inst(), nullptr);
    EXPECT_FALSE(app::GameStart::inst()->AutoLogin);
    auto copy = engine::GameObject::Create("other");
    auto start = std::make_shared<app::GameStart>();
    // Loads the field straight from JSON into a component that is on no object. The booted one
    // reads false, so true here has to come from the template.
    start->LoadFields(nlohmann::json::parse(R"({"AutoLogin": true})"));
    EXPECT_TRUE(start->AutoLogin);
}

}  // namespace
