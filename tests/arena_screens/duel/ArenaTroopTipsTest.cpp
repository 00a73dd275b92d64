#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arena/screens/ArenaTroopTip.h"
#include "arena/screens/SoldierTip.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/arena_screens/duel/DuelScreenFixture.h"

namespace duelscreen {
namespace {

using arena::screens::ArenaTroopTip;
using arena::screens::ArenaTroopTips;
using arena::screens::SoldierTip;
using engine::Vector3;

// Degrees between two rotations, whichever turn each is written in.
float AngleApart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

// A duel of arena level 2 stage 1 (markers are made once the progress pair is known), held before
// its fight, with the scene's camera as the main camera.
class ArenaTroopTipsTest : public DuelScreenFixture {
protected:
    void SetUp() override {
        DuelScreenFixture::SetUp();
        arenaRow.set_level(2);
        arenaRow.set_stage(1);
        features::ArenaInstance::Instance().SetArenaLevel(2);
        features::ArenaInstance::Instance().SetArenaStage(1);
        arena::battle::ArenaModule::widgetHooks().propertyChange = nullptr;  // the powers stay as set here
        OpenHeld();
        for (const auto& c : engine::Camera::allCameras()) c->SetMain(true);
        camera = engine::Camera::main();
        ASSERT_TRUE(camera);
        tips = screen->mArenaTroopTips;
        ASSERT_TRUE(tips);
        W = static_cast<float>(engine::Screen::width());
        H = static_cast<float>(engine::Screen::height());
    }
    // The world point 20 units in front of the camera that shows at (x, y) from the screen's centre.
    Vector3 WorldAt(float x, float y) const {
        return camera->ScreenPointToRay(Vector3(W * 0.5f + x, H * 0.5f + y, 0)).GetPoint(20.0f);
    }
    std::shared_ptr<ArenaTroopTip> Marker(std::int64_t id) const {
        auto found = tips->DicmMonsterTip.find(id);
        return found == tips->DicmMonsterTip.end() ? nullptr : found->second;
    }

    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<ArenaTroopTips> tips;
    float W = 0, H = 0;
};

TEST_F(ArenaTroopTipsTest, MarkerShowsOnlyBeyondTheWidenedScreenAndPinsInsideItsEdge) {
    struct Case {
        const char* comment;
        float x, y;  // from the screen's centre, in screen sizes
        std::int64_t power;
        bool shown;
        float pinnedX, pinnedY;  // in screen sizes
    };
    const Case cases[] = {
        {"centre", 0, 0, 500, false, 0, 0},
        {"2 % of the width beside it", 0.52f, 0, 500, false, 0, 0},
        {"5 % of the width beside it", 0.55f, 0, 500, true, 0.475f, 0},
        {"left, beyond", -0.8f, 0.2f, 500, true, -0.475f, 0.2f},
        {"9 % of the height above it", 0, 0.59f, 500, false, 0, 0},
        {"12 % of the height above it", 0, 0.62f, 500, true, 0, 0.45f},
        {"below and right", 0.7f, -0.9f, 500, true, 0.475f, -0.45f},
        {"power 0, beyond", 0.7f, 0, 0, false, 0, 0},
    };
    auto& troop = *module->troops.at(1);
    auto widget = Widget(troop, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        widget->nowHP = c.power;
        widget->transform()->SetPosition(WorldAt(c.x * W, c.y * H));
        tips->Refresh();
        auto marker = Marker(1);
        ASSERT_TRUE(marker);
        auto t = marker->transform();
        EXPECT_TRUE(marker->gameObject()->activeSelf());
        EXPECT_EQ(t->localScale(), c.shown ? Vector3(1.2f, 1.2f, 1.2f) : Vector3(0, 0, 0));
        if (c.shown) {
            EXPECT_NEAR(t->localPosition().x, c.pinnedX * W, 1.0f);
            EXPECT_NEAR(t->localPosition().y, c.pinnedY * H, 1.0f);
        }
        EXPECT_EQ(marker->mMonsterDis->text(), features::ArenaInstance::ShowPower(c.power));
    }
    // Tinted with the troop's colour row (troop id + 1) once.
    auto& colors = app::ColorInstance::Instance();
    EXPECT_EQ(Marker(1)->mMonsterIcon->color(), colors.GetArenaColor(2));
}

// Troops off the screen in one direction: their markers are set apart along the edge, toward its
// middle, so that no two powers lie over each other; one alone stays where it is pinned.
TEST_F(ArenaTroopTipsTest, MarkersPinnedToOneSpotAreSetApartAlongTheEdge) {
    Widget(*module->troops.at(1), 500, WorldAt(0.8f * W, 0.3f * H));
    Widget(*module->troops.at(2), 600, WorldAt(0.9f * W, 0.31f * H));
    tips->Refresh();
    const Vector3 a = Marker(1)->transform()->localPosition(), b = Marker(2)->transform()->localPosition();
    EXPECT_NEAR(a.x, 0.475f * W, 1.0f);
    EXPECT_NEAR(a.y, 0.3f * H, 1.0f) << "the first keeps its place";
    EXPECT_NEAR(b.x, 0.475f * W, 1.0f) << "along the edge";
    EXPECT_LT(b.y, a.y) << "toward the edge's middle";
    const auto* rt = Marker(1)->gameObject()->GetComponent<engine::RectTransform>().get();
    EXPECT_GE(a.y - b.y, rt->sizeDelta().y * 1.2f - 0.01f);
    // Refreshed again from the troops' places, they end where they did.
    tips->Refresh();
    EXPECT_EQ(Marker(2)->transform()->localPosition(), b);
}

TEST_F(ArenaTroopTipsTest, MarkerHidesInTheArenaCornerAndWithoutAWidget) {
    auto& troop = *module->troops.at(2);
    auto widget = Widget(troop, 500, WorldAt(0.8f * W, 0));
    Place(troop, Vector3(240, 10, 10));
    tips->Refresh();
    EXPECT_EQ(Marker(2)->transform()->localScale(), Vector3(0, 0, 0));
    troop.uiMapWidget = nullptr;
    tips->Refresh();
    EXPECT_FALSE(Marker(2)->gameObject()->activeSelf());
}

TEST_F(ArenaTroopTipsTest, TroopLeavingTheDuelLosesItsMarkerWithinTwoFrames) {
    Step(2);
    auto marker = Marker(2);
    ASSERT_TRUE(marker);
    module->troops.erase(2);
    Step(2);
    EXPECT_FALSE(Marker(2));
    EXPECT_FALSE(engine::Alive(marker->gameObject()));
    EXPECT_TRUE(Marker(0));  // the player's own troop has one too
}

TEST_F(ArenaTroopTipsTest, NoMarkerBeforeTheProgressPairIsKnown) {
    for (const auto& [id, marker] : tips->DicmMonsterTip) engine::EngineObject::Destroy(marker->gameObject());
    tips->DicmMonsterTip.clear();
    features::ArenaInstance::Instance().SetArenaLevel(0);
    Step(4);
    EXPECT_TRUE(tips->DicmMonsterTip.empty());
}

TEST_F(ArenaTroopTipsTest, SoldierArrowPointsOutFromTheCentre) {
    struct Case {
        const char* comment;
        float x, y;
        bool shown;
        float angle;
    };
    const Case cases[] = {
        {"straight right", 0.8f, 0, true, 0},
        {"straight above", 0, 0.8f, true, 90},
        {"straight left", -0.8f, 0, true, 180},
        {"straight below", 0, -0.8f, true, -90},
        {"on screen", 0.1f, 0.1f, false, 0},
    };
    auto target = engine::GameObject::Create("arrow");
    tips->AddSoldierTip(target);
    ASSERT_EQ(tips->ListSoldierTip.size(), 1u);
    auto tip = tips->ListSoldierTip.front();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment);
        target->transform()->SetPosition(WorldAt(c.x * W, c.y * H));
        Step();
        EXPECT_EQ(tip->transform()->localScale(), c.shown ? Vector3(1, 1, 1) : Vector3(0, 0, 0));
        if (c.shown) {
            EXPECT_NEAR(AngleApart(tip->mArrow->transform()->localEulerAngles().z, c.angle), 0.0f, 0.5f);
        }
    }
}

TEST_F(ArenaTroopTipsTest, ArrowsOfGoneSoldiersHideAndArePrunedOnlyInTheFirstArena) {
    auto target = engine::GameObject::Create("arrow");
    target->transform()->SetPosition(WorldAt(0.8f * W, 0));
    tips->AddSoldierTip(target);
    Step(2);
    auto tip = tips->ListSoldierTip.front();
    EXPECT_EQ(tip->transform()->localScale(), Vector3(1, 1, 1));
    engine::EngineObject::Destroy(target);
    Step(2);
    EXPECT_EQ(tip->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(tips->ListSoldierTip.size(), 1u);
    features::ArenaInstance::Instance().SetArenaLevel(1);
    features::ArenaInstance::Instance().SetArenaStage(1);
    Step(2);
    EXPECT_TRUE(tips->ListSoldierTip.empty());
    EXPECT_TRUE(engine::Alive(tip->gameObject()));  // the arrow stays, hidden, until the screen goes
}

TEST_F(ArenaTroopTipsTest, SoldierTipAfterTheScreenHasGoneDoesNothing) {
    std::weak_ptr<ArenaTroopTips> weak = tips;
    EXPECT_EQ(ArenaTroopTips::inst(), tips);
    tips.reset();
    screen.reset();
    ui().CloseUI("UIDuel");
    Step();
    EXPECT_FALSE(ArenaTroopTips::inst());
    auto target = engine::GameObject::Create("arrow");
    ArenaTroopTips::AddSoldierTipToOpen(target);
    // The arena's own path for a tutorial soldier's arrow.
    arena::battle::ArenaModule::widgetHooks().soldierTip(target);
    Step(2);
    EXPECT_FALSE(engine::Alive(weak.lock()));
}

}  // namespace
}  // namespace duelscreen
