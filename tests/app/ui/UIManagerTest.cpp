/*
 * Opens, closes, raises and resets screens by name through the manager and checks which objects
 * exist, which are active, how they are stacked and what gets published. The fixture first
 * registers templates, screen classes and table rows, because the tests depend on all three when
 * they open a name. A test then calls Step to run a frame wherever a start or a callback is due,
 * since those come later than the opening call. Screens report into the shared Events list, while
 * published names collect in the fixture's own list, so both can be compared as exact sequences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/OpenScreenWatch.h"
#include "app/ui/TipManager.h"
#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Resources.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/StateRegistry.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using uitest::Events;
using uitest::RecordingScreen;

// Keeps normal screens and tips apart in its checks: the first are read from uiStack, the second
// from uiTipStack and uiTipMap.
class UIManagerTest : public uitest::UIFixture {
protected:
    // The base SetUp comes first, as the helpers below work on what it prepares, and templates are
    // added before UsePack so that the pack holds them.
    void SetUp() override {
        UIFixture::SetUp();
        for (const char* n : {"F0", "F1", "F2", "O1", "O2", "Plain", "Clear", "Tip1", "Tip2"}) AddScreen(n);
        AddTemplate("mTip", R"({"name": "mTip"})");
        UsePack();
        RegisterScreens({"F0", "F1", "F2", "O1", "O2", "Plain", "Clear", "Tip1", "Tip2"});
        // Each row gives a name, a number and a flag. In the tests below, 0 behaves as a full
        // screen that hides what lies under it, 1 as an overlay and 2 as a tip on its own layer;
        // the flag set for Clear makes its opening close the normal stack. Plain is registered
        // above but left out here on purpose, to cover a screen without a row.
        SetRows({{"F0", 0, false},
                 {"F1", 0, false},
                 {"F2", 0, false},
                 {"O1", 1, false},
                 {"O2", 1, false},
                 {"Clear", 1, true},
                 {"Tip1", 2, false},
                 {"Tip2", 2, false}});
        // The closure stores into this fixture through the captured pointer, so it may only be
        // called while the fixture lives.
        core::EventManager::Instance().Subscribe(
            static_cast<std::int32_t>(core::GameEventID::CheckRedPoint),
            core::MyEventAction<std::string>::FromClosure(
                [this](std::string name) { redPoints.push_back(name); }, this));
    }

    std::shared_ptr<engine::GameObject> Open(const std::string& name) { return ui().ShowUI(name); }
    // A null pointer counts as inactive. The check reads the object's own flag, so an inactive
    // parent does not change the answer.
    static bool Active(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Names run from the bottom of the stack to the top, so the last one was opened or raised most
    // recently. Hidden screens are listed too; tips are not.
    std::vector<std::string> StackNames() const {
        std::vector<std::string> out;
        for (const auto& r : ui().uiStack()) out.push_back(r->name);
        return out;
    }

    // Names in the order they were published. A test that cares only about later notices clears
    // the list first.
    std::vector<std::string> redPoints;
};

TEST_F(UIManagerTest, ShowUIAsyncOpensAtOnceAndHandsTheStartedScreenOverAtTheEndOfTheFrame) {
    std::vector<std::string> order;
    // Opening from a hook puts the call in the middle of a frame, so a single Step can show what
    // happens before and after drawing. The list is empty only on the first run, which keeps the
    // later Step from opening the screen through this hook again.
    engine::FrameLoop::Instance().AddHook(engine::FramePhase::AfterUpdate, [&] {
        if (order.empty()) {
            order.push_back("open");
            ui().ShowUIAsync("O1", [&](const std::shared_ptr<engine::GameObject>& go) {
                order.push_back("callback");
                auto screen = Screen(go);
                ASSERT_NE(screen, nullptr);
                EXPECT_EQ(screen->starts, 1);  // started before it is handed over
                // This is the only OnShow call in the test. The event list below holds exactly
                // one, so opening by itself runs OnStart and leaves showing to the callback.
                screen->OnShow(app::UIComponent::NoData());
            });
            // Exists, active and on its layer when the call returns; nothing handed over yet.
            auto go = ui().FindOpen("O1");
            // A failed ASSERT leaves only this lambda, not the test. "returned" would then be
            // missing from the list and the checks after Step would fail.
            ASSERT_NE(go, nullptr);
            EXPECT_TRUE(go->activeInHierarchy());
            EXPECT_EQ(go->GetName(), "O1(Clone)");
            EXPECT_EQ(go->transform()->parent(), hud->transform());
            order.push_back("returned");
        }
    });
    // The drawing hook marks the point that the callback must come after. The limit of six keeps
    // later frames from growing the list without end.
    engine::FrameLoop::Instance().AddHook(engine::FramePhase::Render, [&] {
        if (order.size() < 6) order.push_back("render");
    });
    redPoints.clear();
    Step();
    // Must stay fatal: the lines below index up to 3 and would read past the end of a shorter
    // list.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order[0], "open");
    EXPECT_EQ(order[1], "returned");
    // Handed over after the frame has been drawn.
    EXPECT_EQ(order[2], "render");
    EXPECT_EQ(order[3], "callback");
    // One opening publishes its name once, even though the callback and the binding both run in
    // the same Step.
    EXPECT_EQ(redPoints, std::vector<std::string>{"O1"});
    EXPECT_EQ(Events(), (std::vector<std::string>{"O1(Clone):OnStart", "O1(Clone):OnShow 0"}));
    // The binding removed itself.
    EXPECT_EQ(ui().FindOpen("O1")->GetComponent("UIPanelBinding"), nullptr);

    // Opened again: raised, shown again, never started again.
    int calls = 0;
    ui().ShowUIAsync("O1", [&](const std::shared_ptr<engine::GameObject>& go) {
        ++calls;
        EXPECT_EQ(Screen(go)->starts, 1);
    });
    // A screen that already exists is still handed over late: no call has been made on return, and
    // one has been made after the frame.
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
}

// With F0, F1, O1, Plain and O2 stacked, F2 hides all five. Closing F2 brings back O2, Plain, O1
// and F1, but nothing below F1, because F1 is the nearest full screen and covers F0.
TEST_F(UIManagerTest, AFullScreenHidesTheStackAndClosingItShowsItAgainThroughTheNearestFullScreen) {
    auto f0 = Open("F0");
    auto f1 = Open("F1");
    EXPECT_FALSE(Active(f0));
    auto o1 = Open("O1");
    auto plain = Open("Plain");  // no row: an overlay
    auto o2 = Open("O2");
    EXPECT_TRUE(Active(f1) && Active(o1) && Active(plain) && Active(o2));

    auto f2 = Open("F2");
    for (const auto& go : {f0, f1, o1, plain, o2}) EXPECT_FALSE(Active(go));
    EXPECT_TRUE(Active(f2));

    ui().CloseUI("F2");
    EXPECT_FALSE(engine::Alive(f2));
    for (const auto& go : {f1, o1, plain, o2}) EXPECT_TRUE(Active(go));
    EXPECT_FALSE(Active(f0));
    // Hiding does not remove a screen from the stack: F0 keeps its place at the bottom although it
    // is inactive, and only F2 is gone.
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"F0", "F1", "O1", "Plain", "O2"}));
}

// Two orders are checked here: the stack, which holds normal screens only, and the sibling index,
// which also ranks them against tips on the shared parent.
TEST_F(UIManagerTest, ReopeningRaisesTheSameObjectAndLeavesTipsBelowIt) {
    auto o1 = Open("O1");
    auto o2 = Open("O2");
    auto tip = Open("Tip1");
    Step();
    // Values far from the defaults make it visible that reopening puts position and scale back.
    o1->transform()->SetLocalPosition(engine::Vector3(5, 5, 0));
    o1->transform()->SetLocalScale(engine::Vector3(2, 2, 2));

    // The same pointer means no second object was made. The Step after it gives a wrongly repeated
    // start the chance to show up in the count.
    EXPECT_EQ(Open("O1"), o1);
    Step();
    EXPECT_EQ(Screen(o1)->starts, 1);
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"O2", "O1"}));
    EXPECT_EQ(o1->transform()->localPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(o1->transform()->localScale(), engine::Vector3(1, 1, 1));
    // A reopened screen passes the tip, whereas a newly made one, as F1 below shows, is placed
    // under it.
    EXPECT_GT(o1->transform()->GetSiblingIndex(), tip->transform()->GetSiblingIndex());

    // A new screen goes below the tips.
    auto f1 = Open("F1");
    EXPECT_LT(f1->transform()->GetSiblingIndex(), tip->transform()->GetSiblingIndex());
    EXPECT_TRUE(Active(tip));
}

// F1 moves from below O1 to the top of the stack, so O1 now lies under a full screen and stays
// inactive.
TEST_F(UIManagerTest, ReopeningAnOpenFullScreenKeepsTheScreensAboveItHidden) {
    auto f1 = Open("F1");
    auto o1 = Open("O1");
    EXPECT_EQ(Open("F1"), f1);
    EXPECT_TRUE(Active(f1));
    EXPECT_FALSE(Active(o1));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"O1", "F1"}));
}

TEST_F(UIManagerTest, ClearStackClosesTheNormalStackItselfIncludedButNotTheTips) {
    auto clear = Open("Clear");
    auto f1 = Open("F1");
    auto tip = Open("Tip1");
    Step();
    auto again = Open("Clear");
    // The test still holds the old pointer, so the new object cannot have the same address and the
    // comparison is meaningful.
    EXPECT_NE(again, clear);
    EXPECT_FALSE(engine::Alive(clear));
    EXPECT_FALSE(engine::Alive(f1));
    EXPECT_TRUE(engine::Alive(tip));
    EXPECT_EQ(StackNames(), std::vector<std::string>{"Clear"});
    // The new object starts only when a frame runs; one start shows it was set up afresh and not
    // carried over from the closed one.
    Step();
    EXPECT_EQ(Screen(again)->starts, 1);
    EXPECT_EQ(ui().uiTipStack().size(), 1u);
}

// Unlike a normal screen, a raised tip keeps the scale it was given. It is also switched on again
// if it was inactive, and it goes to the end of the tip stack and above its sibling tip.
TEST_F(UIManagerTest, TipsLiveOnTheirOwnLayer) {
    auto tip1 = Open("Tip1");
    auto tip2 = Open("Tip2");
    EXPECT_TRUE(ui().uiStack().empty());
    // Raised without touching its placement.
    tip1->transform()->SetLocalScale(engine::Vector3(3, 3, 3));
    tip1->SetActive(false);
    EXPECT_EQ(Open("Tip1"), tip1);
    EXPECT_TRUE(Active(tip1));
    EXPECT_EQ(tip1->transform()->localScale(), engine::Vector3(3, 3, 3));
    EXPECT_GT(tip1->transform()->GetSiblingIndex(), tip2->transform()->GetSiblingIndex());
    EXPECT_EQ(ui().uiTipStack().back()->name, "Tip1");

    ui().CloseUI("Tip1");
    EXPECT_FALSE(engine::Alive(tip1));
    // Closing also drops the map entry, so the next opening makes a new object and does not find
    // the dead one.
    EXPECT_EQ(ui().uiTipMap().count("Tip1"), 0u);
    auto fresh = Open("Tip1");
    EXPECT_NE(fresh, tip1);

    // A tip destroyed elsewhere is skipped when tips are raised.
    engine::EngineObject::Destroy(tip2);
    EXPECT_NO_THROW(Open("O1"));
}

TEST_F(UIManagerTest, CloseUIAlwaysPublishesAndFreesUnusedAssets) {
    // The counter is static and other tests may have raised it, so only the difference is checked.
    const int before = engine::Resources::unloadUnusedCalls();
    ui().CloseUI("NeverOpened");
    EXPECT_EQ(redPoints, std::vector<std::string>{"NeverOpened"});
    EXPECT_EQ(engine::Resources::unloadUnusedCalls(), before + 1);

    Open("O1");
    ui().CloseAllUI();
    EXPECT_TRUE(ui().uiStack().empty());
    // The one entry is still NeverOpened: opening O1 with ShowUI added none before this point
    // either.
    EXPECT_EQ(redPoints.size(), 1u);  // CloseAllUI publishes nothing
}

// The two ways of opening fail differently: ShowUI throws to its caller and leaves no map entry,
// while ShowUIAsync returns normally, never calls back, publishes nothing and leaves the reason in
// the log.
TEST_F(UIManagerTest, AMissingTemplateOpensNothing) {
    engine::LogCapture log;
    EXPECT_THROW(Open("UINowhere"), platform::NullReferenceException);
    EXPECT_TRUE(ui().uiMap().empty());

    bool called = false;
    redPoints.clear();
    ui().ShowUIAsync("UINowhere", [&](const std::shared_ptr<engine::GameObject>&) { called = true; });
    // A successful opening calls back within one frame, so two frames are enough to show that the
    // callback is not coming.
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(redPoints.empty());
    EXPECT_TRUE(log.Contains("UINowhere"));
}

// A screen the game cannot go without that cannot be made is told, with why, whichever kind of
// opening asked for it; another screen's failure is not, and a screen made is not.
TEST_F(UIManagerTest, ARequiredScreenThatCannotBeMadeIsTold) {
    engine::LogCapture log;
    std::vector<std::string> told;
    // O1 is listed but can be made, and UIElsewhere fails but is not listed; neither may appear in
    // the result.
    ui().RequireScreens({"UINowhere", "UIWorldNowhere", "O1"},
                        [&told](const std::string& name, const std::string& why) { told.push_back(name + ": " + why); });
    ui().ShowUIAsync("O1", [](const std::shared_ptr<engine::GameObject>&) {});
    ui().ShowUIAsync("UIElsewhere", [](const std::shared_ptr<engine::GameObject>&) {});
    ui().ShowUIAsync("UINowhere", [](const std::shared_ptr<engine::GameObject>&) {});
    // The ids 7 and 8 give the two world openings different keys, so the second is not ignored as
    // a repeat. That is why the name is told twice, once for each failed opening.
    ui().Show3DUIAsyn("UIWorldNowhere", engine::Vector3(1, 0, 1), 7, hud->transform(), [](const std::shared_ptr<engine::GameObject>&) {}, 0);
    ui().Show3DUIAsyn("UIWorldNowhere", hud->transform(), 8, hud->transform(), [](const std::shared_ptr<engine::GameObject>&) {});
    Step(2);
    EXPECT_EQ(told, (std::vector<std::string>{"UINowhere: no screen template named UINowhere",
                                              "UIWorldNowhere: no world-space screen template named UIWorldNowhere",
                                              "UIWorldNowhere: no world-space screen template named UIWorldNowhere"}));
    // The opening's own failure still reaches the log.
    EXPECT_TRUE(log.Contains("no screen template named UINowhere"));
    EXPECT_NE(ui().FindOpen("O1"), nullptr);
}

// A size of one shows that the dead screen's record was replaced and not left beside the new one.
TEST_F(UIManagerTest, AScreenDestroyedElsewhereIsOpenedAfresh) {
    auto o1 = Open("O1");
    engine::EngineObject::Destroy(o1);
    auto again = Open("O1");
    EXPECT_NE(again, o1);
    EXPECT_TRUE(engine::Alive(again));
    EXPECT_EQ(ui().uiStack().size(), 1u);
}

// A watch looks its names up only after a screen opened or closed, and sees every such change:
// a screen closed and reopened is found again, on either layer, after a close of the whole stack,
// after one destroyed elsewhere is opened afresh, and after a reset.
TEST_F(UIManagerTest, AWatchOfOpenScreensFollowsEveryOpenAndClose) {
    // One watch serves all steps, so an answer remembered from an earlier step would show as a
    // wrong result in a later one.
    app::OpenScreenWatch watch{"O1", "Tip1"};
    // The steps run in order and each builds on the state the ones before it left. For example, O1
    // is open when "it closes" runs, and the reset at the end finds O1 open again.
    const struct {
        const char* what;
        std::function<void()> change;
        bool open;
    } steps[] = {
        {"nothing open", [] {}, false},
        {"another screen opens", [this] { Open("O2"); }, false},
        {"a watched screen opens", [this] { Open("O1"); }, true},
        {"it is raised again", [this] { Open("O1"); }, true},
        {"it closes", [] { ui().CloseUI("O1"); }, false},
        {"it reopens", [this] { Open("O1"); }, true},
        {"the stack closes", [] { ui().CloseAllUI(); }, false},
        {"a watched tip opens", [this] { Open("Tip1"); }, true},
        {"the tip closes", [] { ui().CloseUI("Tip1"); }, false},
        {"it opens again", [this] { Open("O1"); }, true},
        {"the manager is reset", [] { platform::StateRegistry::ResetAll(); }, false},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(watch.AnyOpen(), step.open) << step.what;
        // Nothing changed since the first question, so an answer given without a new lookup has to
        // match the one before it.
        EXPECT_EQ(watch.AnyOpen(), step.open) << step.what << ", asked again";
    }
}

TEST_F(UIManagerTest, RoutinesRunOnTheHostAndEndWithIt) {
    auto hostObj = engine::GameObject::Create("MapManager");
    auto host = hostObj->AddComponent<RecordingScreen>();
    ui().SetRoutineHost(host);
    bool called = false;
    ui().ShowUIAsync("O1", [&](const std::shared_ptr<engine::GameObject>&) { called = true; });
    // The host must go before the Step: one frame later the callback would already have run.
    // Destroying it drops the waiting routine, and the manager then reports no host.
    engine::EngineObject::Destroy(hostObj);
    Step();
    EXPECT_FALSE(called);
    EXPECT_EQ(ui().RoutineHost(), nullptr);
}

// The instance exists exactly as long as the component: null before it is added and null again
// once its holder is destroyed.
TEST_F(UIManagerTest, TheTipManagerCopiesItsTemplateUnderItself) {
    EXPECT_EQ(app::TipManager::inst(), nullptr);
    auto holder = engine::GameObject::Create("Tips");
    engine::GameObject::Create("Other")->transform()->SetParent(holder->transform(), false);
    auto tips = holder->AddComponent<app::TipManager>();
    EXPECT_EQ(app::TipManager::inst(), tips);
    auto tip = tips->ShowTip("hello");
    EXPECT_EQ(tip->GetName(), "mTip(Clone)");
    EXPECT_EQ(tip->transform()->parent(), holder->transform());
    // "Other" already has index 0 under the holder, so the copied tip, added last, gets index 1.
    EXPECT_EQ(tip->transform()->GetSiblingIndex(), 1);
    engine::EngineObject::Destroy(holder);
    EXPECT_EQ(app::TipManager::inst(), nullptr);
}

}  // namespace
