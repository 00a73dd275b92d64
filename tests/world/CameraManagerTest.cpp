/*
 * Drives the camera rig and its pinch adapter without a real device. The fixture builds a root
 * with a camera beneath it, records the layer changes published as events, and hands the root to
 * the CameraManager singleton. Zoom tests then set values and read back zoom, layer, events and
 * camera position. Gesture tests either call the adapter directly or feed scripted touches through
 * the frame loop. The rig's state is shared, so a test that tries many cases resets it through
 * StartAt.
 */
#include <cmath>
#include <vector>

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "core/MyEventAction.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Gesture.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/render/Camera.h"
#include "tests/world/WorldFixture.h"
#include "world/camera/CameraManager.h"

namespace {

using world::CameraManager;
using engine::Vector3;

float Dist(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

class CameraManagerTest : public worldtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        root = engine::GameObject::Create("CameraManager");
        auto camObj = engine::GameObject::Create("Main Camera");
        camObj->transform()->SetParent(root->transform(), false);
        // This is the camera's place at zoom 0. The tests measure distances from it; a zoom change
        // of 1 is worth 80 units of travel.
        camObj->transform()->SetLocalPosition({0, 60, -80});
        camera = camObj->AddComponent<engine::Camera>();
        // The subscription is made before the rig is initialised, so a layer change during
        // initialisation would be recorded too. Passing this ties the closure to the fixture as
        // its owner.
        core::EventManager::Instance().Subscribe(
            core::Camera_Height_Change,
            core::MyEventAction<std::int32_t>::FromClosure([this](std::int32_t l) { published.push_back(l); }, this));
        rig().InitCameraManager(root->transform());
    }
    static CameraManager& rig() { return CameraManager::Instance(); }
    // Writes the fields directly instead of calling SetZoomValue, so no layer is worked out and no
    // event sent. The record is cleared so that a case sees just its own events.
    void StartAt(std::int32_t layer, float zoom) {
        rig().layer = layer;
        rig().ZoomValue = zoom;
        published.clear();
    }
    std::shared_ptr<engine::GameObject> root;
    std::shared_ptr<engine::Camera> camera;
    std::vector<std::int32_t> published;
};

TEST_F(CameraManagerTest, WorldMapLayersByZoom) {
    struct Case {
        std::int32_t from;
        float zoom;
        float stored;
        std::int32_t to;
        bool publishes;
    };
    // The resulting layer depends on the starting layer as well as the zoom. At exactly 0.5, layer
    // 0 goes up to 1, while layers 1 and 2 drop to 0. Zoom is clamped to 0..1 before it is stored:
    // 1.3 is kept as 1.0 and -0.2 as 0. The last two cases keep their layer and must publish
    // nothing.
    for (const Case c : {Case{0, 0.95f, 0.95f, 2, true}, Case{2, 0.6f, 0.6f, 1, true}, Case{2, 0.4f, 0.4f, 0, true},
                         Case{0, 0.5f, 0.5f, 1, true}, Case{1, 0.5f, 0.5f, 0, true}, Case{2, 0.5f, 0.5f, 0, true},
                         Case{1, 1.3f, 1.0f, 2, true}, Case{1, -0.2f, 0.0f, 0, true}, Case{2, -0.2f, 0.0f, 0, true},
                         Case{1, 0.9f, 0.9f, 1, false}, Case{0, 0.3f, 0.3f, 0, false}}) {
        StartAt(c.from, 0);
        rig().SetZoomValue(c.zoom, true);
        EXPECT_FLOAT_EQ(rig().ZoomValue, c.stored) << c.from << " " << c.zoom;
        EXPECT_EQ(rig().layer, c.to) << c.from << " " << c.zoom;
        // Comparing the whole vector also catches an event sent twice for one change.
        EXPECT_EQ(published, c.publishes ? std::vector<std::int32_t>{c.to} : std::vector<std::int32_t>{})
            << c.from << " " << c.zoom;
    }
}

TEST_F(CameraManagerTest, ArmAndArena) {
    const Vector3 origin = camera->gameObject()->transform()->localPosition();
    rig().SetZoomValue(0.8f, false);  // the arena: at most 0.6, no layer
    EXPECT_FLOAT_EQ(rig().ZoomValue, 0.6f);
    // The clamped zoom decides the distance: 0.6 × 80 = 48, where an unclamped 0.8 would give 64.
    EXPECT_NEAR(Dist(camera->gameObject()->transform()->localPosition(), origin), 48.0f, 1e-3f);
    EXPECT_EQ(rig().layer, 0);
    EXPECT_TRUE(published.empty());
    // The arm points away from the world origin.
    EXPECT_GT(Dist(camera->gameObject()->transform()->position(), Vector3()), Dist(origin, Vector3()));

    // Back to zoom 0 in world map mode, so the steps below start at the lower limit. The sign of
    // the argument picks the direction and a zero changes nothing; one step out from 0 gives 0.1.
    rig().SetZoomValue(0, true);
    rig().ModifyZoomValue(0);
    EXPECT_EQ(rig().ZoomValue, 0.0f);
    rig().ModifyZoomValue(1);  // spreading: closer, clamped at 0
    EXPECT_EQ(rig().ZoomValue, 0.0f);
    rig().ModifyZoomValue(-1);
    EXPECT_FLOAT_EQ(rig().ZoomValue, 0.1f);
}

TEST_F(CameraManagerTest, FollowKeepsTheInitialZoomInTheOrigin) {
    const Vector3 start = camera->gameObject()->transform()->localPosition();
    rig().SetZoomValue(0.2f, true);
    auto troop = engine::GameObject::Create("Troop");
    troop->transform()->SetPosition({500, 10, 500});
    // Following moves the root under the troop. The camera stays a child of the root, so its local
    // position can still be compared with the one saved at the start.
    rig().SetCameraFollow(troop->transform(), true);
    EXPECT_EQ(root->transform()->parent(), troop->transform());
    rig().SetZoomValue(0.3f, true);
    // The camera's place when following begins becomes the new origin, with the zoom of 0.2
    // already in it. The next 0.3 is added on top: 16 + 24 = 40 units from the start. Measured
    // from the old origin it would be 24.
    EXPECT_NEAR(Dist(camera->gameObject()->transform()->localPosition(), start), 80.0f * 0.5f, 1e-3f);
}

TEST_F(CameraManagerTest, NothingBeforeInitOrAfterTheRigIsGone) {
    // The fixture still holds shared pointers to the root and the camera, so the rig has to notice
    // destruction itself and not rely on the memory being gone. From layer 0, a zoom of 0.95 would
    // otherwise switch to layer 2 and publish.
    engine::EngineObject::Destroy(root);
    rig().SetZoomValue(0.95f, true);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(rig().layer, 0);
}

TEST_F(CameraManagerTest, ArenaFinishTweensTheFieldOfView) {
    rig().ArenaFinish();
    // 3.5 seconds is long enough for the tween to settle at 18 degrees.
    engine::FrameLoop::Instance().StepSeconds(3.5f);
    EXPECT_NEAR(camera->fieldOfView(), 18.0f, 0.01f);
}

// The using-declaration makes SetState callable from the test, so a pinch can be put into any
// state without touches.
struct ScriptedPinch : engine::PinchGesture {
    using engine::Gesture::SetState;
};

TEST_F(CameraManagerTest, PinchAdapterDisablesTapsWhilePinching) {
    auto go = engine::GameObject::Create("UIHudMap");
    auto adapter = go->AddComponent<world::HUDMapScaleGesture>();
    std::vector<bool> taps;
    std::vector<float> steps;
    adapter->EnableTapAction = [&](bool on) { taps.push_back(on); };
    adapter->ScaleAction = [&](float s) { steps.push_back(s); };
    auto owned = std::make_shared<ScriptedPinch>();
    ScriptedPinch& pinch = *owned;
    pinch.SetState(engine::GestureState::Began);
    adapter->ScaleValueChange(pinch);
    pinch.SetState(engine::GestureState::Executing);
    adapter->ScaleValueChange(pinch);  // multiplier 1: no step
    pinch.SetState(engine::GestureState::Ended);
    adapter->ScaleValueChange(pinch);
    // Taps go off at Began and come back at Ended. The Executing call in between adds no entry,
    // and with a multiplier of 1 it sends no zoom step.
    EXPECT_EQ(taps, (std::vector<bool>{false, true}));
    EXPECT_TRUE(steps.empty());
}

// The adapter's own recogniser: a two-finger pinch steps the zoom both ways, and a step that
// destroys the screen (the object carrying the adapter) takes the recogniser out at once.
TEST_F(CameraManagerTest, PinchAdapterPinchesThroughItsOwnRecogniserUntilItsObjectGoes) {
    auto script = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(script);
    auto go = engine::GameObject::Create("UIHudMap");
    auto adapter = go->AddComponent<world::HUDMapScaleGesture>();
    auto pinch = adapter->pinch();
    ASSERT_TRUE(pinch);
    EXPECT_TRUE(engine::GestureService::Instance().Contains(pinch));
    std::vector<bool> taps;
    std::vector<float> steps;
    adapter->EnableTapAction = [&](bool on) { taps.push_back(on); };
    adapter->ScaleAction = [&](float s) {
        // The step is recorded before the object is destroyed, so the fatal step shows up in the
        // list. Destruction happens inside the adapter's own callback; the local adapter pointer
        // keeps the component alive for the checks at the end.
        steps.push_back(s);
        if (s < 0.0f) engine::EngineObject::Destroy(go);
    };
    auto frame = [] { engine::FrameLoop::Instance().Step(1.0f / 60.0f); };
    script->TouchDown(0, {400, 400});
    script->TouchDown(1, {500, 400});
    frame();
    // Finger 0 rests at x 400, so the finger distance runs 100, 120, 180, 90, 200. Spreading
    // yields one step of 0.05 and closing to 90 yields -0.05, which destroys the screen. The last
    // spread must therefore add nothing.
    for (const float x : {520.0f, 580.0f, 490.0f, 600.0f}) {
        script->TouchMove(1, {x, 400});
        frame();
    }
    // Taps were switched off once and never on again: the recogniser went away with the object
    // before an Ended state could reach the adapter.
    EXPECT_EQ(taps, (std::vector<bool>{false}));
    EXPECT_EQ(steps, (std::vector<float>{0.05f, -0.05f}));
    EXPECT_FALSE(engine::GestureService::Instance().Contains(pinch));
    EXPECT_FALSE(adapter->pinch());
}

// A copy of the screen (every opening builds one from its template) pinches on its own recogniser.
TEST_F(CameraManagerTest, ACopiedAdapterGetsARecogniserOfItsOwn) {
    auto go = engine::GameObject::Create("UIHudMap");
    auto adapter = go->AddComponent<world::HUDMapScaleGesture>();
    auto copy = engine::GameObject::Instantiate(go);
    auto copied = copy->GetComponent<world::HUDMapScaleGesture>();
    ASSERT_TRUE(copied && copied->pinch() && adapter->pinch());
    EXPECT_NE(copied->pinch(), adapter->pinch());
    // Destroying the original must take out its own recogniser and leave the copy's registered.
    // With a shared one, the copy would stop pinching here.
    engine::EngineObject::Destroy(go);
    EXPECT_TRUE(engine::GestureService::Instance().Contains(copied->pinch()));
}

}  // namespace
