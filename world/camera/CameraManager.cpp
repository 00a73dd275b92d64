/*
 * Moves the camera along a fixed line by a clamped zoom value and, on the world map, turns that
 * value into a map layer which it announces when it changes. InitCameraManager has to run first:
 * it finds the camera and sets the base point and direction that every later zoom is measured
 * from, and without a camera the other moves return early. The pinch component at the end does not
 * touch the rig; it only turns gesture states into calls of its two callbacks.
 */
#include "world/camera/CameraManager.h"

#include "core/EventManager.h"
#include "core/GameEventID.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Gesture.h"
#include "platform/engine/input/GestureService.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/tween/TweenEngine.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/runtime/StateRegistry.h"
#include "world/scenery/MapRender.h"

namespace world {

namespace {
struct Statics {
    CameraManager rig;
    CameraManager::Hooks hooks;
};
Statics& S() {
    // The reset assigns into the same object, so references handed out by Instance stay valid
    // while the rig and the hooks both go back to their defaults.
    static Statics s;
    static const bool registered = [] {
        platform::StateRegistry::Register("world.CameraManager", [] { s = Statics{}; });
        return true;
    }();
    (void)registered;
    return s;
}
}  // namespace

void CameraManager::InstallHooks(Hooks hooks) { S().hooks = std::move(hooks); }
CameraManager& CameraManager::Instance() { return S().rig; }

void CameraManager::InitCameraManager(const std::shared_ptr<engine::Transform>& root) {
    cameraRoot = root;
    mainCamera = nullptr;
    cameraTran = nullptr;
    if (root) {
        if (auto go = root->gameObject()) mainCamera = go->GetComponentInChildren<engine::Camera>(true);
    }
    if (mainCamera) {
        cameraTran = mainCamera->gameObject()->transform();
        originPos = cameraTran->localPosition();
        cameraTran->LookAt(engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0));
        // Unit vector from the camera to the world origin. A camera sitting on the origin has no
        // direction, so it gets the zero vector and zooming then leaves it in place.
        const engine::Vector3 to = engine::Vector3(0, 0, 0) - cameraTran->position();
        originDir = to.magnitude() > 0.00001f ? to.normalized() : engine::Vector3();
    }
    armLenLimit = kArmLength;
    layer = 0;
}

void CameraManager::SetCameraFollow(const std::shared_ptr<engine::Transform>& target, bool) {
    if (!cameraTran || !cameraRoot) return;
    // Zoom offsets are counted from originPos, so the camera's present local position becomes the
    // base for later SetZoomValue calls.
    originPos = cameraTran->localPosition();
    cameraRoot->SetParent(target, false);
}

void CameraManager::SetZoomValue(float zoomValue, bool inWorldMap) {
    if (!cameraTran || !cameraTran->gameObject() || !cameraTran->gameObject()->IsAlive()) return;
    const float m = inWorldMap ? 1.0f : 0.6f;
    // Clamped to 0..1 on the world map and 0..0.6 elsewhere. The offset runs against originDir, so
    // a larger zoom backs the camera away: 0.5 puts it 40 of the 80 arm units behind originPos.
    ZoomValue = zoomValue < 0.0f ? 0.0f : (zoomValue < m ? zoomValue : m);
    cameraTran->SetLocalPosition(originPos - originDir * (armLenLimit * ZoomValue));
    if (!inWorldMap) return;
    // Going from layer 1 to a zoom of 0.95 picks layer 2, and from there 0.7 picks layer 1 again.
    // A zoom that stays within the current layer's band returns here, so subscribers and hooks
    // hear of changes only. The 0.9 bound is compared in double: the float 0.9f widens to slightly
    // less and still falls in layer 1.
    std::int32_t next = layer;
    if (layer != 0 && ZoomValue <= 0.5f) {
        next = 0;
    } else if (layer != 1 && zoomValue >= 0.5f && static_cast<double>(zoomValue) < 0.9) {
        next = 1;
    } else if (static_cast<double>(zoomValue) >= 0.9 && layer != 2) {
        next = 2;
    } else {
        return;
    }
    layer = next;
    core::EventManager::Instance().Publish(core::Camera_Height_Change, layer);
    const Hooks hooks = S().hooks;  // a subscriber may install others
    if (hooks.hideOrShowAllBatch) hooks.hideOrShowAllBatch(true, layer);
    if (hooks.worldMapRender) {
        if (MapRender* mr = hooks.worldMapRender()) mr->ChangeCameraLayer(layer);
    }
}

void CameraManager::ModifyZoomValue(float v) {
    if (v == 0.0f) return;
    // Only the sign of v counts: a positive value brings the camera closer by 0.1 and a negative
    // one moves it out. SetZoomValue does the clamping, so repeated calls at an end have no
    // further effect.
    SetZoomValue(ZoomValue + (v > 0.0f ? -0.1f : 0.1f), true);
}

void CameraManager::ArenaFinish() {
    if (!mainCamera || !mainCamera->IsAlive()) return;
    // The tween callbacks hold the camera weakly, so three seconds of narrowing to a field of view
    // of 18 do not keep a destroyed camera in memory.
    std::weak_ptr<engine::Camera> weak = mainCamera;
    auto tween = engine::TweenEngine::To(
        [weak] { auto c = weak.lock(); return c ? c->fieldOfView() : 0.0f; },
        [weak](float v) { if (auto c = weak.lock(); c && c->IsAlive()) c->SetFieldOfView(v); }, 18.0f, 3.0f);
    tween->SetLink(*mainCamera->gameObject());
}

void HUDMapScaleGesture::OnEnable() {
    // A recogniser already in the slot means this one is registered; a second would report each
    // pinch twice.
    if (pinch_.gesture) return;
    auto pinch = std::make_shared<engine::PinchGesture>();
    auto go = gameObject();
    if (auto rect = go ? go->GetComponent<engine::RectTransform>() : nullptr) {
        pinch->SetMask(engine::GestureMask::OfRect(rect));
    }
    // The component owns the recogniser, so a strong pointer in its callback would form a cycle
    // and neither would be freed.
    std::weak_ptr<HUDMapScaleGesture> weak = std::static_pointer_cast<HUDMapScaleGesture>(shared_from_this());
    pinch->AddStateChanged(
        [weak](engine::Gesture& g) {
            auto self = weak.lock();
            if (!self || !engine::Alive(self)) return;
            if (auto* p = dynamic_cast<engine::PinchGesture*>(&g)) self->ScaleValueChange(*p);
        },
        GetLifeToken());
    pinch_.gesture = pinch;
    engine::GestureService::Instance().Add(pinch);
}

void HUDMapScaleGesture::OnDisable() {
    if (!pinch_.gesture) return;
    // The slot is emptied first, so the next OnEnable builds a new recogniser, while the local
    // pointer keeps this one alive through its removal.
    auto pinch = std::move(pinch_.gesture);
    pinch_.gesture.reset();
    engine::GestureService::Instance().Remove(pinch);
}

void HUDMapScaleGesture::ScaleValueChange(const engine::PinchGesture& gesture) {
    switch (gesture.state()) {
        case engine::GestureState::Began:
            if (EnableTapAction) EnableTapAction(false);
            break;
        case engine::GestureState::Ended:
            if (EnableTapAction) EnableTapAction(true);
            break;
        case engine::GestureState::Executing: {
            // Only the direction of the pinch is used, not its strength: multipliers of 1.08 and
            // 1.5 both give +0.05, 0.97 gives -0.05, and exactly 1 sends nothing.
            const float d = gesture.scaleMultiplier() - 1.0f;
            const float step = d > 0.0f ? 0.05f : (d < 0.0f ? -0.05f : 0.0f);
            if (step != 0.0f && ScaleAction) ScaleAction(step);
            break;
        }
        default:
            break;
    }
}

}  // namespace world
