/*
 * Checks two components that scroll a RawImage by moving its UV rectangle a little each frame.
 * Each test builds an object, runs one short step so that the component starts, and then compares
 * the drift with the engine time that really passed, which need not equal the seconds asked for.
 */
#include <gtest/gtest.h>

#include "features/heroes/ui/HeroUpStar.h"
#include "features/heroes/ui/UICompanionBG.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RawImage.h"
#include "tests/support/ui/UITestFixture.h"

namespace {

using features::heroes::ui::HeroUpStar;
using features::heroes::ui::UICompanionBG;

class BackgroundsTest : public uitest::UIFixture {
protected:
    // `speed` is applied only to the vertical kind.
    static std::shared_ptr<engine::RawImage> Drifting(float speed, const engine::Vector4& start, bool vertical) {
        auto go = engine::GameObject::Create("bg");
        auto raw = go->AddComponent<engine::RawImage>();
        raw->SetUvRect(start);
        if (vertical) {
            go->AddComponent<UICompanionBG>()->speed = speed;
        } else {
            go->AddComponent<HeroUpStar>();
        }
        return raw;
    }
    static void Run(float seconds) { engine::FrameLoop::Instance().StepSeconds(seconds, 0.02f); }
};

TEST_F(BackgroundsTest, TheCompanionBackgroundDriftsAtItsSpeedAndHoldsXAtZero) {
    // Speed 0 falls back to a drift of -0.025 per second. Other speeds are negated, so 0.1 gives
    // -0.1.
    for (auto [speed, perSecond] : {std::pair{0.0f, -0.025f}, {0.1f, -0.1f}, {-0.2f, 0.2f}}) {
        auto raw = Drifting(speed, engine::Vector4(0.3f, 0.5f, 1.0f, 2.0f), true);
        Run(0.02f);  // starts
        const float y0 = raw->uvRect().y;
        const float t0 = engine::Time::time();
        // The start value 0.3 is overwritten, while width and height are kept.
        EXPECT_FLOAT_EQ(raw->uvRect().x, 0.0f) << speed;
        Run(2.0f);
        EXPECT_NEAR(raw->uvRect().y - y0, (engine::Time::time() - t0) * perSecond, 1e-4) << speed;
        EXPECT_FLOAT_EQ(raw->uvRect().z, 1.0f);
        EXPECT_FLOAT_EQ(raw->uvRect().w, 2.0f);
    }
}

TEST_F(BackgroundsTest, TheStarBackgroundDriftsOneWidthASecondAndDoesNothingWithoutAnImage) {
    auto raw = Drifting(0, engine::Vector4(0.5f, 0.25f, 1, 1), false);
    Run(0.02f);
    const float x0 = raw->uvRect().x;
    const float t0 = engine::Time::time();
    Run(1.0f);
    // The drift is -1 per second along x, and y keeps its start value.
    EXPECT_NEAR(raw->uvRect().x - x0, -(engine::Time::time() - t0), 1e-4);
    EXPECT_FLOAT_EQ(raw->uvRect().y, 0.25f);
    auto bare = engine::GameObject::Create("bare");
    bare->AddComponent<HeroUpStar>();
    Run(0.1f);  // no image: nothing to move, nothing thrown
    EXPECT_EQ(bare->GetComponent<HeroUpStar>()->rawImage, nullptr);
}

}  // namespace
