/*
 * Opens the tip layer from its shipped template and calls its effects directly: toasts,
 * broadcasts, clouds, white flash, power panel and unlock pop-up. Time moves only when a test
 * steps the frame loop, 0.05 s a frame, so the checks sit just before or just after the moment an
 * effect should change. Results are read from the scene objects and the layer's public fields. A
 * second fixture builds on the first and adds guide rows, a target button and a counter for the
 * unlock pop-up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/state/GameInstance.h"
#include "app/state/TipRootHook.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/ui/UIKitFixture.h"
#include "platform/engine/ui/RawImage.h"
#include "ui/TextNumberChange.h"
#include "ui/UIGetTexture.h"
#include "ui/UISweepLight.h"
#include "ui/UITipRoot.h"
#include "ui/UIVague.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using ui::UITipRoot;

class UITipRootTest : public uikittest::UIKitFixture {
protected:
    void SetUp() override {
        UIKitFixture::SetUp();
        SetRows({{"UITipRoot", 2, false}});
        UseShipped({"UITipRoot"});
        go = Open("UITipRoot");
        ASSERT_NE(go, nullptr);
        tip = go->GetComponent<UITipRoot>();
        ASSERT_NE(tip, nullptr);
        tip->OnShow(app::UIComponent::NoData());
    }

    // Lists the children of mTipRoot except the one named mTip, in sibling order, so the last
    // entry is the topmost toast. Inactive children are included, which means that pooled toasts
    // count too.
    std::vector<std::shared_ptr<engine::GameObject>> Toasts() const {
        std::vector<std::shared_ptr<engine::GameObject>> out;
        auto root = tip->mTipRoot->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            auto child = root->GetChild(i)->gameObject();
            if (child->GetName() != "mTip") out.push_back(child);
        }
        return out;
    }
    // Passes true to search inactive objects as well, since a toast is inactive in the frame that
    // creates it.
    static std::string TextOf(const std::shared_ptr<engine::GameObject>& o) {
        return o->GetComponentInChildren<engine::Text>(true)->text();
    }

    std::shared_ptr<engine::GameObject> go;
    std::shared_ptr<UITipRoot> tip;
};

TEST_F(UITipRootTest, StartPreparesTheLayersAndTakesOverTheTipSeam) {
    EXPECT_EQ(UITipRoot::instance(), tip);
    // The folded bar has a y scale of 0 and no alpha; the scrolling test expects the same state
    // again once its last text is gone.
    EXPECT_EQ(tip->mBroadcastBG->transform()->localScale(), Vector3(1, 0, 1));
    EXPECT_EQ(tip->mBroadcastBG->color().a, 0.0f);
    EXPECT_FALSE(tip->mBroadcastText->gameObject()->activeSelf());
    EXPECT_EQ(tip->mBlack->color(), engine::Color(0, 0, 0, 0));
    EXPECT_FALSE(tip->mPowerBoost->gameObject()->activeSelf());
    EXPECT_FALSE(tip->mBtnUnlockTip->gameObject()->activeSelf());
    // The core's toasts now end here rather than in the recording layer of the fixture.
    app::GameInstance::Instance().ShowTipNoLocal("hello");
    EXPECT_TRUE(tipRoot->shown.empty());
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(TextOf(Toasts()[0]), "hello");
}

// The tip layer lives from the login on and holds the shared textures: a sweep light on a cell
// shows the beam, the hero screen takes its backgrounds from it.
TEST_F(UITipRootTest, TheTipLayerHoldsTheSharedTexturesThatTheSweepLightShows) {
    auto holder = ui::UIGetTexture::instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject(), go->transform()->Find("UIGetTexture")->gameObject());
    for (const char* name : {"beam_yellow", "UI_Hero_Bg_Orange01", "UI_Hero_Bg_Orange02", "UI_Hero_Bg_Purple01", "UI_Hero_Bg_Purple02"}) {
        // Comparing with a filled optional makes a missing texture fail as well as a wrong one.
        EXPECT_EQ(holder->GetTexture2D(name), std::optional<std::string>(name)) << name;
    }
    // Icon and light are made outside the tip layer's hierarchy, so the light cannot reach the
    // texture by searching its own parents.
    auto icon = engine::GameObject::Create("icon");
    icon->AddComponent<engine::RectTransform>();
    auto image = icon->AddComponent<engine::Image>();
    auto light = engine::GameObject::Create("SweepLight");
    light->AddComponent<engine::RectTransform>();
    auto beam = light->AddComponent<engine::RawImage>();
    light->AddComponent<ui::UISweepLight>()->Init(image, 5, false);
    EXPECT_EQ(beam->texture(), "beam_yellow");
}

TEST_F(UITipRootTest, ToastsRiseForTwoSecondsNewestOnTopAndArePooled) {
    for (int i = 0; i < 10; ++i) tip->ShowTip("t" + std::to_string(i));
    auto toasts = Toasts();
    ASSERT_EQ(toasts.size(), 10u);
    EXPECT_EQ(TextOf(toasts.back()), "t9");  // last sibling: drawn on top
    // A new toast stays hidden at first and appears within the next three frames.
    for (const auto& t : toasts) EXPECT_FALSE(t->activeSelf());
    Frames(3);  // 0.15 s: shown again
    for (const auto& t : toasts) EXPECT_TRUE(t->activeSelf());
    // A toast passes over the screens below without taking the taps meant for their buttons.
    for (const auto& graphic : toasts[0]->GetComponentsInChildren<engine::Graphic>(true)) EXPECT_FALSE(graphic->raycastTarget());
    Frames(17);  // 1 s in: half way up
    EXPECT_NEAR(toasts[0]->transform()->localPosition().y, 250.0f, 1.0f);
    // 3 + 17 + 21 frames make 2.05 s, just past the two seconds of the rise. All ten are then
    // inactive and back on the stack.
    Frames(21);
    for (const auto& t : toasts) EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(UITipRoot::TmpTip::tipStack().size(), 10u);
    // Reused, not made: the same objects, reset to the start.
    tip->ShowTip("again");
    // The child count stays at 10 while the stack drops from 10 to 9; a newly made toast would
    // have given 11 children.
    EXPECT_EQ(Toasts().size(), 10u);
    EXPECT_EQ(UITipRoot::TmpTip::tipStack().size(), 9u);
    EXPECT_EQ(TextOf(Toasts().back()), "again");
    EXPECT_EQ(Toasts().back()->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(UITipRootTest, BroadcastsQueueFiveDropTheOldestQueuedAndNeverRunMoreThanSix) {
    // b1 starts at once, b2 to b6 fill the queue of five, and b7 pushes out b2, the oldest one
    // waiting.
    for (int i = 1; i <= 7; ++i) tip->ShowBroadcast("b" + std::to_string(i));
    EXPECT_TRUE(tip->waiting);
    EXPECT_EQ(tip->list_show.size(), 1u);
    EXPECT_EQ(tip->list_wait, (std::deque<std::string>{"b3", "b4", "b5", "b6", "b7"}));
    std::vector<std::string> started;
    // Looks after every frame for one second and notes each text when it is first seen, which
    // gives the order of the starts. No text ends in that time, since crossing the bar takes over
    // nine seconds, so the six running ones add up.
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        for (const auto& t : tip->list_show) {
            auto text = t->GetComponent<engine::Text>()->text();
            if (std::find(started.begin(), started.end(), text) == started.end()) started.push_back(text);
        }
    }
    EXPECT_EQ(started, (std::vector<std::string>{"b1", "b3", "b4", "b5", "b6", "b7"}));
    EXPECT_EQ(tip->list_show.size(), 6u);
    EXPECT_TRUE(tip->list_wait.empty());
    EXPECT_FALSE(tip->waiting);
    // With six running, a new broadcast is neither started nor queued.
    tip->ShowBroadcast("dropped");
    EXPECT_FALSE(tip->waiting);
    EXPECT_TRUE(tip->list_wait.empty());
    EXPECT_EQ(tip->list_show.size(), 6u);
    // Each starts at least 250 units behind the one before it.
    for (std::size_t i = 1; i < tip->list_show.size(); ++i) {
        auto prev = tip->list_show[i - 1];
        auto next = tip->list_show[i];
        // The local x is the left edge of a text, so adding the width gives its right end. One
        // unit of slack covers float rounding.
        const float prevEnd = prev->transform()->localPosition().x + prev->GetComponent<engine::RectTransform>()->rect().width;
        EXPECT_GE(next->transform()->localPosition().x, prevEnd + 250.0f - 1.0f);
    }
}

TEST_F(UITipRootTest, ABroadcastScrollsAtAHundredUnitsASecondThenTheBarFolds) {
    tip->ShowBroadcast("<color=#FF0000>news</color>");
    // at(0) throws if no text has started, where plain indexing would be undefined.
    auto text = tip->list_show.at(0);
    const float width = text->GetComponent<engine::RectTransform>()->rect().width;
    EXPECT_EQ(width, 60.0f);  // four narrow glyphs of a 30-unit font; the tags take no room
    Frames(2);                // the 0.1 s entry
    EXPECT_EQ(tip->LastBroadcastGa, text);
    Seconds(1.0f);
    // The text starts at x = 450, so one second at 100 units a second brings it to 350.
    EXPECT_NEAR(text->transform()->localPosition().x, 450.0f - 100.0f, 2.0f);
    EXPECT_EQ(tip->mBroadcastBG->transform()->localScale().y, 1.0f);
    // The whole way runs from 450 to -450 minus the width: (450 + 450 + 60) / 100 = 9.6 s, of
    // which 1 s has already passed.
    Seconds((450.0f + 450.0f + width) / 100.0f - 1.0f);
    EXPECT_FALSE(engine::Alive(text));
    EXPECT_TRUE(tip->list_show.empty());
    EXPECT_EQ(tip->LastBroadcastGa, nullptr);
    // The bar folds only after the last text has gone, and this leaves it time to finish.
    Seconds(0.75f);
    EXPECT_EQ(tip->mBroadcastBG->transform()->localScale().y, 0.0f);
    EXPECT_EQ(tip->mBroadcastBG->color().a, 0.0f);
}

TEST_F(UITipRootTest, CloudsCoverAtOnceAtFullStrengthOrCloseInOverASecond) {
    std::vector<std::string> ran;
    // A start value of 1 puts the clouds in their final place within the call, but the callback
    // still waits for the next frame.
    tip->ShowCloud(1.0f, [&] { ran.push_back("covered"); });
    EXPECT_EQ(tip->mCloud->transform()->localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(tip->mCloud3->anchoredPosition(), Vector2(0, 0));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"covered"}));

    tip->ShowCloud(0.0f, [&] { ran.push_back("first"); });
    EXPECT_EQ(tip->mCloud1->anchoredPosition(), Vector2(-1000, 1000));
    EXPECT_EQ(tip->mCloud3->anchoredPosition(), Vector2(1000, -1000));
    Seconds(0.5f);
    // The restart moves the clouds back but does not cancel the first callback. That one still
    // comes about 1 s after its own call (0.5 + 0.55 = 1.05 s), and the second comes about 1 s
    // after the restart.
    tip->ShowCloud(0.0f, [&] { ran.push_back("second"); });  // restarts from the corners
    EXPECT_EQ(tip->mCloud4->anchoredPosition(), Vector2(1000, 1000));
    Seconds(0.55f);
    EXPECT_EQ(ran, (std::vector<std::string>{"covered", "first"}));
    Seconds(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"covered", "first", "second"}));
    EXPECT_EQ(tip->mCloud2->anchoredPosition(), Vector2(0, 0));

    tip->HideCloud();
    // By now each cloud is back in its corner and the parent has scale 0, so nothing of them
    // shows.
    Seconds(2.3f);
    EXPECT_EQ(tip->mCloud2->anchoredPosition(), Vector2(-1000, -1000));
    EXPECT_EQ(tip->mCloud->transform()->localScale(), Vector3(0, 0, 0));
}

TEST_F(UITipRootTest, WhiteFlashFadesInAndOutUnlessTheCloudsAreNext) {
    int ran = 0;
    // The first argument is the alpha at which the flash starts; from there it rises to 1.
    tip->ShowWhite(0.5f, [&] { ++ran; });
    auto white = tip->mWhite;
    EXPECT_TRUE(white->gameObject()->activeSelf());
    EXPECT_EQ(white->color().a, 0.5f);
    Seconds(0.55f);
    EXPECT_EQ(ran, 1);
    Seconds(0.5f);
    EXPECT_EQ(white->color().a, 1.0f);

    // ShowNext holds for one HideWhite: that call clears the flag and leaves the white standing,
    // and the next call fades it.
    tip->ShowNext = true;
    tip->HideWhite();
    EXPECT_FALSE(tip->ShowNext);
    // 46 frames are 2.3 s, longer than the 1.8 s in which the real fade below finishes, so a fade
    // started by mistake would be seen.
    Frames(46);
    EXPECT_EQ(white->color().a, 1.0f);  // untouched
    EXPECT_TRUE(white->gameObject()->activeSelf());
    // HideWhite does not bring up the clouds itself, even when the flag is set.
    EXPECT_EQ(tip->mCloud->transform()->localScale(), Vector3(0, 0, 0));

    tip->HideWhite();
    Seconds(1.0f);
    EXPECT_GT(white->color().a, 0.0f);
    Seconds(0.8f);
    EXPECT_EQ(white->color().a, 0.0f);
    EXPECT_FALSE(white->gameObject()->activeSelf());
}

TEST_F(UITipRootTest, PowerUpCountsFromTheOldToTheNewPowerAndAReplacementStartsAfresh) {
    // The old value shows at once and the gain, 4000 - 1000 = 3000, appears within half a second.
    tip->ShowPowerUp(1000, 4000);
    auto first = tip->Ga_PowerUp;
    ASSERT_TRUE(engine::Alive(first));
    auto num1 = Part<engine::Text>(first, "Root/Num1");
    auto num2 = Part<engine::Text>(first, "Root/Num1/Num2");
    EXPECT_EQ(num1->text(), "1000");
    EXPECT_EQ(num2->text(), "");
    Seconds(0.5f);
    EXPECT_EQ(num2->text(), "+3000");
    tip->ShowPowerUp(50, 60);
    // The old panel is destroyed within the call, with no frame in between. num1 and num2 still
    // point into it, so num1 has to be fetched again from the new panel.
    EXPECT_FALSE(engine::Alive(first));
    auto panel = tip->Ga_PowerUp;
    num1 = Part<engine::Text>(panel, "Root/Num1");
    EXPECT_EQ(num1->text(), "50");
    Seconds(1.2f);
    // By 1.2 s the counting component sits on the number's own object; at 1.7 s the count from 50
    // has reached 60.
    ASSERT_NE(num1->gameObject()->GetComponent<ui::TextNumberChange>(), nullptr);
    Seconds(0.5f);
    EXPECT_EQ(num1->text(), "60");  // plain digits, counted by one per tick
    Seconds(1.5f);
    EXPECT_FALSE(engine::Alive(panel));
}

// Adds what an unlock pop-up needs: row 7, whose path names an existing button, row 8 without a
// path, and a hook that counts the checks asked for after a pop-up closes.
class UnlockPopUpTest : public UITipRootTest {
protected:
    void SetUp() override {
        UITipRootTest::SetUp();
        // The name must equal the path in row 7, because the pop-up finds its target through it.
        // The position is where the icon's flight should end.
        button = engine::GameObject::Create("HudBtn");
        button->transform()->SetPosition(Vector3(300, -200, 0));
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(7);
        row.set_icon("icon_arena");
        row.set_path("HudBtn");
        row.set_unlock_title("unlock_title");
        row.set_unlock_desc("unlock_desc");
        row.set_is_fly(1);
        AddRow("Table_Guide_button_path", tables_test::Entry(7, row));
        ExcelToProtobuf::Guide_button_path pathless;
        pathless.set_id(8);
        AddRow("Table_Guide_button_path", tables_test::Entry(8, pathless));
        ui::UIKitHooks::Current().nextCheckBtnState = [this] { ++checks; };
        AddText("unlock_title", "Arena");
    }
    // Reads the current pop-up on each call, so it may be used only while one exists.
    std::shared_ptr<engine::Button> PopUpButton() const { return tip->BtnUnlockTip->GetComponent<engine::Button>(); }

    std::shared_ptr<engine::GameObject> button;
    int checks = 0;
};

TEST_F(UnlockPopUpTest, OpensIgnoresEarlyClicksThenFliesTheIconToTheButtonAndChecksAgain) {
    tip->ShowBtnUnlock(7);
    auto popup = tip->BtnUnlockTip;
    ASSERT_TRUE(engine::Alive(popup));
    // The target is held weakly, so the pop-up does not keep the button alive.
    EXPECT_EQ(tip->target.lock(), button);
    EXPECT_EQ(Part<engine::Text>(popup, "BtnUnlockDes1")->text(), "Arena");
    EXPECT_EQ(Part<engine::Image>(popup, "Icon2")->sprite(), "icon_arena");
    EXPECT_NE(Part<ui::UIVague>(popup, "BG/UIVague"), nullptr);
    Seconds(0.5f);
    EXPECT_FALSE(tip->BtnUnlockTipIsCanClose);
    PopUpButton()->Click();  // too early: ignored
    // The listener is still there, so the ignored click has not used it up. The click that counts
    // removes it, and no second click can start another flight.
    EXPECT_EQ(PopUpButton()->onClick.GetListenerCount(), 1);
    Seconds(0.3f);
    EXPECT_TRUE(tip->BtnUnlockTipIsCanClose);
    PopUpButton()->Click();
    EXPECT_EQ(PopUpButton()->onClick.GetListenerCount(), 0);
    auto icon = Part<engine::Image>(popup, "Icon2")->transform();
    const Vector3 start = icon->position();
    Frames(26);  // 1.3 s: nine tenths of the flight
    EXPECT_TRUE(engine::Alive(popup));
    EXPECT_EQ(checks, 0);
    // Less than a fifth of the distance may be left, which allows for easing without fixing the
    // curve.
    EXPECT_LT(Vector3::Distance(icon->position(), Vector3(300, -200, 0)), 0.2f * Vector3::Distance(start, Vector3(300, -200, 0)));
    // 28 frames make 1.4 s, just past the 1.35 s that closing takes. The check is asked for once,
    // and only after the pop-up has gone.
    Frames(2);
    EXPECT_FALSE(engine::Alive(popup));
    EXPECT_EQ(checks, 1);
}

TEST_F(UnlockPopUpTest, ClosesByItselfTenSecondsAfterItBecameClosable) {
    tip->ShowBtnUnlock(7);
    auto popup = tip->BtnUnlockTip;
    // The pop-up becomes closable within 0.8 s and waits 10 s more. Closing then ends at about
    // 12.15 s, and the next step reaches 12.2 s.
    Seconds(0.8f + 10.0f);
    EXPECT_TRUE(engine::Alive(popup));  // closing takes 1.35 s
    Seconds(1.4f);
    EXPECT_FALSE(engine::Alive(popup));
    EXPECT_EQ(checks, 1);
}

TEST_F(UnlockPopUpTest, AnUnknownRowOrPathChangesNothingAndANewPopUpReplacesTheOldWithoutItsFlight) {
    tip->ShowBtnUnlock(7);
    auto popup = tip->BtnUnlockTip;
    Seconds(0.8f);
    // Row 99 does not exist and row 8 has no path. Both calls must leave the open pop-up and its
    // closable state alone.
    tip->ShowBtnUnlock(99);
    tip->ShowBtnUnlock(8);
    EXPECT_EQ(tip->BtnUnlockTip, popup);
    EXPECT_TRUE(tip->BtnUnlockTipIsCanClose);
    engine::EngineObject::Destroy(button);
    tip->ShowBtnUnlock(7);  // the row's path finds nothing now
    EXPECT_EQ(tip->BtnUnlockTip, popup);

    // Makes the path of row 7 lead to an object again, so the next call really opens a pop-up.
    button = engine::GameObject::Create("HudBtn");
    tip->BtnUnlockTipClose();
    Seconds(0.5f);
    tip->ShowBtnUnlock(7);  // during the old one's closing
    EXPECT_FALSE(engine::Alive(popup));
    // The old flight had 0.85 s left, so 3 s would have shown its end. The new pop-up cannot close
    // by itself before 10.8 s, so a check counted here could come only from the old one.
    Seconds(3.0f);
    EXPECT_EQ(checks, 0);  // the old flight never ended
}

}  // namespace
