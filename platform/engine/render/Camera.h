#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/CommandBuffer.h"

namespace engine {

class RenderTexture;

// A perspective camera on its object's transform, looking along the object's forward axis with
// the object's up. Projection is computed for real: screen points are pixels from the bottom-left
// corner of the camera's target (its render texture, else the Screen), z the distance in front of
// the camera along its forward axis. While enabled on an active object the camera renders every
// frame (the frame loop's render phase): its frame, the batch renderers' draws for its view, the
// mesh renderers on layers of its culling mask and its command buffers go to the render log.
// Main thread only.
class Camera : public Component {
public:
    Camera() { ExcludeFromFramePasses(); }
    Camera(const Camera& other);

    // The first enabled camera on an active object that is marked main; none when there is none.
    static std::shared_ptr<Camera> main();
    // The cameras that render each frame, in the order they were enabled.
    static std::vector<std::shared_ptr<Camera>> allCameras();
    // The first camera on `root`'s object or below it, inactive ones included.
    static std::shared_ptr<Camera> FirstUnder(const Transform& root);

    // Marks the camera as the main one (the "MainCamera" tag of scene templates).
    bool isMain() const { return main_; }
    void SetMain(bool value) { main_ = value; }

    // Vertical field of view in degrees, 1e-5 to 179; other values (and non-finite ones) are
    // refused with one log line.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    // Planes must be finite with 0 < near < far; others are refused with one log line.
    void SetClipPlanes(float nearPlane, float farPlane);
    void SetNearClipPlane(float v) { SetClipPlanes(v, far_); }
    void SetFarClipPlane(float v) { SetClipPlanes(near_, v); }

    // Layers (bit n: layer n) whose renderers and batches the camera draws; all by default.
    std::int32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::int32_t mask) { cullingMask_ = mask; }

    // Where the camera draws: a render texture, or none for the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

    Matrix4x4 projectionMatrix() const;
    // World to camera space: right-handed, the camera looking down -z.
    Matrix4x4 worldToCameraMatrix() const;
    // Projection x world-to-camera: world points to clip space.
    Matrix4x4 cullingMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // A world point in screen pixels; z is its depth in front of the camera (negative behind
    // it, where x and y are mirrored as the projection gives them). A non-finite point, or one on
    // the camera's own plane, gives the screen centre at depth 0 (the first with a log line).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray from the near plane through a screen point (z is ignored). A non-finite point gives
    // a ray with a zero direction, which hits nothing, and one log line.
    Ray ScreenPointToRay(const Vector3& screen) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // Renders one frame of this camera now into its target, also while it is disabled.
    void Render();

    void AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer);
    void RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer);
    void RemoveCommandBuffers(CameraEvent event);
    void RemoveAllCommandBuffers();
    std::vector<std::shared_ptr<CommandBuffer>> GetCommandBuffers(CameraEvent event) const;
    int commandBufferCount() const { return static_cast<int>(buffers_.size()); }

    // "fieldOfView", "nearClipPlane", "farClipPlane", "cullingMask", "main".
    void LoadFields(const nlohmann::json& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Rendering;
    struct Attached {
        CameraEvent event;
        std::shared_ptr<CommandBuffer> buffer;
    };

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::int32_t cullingMask_ = -1;
    bool main_ = false;
    std::shared_ptr<RenderTexture> target_;
    std::vector<Attached> buffers_;
};

}  // namespace engine
