#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "features/tasks/GuideInstance.h"
#include "features/tasks/ui/BtnGuideRoot.h"
#include "platform/engine/Debug.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/UIInput.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tables/task/Guide_button_path.pb.h"
#include "tests/features/tasks_ui/TasksUiFixture.h"
#include "ui/UIKitRegistration.h"

namespace {

using features::tasks::BtnGuideRoot;
using engine::Vector3;

// The button guide inside the shipped tip layer, over buttons placed in the scene.
class BtnGuideRootTest : public tasksui::TasksUiFixture {
protected:
    void SetUp() override {
        TasksUiFixture::SetUp();
        ui::UIKitRegistration::RegisterAll();
        features::GuideInstance::InstallHooks();
        SetRows({{"UITipRoot", 2, false}});
        AddTemplate("UITipRoot", Shipped("UITipRoot"));
        AddPath(2001, "BtnA", 0.5f);
        AddPath(14005, "BtnB", 0.0f);
        AddPath(3000, "Plain", 0.0f);
        AddPath(2002, "TapHud/Tapped", 0.0f);
        UsePack();
        a = MakeButton("BtnA", 5.0f);
        b = MakeButton("BtnB", -5.0f);
        auto tip = Open("UITipRoot");
        ASSERT_NE(tip, nullptr);
        guide = BtnGuideRoot::instance().lock();
        ASSERT_NE(guide, nullptr);
        ASSERT_FALSE(guide->gameObject()->activeSelf());
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetSource(input);
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        TasksUiFixture::TearDown();
    }
    void AddPath(std::int32_t id, const std::string& path, float wait) {
        ExcelToProtobuf::Guide_button_path row;
        row.set_id(id);
        row.set_path(path);
        row.set_wait_time(wait);
        AddRow("Table_Guide_button_path", tables_test::Entry(id, row));
    }
    static std::shared_ptr<engine::Button> MakeButton(const std::string& name, float y) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->transform()->SetPosition(Vector3(100.0f, y, 0.0f));
        return go->AddComponent<engine::Button>();
    }
    void Start(std::vector<std::int32_t> chain) {
        guide->ShowBtnGuide(chain);
        elapsed_ = 0.0;
    }
    Vector3 Hand() const { return guide->mHandPoint1->transform()->localPosition(); }
    float HandScale() const { return guide->mHandPoint1->transform()->localScale().x; }
    bool Shown() const { return guide->gameObject()->activeSelf() && guide->mHandPoint0->transform()->localScale().x == 1.0f; }

    std::shared_ptr<engine::Button> a, b;
    std::shared_ptr<BtnGuideRoot> guide;
    std::shared_ptr<engine::ScriptedInput> input;
};

TEST_F(BtnGuideRootTest, AChainPointsAtEachButtonInTurnAndItsEndClearsTheGotoTarget) {
    Start({2001, 14005});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(guide->TargetBtn, a);
    EXPECT_EQ(guide->mHandPoint0->transform()->position().x, 100.0f);
    EXPECT_EQ(Hand(), Vector3(30.0f, -40.0f, 0.0f));
    // Wait_time 0.5 + 0.1 s, then the hand grows over 0.35 s and slides in over 0.4 s.
    Until(0.58);
    EXPECT_EQ(HandScale(), 0.0f);
    Until(0.97);
    EXPECT_NEAR(HandScale(), 1.0f, 1e-3f);
    Until(1.32);
    EXPECT_GT(Hand().x, 0.0f);
    EXPECT_LT(Hand().x, 3.0f);
    // Then a nudge of 0.8 s with the ring growing from 1 to 3 and fading from 0.4 s on.
    Until(1.55);
    const float ring = guide->mCircleLight->transform()->localScale().x;
    EXPECT_GT(ring, 1.0f);
    EXPECT_LT(ring, 3.0f);
    EXPECT_NEAR(guide->mCircleLight->color().a, 1.0f, 1e-3f);
    Until(1.77);  // the end of the nudge's outward half
    EXPECT_NEAR(Hand().x, 30.0f, 1.5f);
    Until(1.95);
    EXPECT_LT(guide->mCircleLight->color().a, 1.0f);
    Until(2.3);  // the next nudge has begun
    EXPECT_LT(guide->mCircleLight->transform()->localScale().x, 2.0f);

    a->Click();
    EXPECT_EQ(guide->TargetBtn, b);
    EXPECT_EQ(Hand(), Vector3(30.0f, 40.0f, 0.0f));  // world y -5
    EXPECT_EQ(gotoClears, 0);
    a->Click();  // the old target no longer leads anywhere
    EXPECT_EQ(guide->TargetBtn, b);
    b->Click();
    EXPECT_EQ(guide->TargetBtn, nullptr);
    EXPECT_EQ(guide->mHandPoint0->transform()->localScale().x, 0.0f);
    EXPECT_EQ(gotoClears, 1);
}

TEST_F(BtnGuideRootTest, PollsUntilTheControlBecomesActive) {
    a->gameObject()->SetActive(false);
    Start({2001});
    Until(1.0);
    EXPECT_EQ(guide->TargetBtn, nullptr);
    a->gameObject()->SetActive(true);
    Until(1.16);
    EXPECT_EQ(guide->TargetBtn, a);
    EXPECT_TRUE(Shown());
}

TEST_F(BtnGuideRootTest, ATouchHidesTheGuideAndClearsTheGotoTargetButTheChainGoesOn) {
    Start({2001, 14005});
    Until(0.2);
    input->TouchDown(0, engine::Vector2(10.0f, 10.0f));
    Step();
    EXPECT_FALSE(guide->gameObject()->activeSelf());
    EXPECT_EQ(gotoClears, 1);
    input->TouchUp(0);
    Step(2);
    a->Click();
    EXPECT_TRUE(guide->gameObject()->activeSelf());
    EXPECT_EQ(guide->TargetBtn, b);
}

// A tap's click comes as its finger lifts: the chain it starts stays shown in that frame.
TEST_F(BtnGuideRootTest, TheReleaseOfThePressThatStartedTheChainLeavesItShown) {
    input->TouchDown(0, engine::Vector2(10.0f, 10.0f));
    Step();
    Start({2001, 14005});
    input->TouchUp(0);
    Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gotoClears, 0);
    Step();
    EXPECT_TRUE(Shown());
}

TEST_F(BtnGuideRootTest, AnElementWithoutAButtonOrAnIdWithoutARowEndsTheChain) {
    auto plain = engine::GameObject::Create("Plain");
    plain->AddComponent<engine::RectTransform>();
    Start({3000, 2001});
    EXPECT_EQ(guide->TargetBtn, nullptr);
    EXPECT_FALSE(guide->gameObject()->activeSelf());
    EXPECT_EQ(guide->ListBtn, std::vector<std::int32_t>({2001}));

    engine::LogCapture log;
    Start({999, 2001});
    Seconds(1.0f);
    EXPECT_EQ(guide->TargetBtn, nullptr);
    EXPECT_EQ(engine::TweenEngine::Instance().TweensOf(guide->mCircleLight->transform().get()), 0u);
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST_F(BtnGuideRootTest, TheHandStartsBelowAButtonAboveTheMiddleAndAboveOtherwise) {
    const std::pair<float, Vector3> cases[] = {{5.0f, {30.0f, -40.0f, 0.0f}}, {-5.0f, {30.0f, 40.0f, 0.0f}}, {0.0f, {30.0f, 40.0f, 0.0f}}};
    for (const auto& [y, start] : cases) {
        SCOPED_TRACE(y);
        a->transform()->SetPosition(Vector3(100.0f, y, 0.0f));
        Start({2001});
        EXPECT_EQ(Hand(), start);
        Until(1.55);  // into the first nudge, towards the same point
        EXPECT_GT(Hand().x, 0.0f);
        EXPECT_EQ(Hand().y > 0.0f, start.y > 0.0f);
        a->Click();
    }
}

// The guided button on the interface under the tip layer, tapped by a finger at every frame of the
// hand's slide and of its first nudge (the ring growing to three times its size around the button,
// the hand swinging over it): each tap presses the button once, through the ring and the hand.
TEST_F(BtnGuideRootTest, ATapOnTheGuidedButtonPressesItOnceAtEveryMomentOfThePulse) {
    hud->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
    hud->AddComponent<engine::Canvas>();
    auto panel = engine::GameObject::Create("TapHud");
    panel->transform()->SetParent(hud->transform(), false);
    panel->transform()->SetAsFirstSibling();  // drawn under the tip layer
    panel->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1920.0f, 1080.0f));
    auto go = engine::GameObject::Create("Tapped");
    go->transform()->SetParent(panel->transform(), false);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(120.0f, 120.0f));
    go->transform()->SetLocalPosition(Vector3(400.0f, 300.0f, 0.0f));
    go->AddComponent<engine::Image>();
    int presses = 0;
    go->AddComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });
    const engine::Vector2 centre(960.0f + 400.0f, 540.0f + 300.0f);

    float widest = 0.0f;
    // The nudges begin 0.85 s after the chain starts (no wait, the hand's growth and slide).
    for (int frame = 0; frame < 120; frame += 2) {
        SCOPED_TRACE(frame);
        Start({2002});
        ASSERT_TRUE(Shown());
        Until(0.5 + frame / 60.0);
        widest = std::max(widest, guide->mCircleLight->transform()->localScale().x);
        input->Tap(0, centre);
        Step(3);
        const auto* last = engine::UIInput::Last(0);
        EXPECT_EQ(presses, frame / 2 + 1) << "ring at " << guide->mCircleLight->transform()->localScale().x << ", topmost "
                                          << (last ? last->topmost : "no touch");
        presses = frame / 2 + 1;
        EXPECT_TRUE(guide->TargetBtn == nullptr) << "the press did not end the chain";
        Seconds(1.0f);  // the next tap is no double tap
    }
    EXPECT_GT(widest, 2.9f) << "no tap while the ring stood at its widest";
}

TEST_F(BtnGuideRootTest, TheHandFollowsAMovingButton) {
    Start({2001});
    a->transform()->SetPosition(Vector3(400.0f, 5.0f, 0.0f));
    Step();
    EXPECT_EQ(guide->mHandPoint0->transform()->position().x, 400.0f);
}

}  // namespace
