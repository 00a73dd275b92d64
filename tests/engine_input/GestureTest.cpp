#include <cmath>
#include <limits>

#include "platform/engine/Debug.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/input/UIHitTest.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "tests/engine_input/InputFixture.h"

using namespace engine;
using inputtest::InputTest;
using States = std::vector<std::string>;

TEST_F(InputTest, PanStatesFollowTheFinger) {
    auto pan = std::make_shared<PanGesture>();
    GestureService::Instance().Add(pan);
    Record(pan);
    script->TouchDown(0, {100, 100});
    Frame();
    EXPECT_EQ(pan->state(), GestureState::Possible);
    script->TouchMove(0, {105, 100});  // under the 10-pixel threshold
    Frame();
    EXPECT_TRUE(states.empty());
    script->TouchMove(0, {112, 100});
    Frame();
    EXPECT_EQ(states, (States{"Began"}));
    script->TouchMove(0, {120, 104});
    Frame();
    EXPECT_EQ(pan->deltaPosition(), Vector2(8, 4));
    Frame();  // a still finger changes nothing
    script->TouchUp(0);
    Frame();
    EXPECT_EQ(states, (States{"Began", "Executing", "Ended"}));
    Frame();
    EXPECT_EQ(pan->state(), GestureState::Possible);
    EXPECT_EQ(pan->previousState(), GestureState::Ended);

    // A tap that never moves far enough fails.
    states.clear();
    script->TouchDown(0, {100, 100});
    script->TouchUp(0);
    Frame();
    Frame();
    EXPECT_EQ(states, (States{"Failed"}));
}

TEST_F(InputTest, PinchReportsItsScaleStepByStep) {
    auto pinch = std::make_shared<PinchGesture>();
    GestureService::Instance().Add(pinch);
    std::vector<float> scales;
    pinch->AddStateChanged([&](Gesture& g) {
        states.push_back(inputtest::Name(g.state()));
        scales.push_back(static_cast<PinchGesture&>(g).scaleMultiplier());
    });
    script->TouchDown(0, {400, 400});
    script->TouchDown(1, {500, 400});  // 100 apart
    Frame();
    struct Step {
        Vector2 second;
        const char* state;
        float scale;
    };
    const Step steps[] = {
        {{502, 400}, nullptr, 0},       // under the 5-pixel threshold
        {{520, 400}, "Began", 1.2f},    // 120 over the 100 at the start
        {{580, 400}, "Executing", 1.5f},
        {{490, 400}, "Executing", 0.5f},
        {{400, 490}, "Executing", 1.0f},  // turned round the first finger: same distance
    };
    for (const auto& s : steps) {
        states.clear();
        scales.clear();
        script->TouchMove(1, s.second);
        Frame();
        if (!s.state) {
            EXPECT_TRUE(states.empty());
            continue;
        }
        ASSERT_EQ(states, (States{s.state}));
        EXPECT_NEAR(scales[0], s.scale, 1e-5f);
    }
    states.clear();
    script->TouchUp(0);
    Frame();
    EXPECT_EQ(states, (States{"Ended"}));
    // One finger alone is no pinch; a second one starts a new one.
    states.clear();
    script->TouchMove(1, {600, 400});
    Frame();
    script->TouchDown(2, {700, 400});
    Frame();
    script->TouchMove(2, {800, 400});
    Frame();
    EXPECT_EQ(states, (States{"Began"}));
}

// Fingers at huge but finite positions: the pinch's scale and centre stay finite.
TEST_F(InputTest, PinchAtHugePositionsStaysFinite) {
    auto pinch = std::make_shared<PinchGesture>();
    GestureService::Instance().Add(pinch);
    const float big = std::numeric_limits<float>::max();
    script->TouchDown(0, {-big, -big});
    script->TouchDown(1, {big, big});
    Frame();
    for (const Vector2& second : {Vector2(big, -big), Vector2(10, 10), Vector2(big, big)}) {
        script->TouchMove(1, second);
        Frame();
        EXPECT_TRUE(std::isfinite(pinch->scaleMultiplier())) << second.x;
        EXPECT_TRUE(std::isfinite(pinch->screenPosition().x) && std::isfinite(pinch->screenPosition().y));
    }
}

TEST_F(InputTest, HitTestFindsTheTopmostElementThatCatchesTouches) {
    auto back = Element("Back", {500, 400}, {300, 300});
    auto front = Element("Front", {500, 400}, {100, 100});
    auto quiet = Element("Quiet", {300, 400}, {50, 50});
    quiet->GetComponent<Image>()->SetRaycastTarget(false);
    auto hits = UIHitTest::RaycastAll({510, 390});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject(), front);
    EXPECT_EQ(hits[1]->gameObject(), back);
    EXPECT_EQ(UIHitTest::Topmost({620, 400})->gameObject(), back);
    EXPECT_EQ(UIHitTest::Topmost({300, 400}), nullptr);  // outside Back, Quiet catches nothing
    auto r = UIHitTest::ScreenRect(*front->GetComponent<RectTransform>());
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->xMin(), 450.0f, 1e-3f);
    EXPECT_NEAR(r->yMax(), 450.0f, 1e-3f);
    // A canvas of a higher order lies above, whatever the order of the trees.
    auto overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->SetSortingOrder(5);
    auto top = GameObject::Create("Top");
    top->transform()->SetParent(overlay->transform(), false);
    top->AddComponent<RectTransform>()->SetSizeDelta({1000, 800});
    top->AddComponent<Image>();
    EXPECT_EQ(UIHitTest::Topmost({510, 390})->gameObject(), top);
    // A canvas group that stops touches hides everything below it.
    overlay->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_EQ(UIHitTest::Topmost({510, 390})->gameObject(), front);
    front->SetActive(false);
    EXPECT_EQ(UIHitTest::Topmost({510, 390})->gameObject(), back);
}

TEST_F(InputTest, BlockingWidgetKindsKeepTouchesFromTheGestures) {
    auto button = Element("Button", {800, 100}, {100, 100});
    button->AddComponent<Button>();
    auto picture = Element("Picture", {200, 100}, {100, 100});
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    GestureService::Instance().Add(pan);
    Record(pan);
    auto& service = GestureService::Instance();
    struct Case {
        const char* what;
        std::function<void()> kinds;
        Vector2 at;
        bool reaches;
    };
    const Case cases[] = {
        {"no kinds", [&] { service.ClearBlockingKinds(); }, {800, 100}, true},
        {"button kind on a button", [&] { service.ClearBlockingKinds(); service.AddBlockingKind<Button>(); }, {800, 100}, false},
        {"button kind on a picture", [&] { service.ClearBlockingKinds(); service.AddBlockingKind<Button>(); }, {200, 100}, true},
        {"image kind on a picture", [&] { service.AddBlockingKind<Image>(); }, {200, 100}, false},
        {"image kind off the interface", [&] {}, {500, 600}, true},
        {"graphic kind covers images", [&] { service.ClearBlockingKinds(); service.AddBlockingKind<Graphic>(); }, {200, 100}, false},
    };
    for (const auto& c : cases) {
        c.kinds();
        states.clear();
        script->TouchDown(0, c.at);
        Frame();
        script->TouchUp(0);
        Frame();
        Frame();
        EXPECT_EQ(!states.empty(), c.reaches) << c.what;
        EXPECT_EQ(service.IsBlocked(c.at), !c.reaches) << c.what;
    }
}

TEST_F(InputTest, MaskedGestureStartsOnlyInItsArea) {
    GestureService::Instance().AddBlockingKind<Image>();
    auto area = Element("JoystickBackground", {150, 150}, {200, 200});
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    pan->SetMask(GestureMask::OfRect(area->GetComponent<RectTransform>()));
    GestureService::Instance().Add(pan);
    Record(pan);
    const struct {
        Vector2 at;
        bool starts;
    } cases[] = {{{150, 150}, true}, {{60, 240}, true}, {{400, 150}, false}, {{150, 300}, false}};
    for (const auto& c : cases) {
        states.clear();
        script->TouchDown(0, c.at);
        Frame();
        script->TouchUp(0);
        Frame();
        EXPECT_EQ(!states.empty(), c.starts) << c.at.ToString();
    }
    // The area gone, the mask takes no touch.
    EngineObject::Destroy(area);
    states.clear();
    script->TouchDown(0, {150, 150});
    Frame();
    EXPECT_TRUE(states.empty());
}

TEST_F(InputTest, RemovedOrDisabledRunningGestureIsCancelled) {
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    auto& service = GestureService::Instance();
    service.Add(pan);
    service.Add(pan);
    EXPECT_EQ(service.count(), 1u);
    Record(pan);
    script->TouchDown(0, {10, 10});
    Frame();
    pan->SetEnabled(false);
    EXPECT_EQ(states, (States{"Began", "Cancelled"}));
    script->TouchMove(0, {30, 10});
    Frame();
    EXPECT_EQ(states.size(), 2u);
    pan->SetEnabled(true);
    script->TouchUp(0);
    script->TouchDown(1, {10, 10});
    Frame();
    Frame();
    EXPECT_EQ(states.back(), "Began");
    service.Remove(pan);
    EXPECT_EQ(states.back(), "Cancelled");
    EXPECT_FALSE(service.Contains(pan));
}

namespace {

// A 2-D box collider as the physics layer offers one: a point test in world space.
class BoxCollider2DStandIn : public Component {
public:
    Vector2 size{100, 100};
    bool OverlapPoint(const Vector2& world) const {
        const Vector3 c = transform()->position();
        return std::fabs(world.x - c.x) <= size.x * 0.5f && std::fabs(world.y - c.y) <= size.y * 0.5f;
    }
};

}  // namespace

TEST_F(InputTest, ColliderMaskTestsTheScreenPointInItsCanvasWorld) {
    auto area = Element("JoystickBackground", {150, 150}, {100, 100});
    canvas->transform()->SetPosition({1000, 0, 0});  // the canvas's world place does not matter
    auto collider = area->AddComponent<BoxCollider2DStandIn>();
    auto pan = std::make_shared<PanGesture>();
    pan->SetThreshold(0);
    pan->SetMask(GestureMask::OfCollider(collider));
    GestureService::Instance().Add(pan);
    Record(pan);
    EXPECT_TRUE(pan->mask().Contains({150, 150}));
    EXPECT_TRUE(pan->mask().Contains({195, 105}));
    EXPECT_FALSE(pan->mask().Contains({210, 150}));
    script->TouchDown(0, {120, 170});
    Frame();
    EXPECT_EQ(states, (States{"Began"}));
    EngineObject::Destroy(collider);
    EXPECT_FALSE(pan->mask().Contains({150, 150}));
}
