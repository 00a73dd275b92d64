#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/render/Camera.h"

namespace engine {
class PinchGesture;
}

namespace world {

class MapRender;

// The camera rig of both play scenes: the camera on a fixed arm toward the world origin, moved
// along it by the zoom, and on the world map the map layer chosen by the zoom. Main thread only.
class CameraManager {
public:
    static constexpr float kArmLength = 80.0f;

    // What the rig needs of the world map module; the map core fills it. By default no streamer.
    struct Hooks {
        // The world map module's streamer while it is the current scene module, else none.
        std::function<MapRender*()> worldMapRender;
        // The module's HideOrShowAllBatch (show, layer).
        std::function<void(bool, std::int32_t)> hideOrShowAllBatch;
    };
    static void InstallHooks(Hooks hooks);

    static CameraManager& Instance();

    void InitCameraManager(const std::shared_ptr<engine::Transform>& root);
    void SetCameraFollow(const std::shared_ptr<engine::Transform>& target, bool resetZoom = false);
    void SetZoomValue(float zoomValue, bool inWorldMap);
    void ModifyZoomValue(float v);
    void ArenaFinish();

    const std::shared_ptr<engine::Camera>& CurrentCamera() const { return mainCamera; }

    std::shared_ptr<engine::Transform> cameraRoot;
    std::shared_ptr<engine::Camera> mainCamera;
    std::shared_ptr<engine::Transform> cameraTran;
    float ZoomValue = 0.0f;
    std::int32_t layer = 0;
    engine::Vector3 originPos;
    engine::Vector3 originDir;
    float armLenLimit = kArmLength;
};

// The full-screen map's pinch adapter: pinch steps of ±0.05 and taps off while pinching. While it
// is enabled it keeps a two-finger pinch recogniser in the gesture service, bound to its object's
// screen rectangle (so it takes touches over the map's own images); disabling or destroying it
// takes the recogniser out again. A copy gets a recogniser of its own.
class HUDMapScaleGesture : public engine::Component {
public:
    std::function<void(float)> ScaleAction;
    std::function<void(bool)> EnableTapAction;
    void ScaleValueChange(const engine::PinchGesture& gesture);
    // The recogniser while enabled, else none.
    std::shared_ptr<engine::PinchGesture> pinch() const { return pinch_.gesture; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        std::shared_ptr<engine::PinchGesture> gesture;
        Slot() = default;
        Slot(const Slot&) {}
        Slot& operator=(const Slot&) { return *this; }
    };
    Slot pinch_;
};

}  // namespace world
