/*
 * Drives the UI effect components frame by frame and compares their state with values worked out
 * by hand. The fixture resets the shared state around its tests, and Frame advances the engine by
 * a chosen time, so results depend on the summed frame times and not on a real clock. Counters,
 * text fades, sweep lights, the blur and curve moves are set up on bare objects, then stepped
 * until they finish or pass a known moment. The path formulas need no frames and are checked
 * directly on the points they return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Material.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIWidgets.h"
#include "platform/runtime/StateRegistry.h"
#include "ui/BezierInstance.h"
#include "ui/PowerText.h"
#include "ui/TextNumberChange.h"
#include "ui/UIGetTexture.h"
#include "ui/UIKitHooks.h"
#include "ui/UISweepLight.h"
#include "ui/UITextFadeIn.h"
#include "ui/UIVague.h"

namespace {

using engine::Vector3;

class EffectsTest : public ::testing::Test {
protected:
    // The widgets are registered after the reset, so a test starts from fresh state whatever ran
    // before it.
    void SetUp() override {
        platform::StateRegistry::ResetAll();
        engine::UIWidgets::RegisterAll();
    }
    void TearDown() override { platform::StateRegistry::ResetAll(); }
    static void Frame(float s = 1.0f / 60.0f) { engine::FrameLoop::Instance().Step(s); }
    static std::shared_ptr<engine::Text> Label() {
        return engine::GameObject::Create("label")->AddComponent<engine::Text>();
    }
};

TEST_F(EffectsTest, NumberChangesTickOncePerFrameInAboutThirtySteps) {
    struct Case {
        std::int64_t begin, end;
        int ticks;
        std::int64_t step;
    };
    // The step is the distance divided by 30 with the fraction dropped, but at least 1, and the
    // last tick lands on the end. 0 to 75 gives 75 / 30 = 2, so 37 ticks reach 74 and the 38th
    // stops at 75; 1000 to 0 gives 33, so 30 ticks leave 10 for the 31st.
    for (const Case c : {Case{0, 45, 45, 1}, Case{0, 3000, 30, 100}, Case{1000, 0, 31, 33}, Case{0, 75, 38, 2}}) {
        SCOPED_TRACE(std::to_string(c.begin) + " -> " + std::to_string(c.end));
        auto label = Label();
        auto counter = label->gameObject()->AddComponent<ui::TextNumberChange>();
        counter->Change(c.begin, c.end, false);
        EXPECT_EQ(counter->Add_Once, c.step);
        int ticks = 0;
        // The cap ends the loop if a change never finishes; the tick count then fails the check
        // below.
        while (counter->Changing && ticks < 1000) {
            Frame();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(label->text(), std::to_string(c.end));
        EXPECT_EQ(label->gameObject()->GetName(), std::to_string(c.end));
    }
}

TEST_F(EffectsTest, NumberChangeEdgeCases) {
    // Equal ends on a new component show 0 and start nothing.
    auto label = Label();
    auto counter = label->gameObject()->AddComponent<ui::TextNumberChange>();
    counter->Change(100, 100, false);
    EXPECT_EQ(label->text(), "0");
    EXPECT_EQ(label->gameObject()->GetName(), "0");
    EXPECT_FALSE(counter->Changing);
    // A frame of 0.005 s makes no tick; the next that reaches 0.01 s makes one.
    counter->Change(0, 10, false);
    // The two short frames add up to 0.01 s, so unspent time carries over from one frame to the
    // next. The step is 1 because 10 / 30 would be 0, which would never arrive.
    Frame(0.005f);
    EXPECT_EQ(counter->Begin, 0);
    Frame(0.005f);
    EXPECT_EQ(counter->Begin, 1);
    // K/M form only from 10000 up; the extremes of int64 count without overflow.
    counter->Change(12345, 12345, true);
    // The 1 is what the single tick above left in Begin; with equal ends the 12345 passed in is
    // not taken over.
    EXPECT_EQ(label->text(), "1");  // shows the value it holds
    // The distance here is 2^64 - 1, which does not fit in int64, so a plain signed subtraction
    // would overflow. A thirtieth of it per tick arrives well within the 40 frames.
    counter->Change(INT64_MIN, INT64_MAX, false);
    for (int i = 0; i < 40 && counter->Changing; ++i) Frame();
    EXPECT_EQ(counter->Begin, INT64_MAX);
    struct Km {
        std::int64_t v;
        const char* text;
    };
    // 12045 loses its zero decimal and becomes 12K, and negative numbers stay plain however large
    // they are, as they lie below 10000.
    for (const Km k : {Km{9999, "9999"}, Km{12345, "12.3K"}, Km{12045, "12K"}, Km{1250000, "1.2M"}, Km{-50000, "-50000"}}) {
        EXPECT_EQ(ui::PowerText::KM(k.v), k.text);
    }
}

TEST_F(EffectsTest, TextFadesInCharacterByCharacterThenTheComponentGoes) {
    auto label = Label();
    auto fade = label->gameObject()->AddComponent<ui::UITextFadeIn>();
    int done = 0;
    engine::FrameLoop::Instance().Step(0.0f);
    fade->Init("ab", engine::Color(1, 1, 1, 1), 0.0f, [&] { ++done; });
    EXPECT_EQ(label->text(), "<color=#FFFFFF00>a</color><color=#FFFFFF00>b</color>");
    Frame(0.01f);
    // A letter takes about one second to appear, so 0.01 s gives 0.01 * 255 = 2.55, cut to 02.
    EXPECT_EQ(label->text(), "<color=#FFFFFF02>a</color><color=#FFFFFF00>b</color>");  // b waits 1/58 s
    float t = 0.01f;
    while (done == 0 && t < 2.0f) {
        Frame(0.01f);
        t += 0.01f;
    }
    EXPECT_EQ(done, 1);
    // The second letter starts about 0.017 s after the first and needs its own second, which gives
    // about 1.02 s, rounded up to whole frames of 0.01 s.
    EXPECT_NEAR(t, 1.04f, 0.03f);
    EXPECT_EQ(label->text(), "<color=#FFFFFFFF>a</color><color=#FFFFFFFF>b</color>");
    EXPECT_EQ(label->gameObject()->GetComponent<ui::UITextFadeIn>(), nullptr);
    Frame();
    // Another frame after the end must not run the callback again.
    EXPECT_EQ(done, 1);
}

TEST_F(EffectsTest, SweepLightsFollowTheIconsAlphaAndTheSharedPhase) {
    auto holder = engine::GameObject::Create("UIGetTexture");
    auto beam = engine::GameObject::Create("beam_yellow");
    beam->transform()->SetParent(holder->transform(), false);
    beam->AddComponent<engine::RawImage>()->SetTexture("tex_beam");
    holder->AddComponent<ui::UIGetTexture>();
    // Textures are found by the name of the child object that carries them, and an unknown name
    // gives nullopt instead of an empty string.
    EXPECT_EQ(ui::UIGetTexture::instance()->GetTexture2D("beam_yellow"), std::optional<std::string>("tex_beam"));
    EXPECT_EQ(ui::UIGetTexture::instance()->GetTexture2D("missing"), std::nullopt);
    // The hook returns two phases: lights made with bg false take the first, the one with bg true
    // takes the second.
    ui::UIKitHooks::Current().sweepLightPhases = [] { return std::pair<float, float>(1.25f, -2.0f); };
    auto icon = engine::GameObject::Create("icon")->AddComponent<engine::Image>();
    icon->SetColor(engine::Color(1, 1, 1, 0.8f));
    struct Case {
        std::int32_t grade;
        bool bg;
        float k;
        float phase;
    };
    for (const Case c : {Case{4, false, 0.75f, 1.25f}, Case{5, false, 1.0f, 1.25f}, Case{6, true, 0.55f, -2.0f}}) {
        auto light = engine::GameObject::Create("light");
        auto image = light->AddComponent<engine::RawImage>();
        light->AddComponent<ui::UISweepLight>()->Init(icon, c.grade, c.bg);
        EXPECT_EQ(image->texture(), "tex_beam");
        // The light's alpha is the icon's alpha times a factor of the case: 0.8 * 0.75 = 0.6 for
        // grade 4, and 0.8 * 0.55 = 0.44 for grade 6 as background.
        EXPECT_FLOAT_EQ(image->color().a, 0.8f * c.k);
        EXPECT_EQ(image->uvRect().y, c.phase);
    }
}

TEST_F(EffectsTest, TheBlurClearsInFourTenthsOfASecondOnceAskedAndNeverComesBack) {
    auto node = engine::GameObject::Create("UIVague");
    auto vague = node->AddComponent<ui::UIVague>();
    Frame(0.1f);
    auto material = vague->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->renderQueue(), 3000);
    EXPECT_EQ(material->shader()->GetName(), "Unlit/UI_BGBlur");
    EXPECT_EQ(node->GetComponent<engine::Image>()->material(), material);
    EXPECT_FALSE(node->GetComponent<engine::Image>()->raycastTarget());
    EXPECT_EQ(material->GetFloat("_Size"), 4.0f);
    Frame(0.1f);
    // Time alone does not clear the blur; the size holds at 4 until Hide is called.
    EXPECT_EQ(material->GetFloat("_Size"), 4.0f);
    vague->Hide();
    // Five frames make 0.5 s, a frame more than the 0.4 s needed. The size may end slightly below
    // 0, hence the check for at most 0, and must then stay where it stopped.
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_LE(material->GetFloat("_Size"), 0.0f);
    EXPECT_EQ(material->GetColor("_Color"), engine::Color(1, 1, 1, 1));
    const float cleared = material->GetFloat("_Size");
    Frame(0.1f);
    EXPECT_EQ(material->GetFloat("_Size"), cleared);
}

TEST(BezierInstanceTest, PathsArePlacedWhereTheirFormulasSay) {
    auto circle = ui::BezierInstance::CirclePoints(Vector3(0, 0, 0), 100.0f);
    // The points are 360 / 25 = 14.4 degrees apart and the first is not repeated at the end, so
    // the last lies at 24 * 14.4 = 345.6 degrees.
    ASSERT_EQ(circle.size(), 25u);
    EXPECT_EQ(circle[0], Vector3(100, 0, 0));
    const float a6 = 6.0f / 25.0f * 2.0f * 3.14159265f;
    EXPECT_EQ(circle[6], Vector3(100.0f * std::cos(a6), 100.0f * std::sin(a6), 0));
    EXPECT_NEAR(std::atan2(circle[24].y, circle[24].x) * 180.0f / 3.14159265f + 360.0f, 345.6f, 1e-3f);

    // An angle a is placed at 360 - a, so 90 to 270 starts at 270 degrees and ends at 90. Both
    // ends count, which makes 181 points for 180 degrees. The radius grows by 315 / 181 per point,
    // so the last has 180 * 315 / 181, about 313.3, and not the full 315.
    auto arc = ui::BezierInstance::ArcPoints(Vector3(0, 0, 0), 0.0f, 315.0f, 90, 270);
    ASSERT_EQ(arc.size(), 181u);
    EXPECT_NEAR(arc[0].x, 0.0f, 1e-4f);  // 270 degrees, radius 0
    EXPECT_NEAR(arc.back().magnitude(), 180.0f * 315.0f / 181.0f, 1e-2f);
    EXPECT_NEAR(arc.back().y, 180.0f * 315.0f / 181.0f, 1e-2f);  // ends at 90 degrees
    auto back = ui::BezierInstance::ArcPoints(Vector3(0, 0, 0), 100.0f, 100.0f, 270, 90);
    ASSERT_EQ(back.size(), 181u);
    EXPECT_NEAR(back.front().y, 100.0f, 1e-3f);   // 90 degrees
    EXPECT_NEAR(back.back().y, -100.0f, 1e-2f);   // -90 degrees
    // Equal angles give a single point, at 360 - 40 = 320 degrees with the start radius.
    EXPECT_EQ(ui::BezierInstance::ArcPoints(Vector3(1, 2, 3), 5, 9, 40, 40), (std::vector<Vector3>{Vector3(1, 2, 3) +
                                                                             Vector3(5 * static_cast<float>(std::cos(320 * 3.141592653589793 / 180)),
                                                                                     5 * static_cast<float>(std::sin(320 * 3.141592653589793 / 180)), 0)}));
    // This span does not fit in int32; the result is an empty list, not billions of points.
    EXPECT_TRUE(ui::BezierInstance::ArcPoints(Vector3(), 0, 1, INT32_MIN, INT32_MAX).empty());

    auto curve = ui::BezierInstance::BezierPoints(Vector3(0, 0, 0), Vector3(100, 0, 0), Vector3(50, 80, 0));
    ASSERT_EQ(curve.size(), 11u);
    // The control point comes last in the call. Half way the weights are 1/4, 1/2 and 1/4, so x is
    // 25 + 25 = 50 and y is 80 / 2 = 40.
    EXPECT_EQ(curve[5], Vector3(50, 40, 0));
    EXPECT_EQ(curve.front(), Vector3(0, 0, 0));
    EXPECT_EQ(curve.back(), Vector3(100, 0, 0));
}

TEST_F(EffectsTest, ABezierMovePlacesTheObjectAtTheStartAndRunsItsActionAtTheEnd) {
    auto go = engine::GameObject::Create("icon");
    int done = 0;
    ui::BezierInstance::Instance().BezierLocalMove(go->transform(), Vector3(0, 0, 0), Vector3(100, 0, 0),
                                                  Vector3(50, 80, 0), 0.5f, 0.0f, engine::Ease::Linear,
                                                  [&] { ++done; });
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    for (int i = 0; i < 5; ++i) Frame(0.05f);
    EXPECT_GT(go->transform()->localPosition().y, 30.0f);  // half way along, near the top of the curve
    // Eleven frames make 0.55 s, just past the 0.5 s of the move, which must stop exactly on the
    // end point.
    for (int i = 0; i < 6; ++i) Frame(0.05f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(done, 1);
}

}  // namespace
