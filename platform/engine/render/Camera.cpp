/*
 * Turns a camera's transform, field of view and clip planes into matrices and into conversions
 * between world and screen points. The matrix and point conversions start from PlacementOf, which
 * replaces a non-finite transform, and take the picture size from the target texture or the screen
 * at the moment of the call. Enabling hands the camera to Rendering, whose list main() and
 * allCameras() read; the attached command buffers are kept here in one list, tagged by event.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "nlohmann/json.hpp"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Rendering.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Placement {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    // False when the real placement was replaced. A camera without a transform keeps true, so
    // ScreenPointToRay still gives it a ray.
    bool finite = true;
};

Placement PlacementOf(const Camera& c) {
    auto t = c.transform();
    if (!t) return {};
    const Vector3 at = t->position();
    const Quaternion q = t->rotation();
    if (!Finite(at) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
        // Nothing computed from such a camera may carry a NaN on: it stands at the origin, unturned.
        return {Vector3::zero(), Quaternion::identity(), false};
    }
    return {at, q};
}

}  // namespace

// The copy shares the target texture and the command buffers themselves, but has its own list: a
// command added to a shared buffer shows in both cameras, while attaching or removing a buffer
// affects one.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView_(other.fieldOfView_),
      near_(other.near_),
      far_(other.far_),
      cullingMask_(other.cullingMask_),
      main_(other.main_),
      target_(other.target_),
      buffers_(other.buffers_) {
    ExcludeFromFramePasses();
}

std::shared_ptr<Camera> Camera::main() {
    for (const auto& c : Rendering::Cameras()) {
        if (c->isMain()) return c;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Camera>> Camera::allCameras() { return Rendering::Cameras(); }

std::shared_ptr<Camera> Camera::FirstUnder(const Transform& root) {
    auto go = root.gameObject();
    return go ? go->GetComponentInChildren<Camera>(true) : nullptr;
}

// The range test is written as a negation so that NaN, which fails every comparison, is refused
// too. A refused value leaves the previous angle in place.
void Camera::SetFieldOfView(float degrees) {
    if (!(degrees >= 1e-5f && degrees <= 179.0f)) {
        Debug::LogError("Camera: field of view " + std::to_string(degrees) + " refused");
        return;
    }
    fieldOfView_ = degrees;
}

// Both planes are checked and stored as a pair, so a refusal changes neither.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || !(nearPlane > 0.0f) || !(farPlane > nearPlane)) {
        Debug::LogError("Camera: clip planes " + std::to_string(nearPlane) + ", " + std::to_string(farPlane) + " refused");
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

int Camera::pixelWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : Screen::height(); }

Matrix4x4 Camera::projectionMatrix() const { return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_); }

// The inverse brings a world point into the camera's local space, where forward is +z; the scale
// then flips z. A point 5 units ahead of the camera ends at z = -5. The transform is built with
// unit scale, so the object's own scale doesn't stretch the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Placement p = PlacementOf(*this);
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(p.position, p.rotation, Vector3::one()).inverse();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const Vector3 centre(w * 0.5f, h * 0.5f, 0.0f);
    if (!Finite(world)) {
        Debug::LogWarning("Camera.WorldToScreenPoint: point not finite");
        return centre;
    }
    const Placement p = PlacementOf(*this);
    const Vector3 local = Quaternion::Inverse(p.rotation) * (world - p.position);
    const float depth = local.z;
    // Must come before the divisions below, which would otherwise divide by zero.
    if (depth == 0.0f) return centre;
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * kDegToRad);
    // Dividing by the half extent of the view at this depth gives -1 to 1 across the picture. With
    // a target of 1920 x 1080 and 90 degrees (tanHalf = 1), a local point (0, 5, 10) has ndcY 0.5
    // and lands at pixel (960, 810). A negative depth flips both signs.
    const float ndcX = local.x / (depth * tanHalf * aspect());
    const float ndcY = local.y / (depth * tanHalf);
    const Vector3 out((ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, depth);
    // Finite input can still overflow, for example with a tiny depth, so the result is tested as
    // well.
    return Finite(out) ? out : centre;
}

// Inverse of WorldToScreenPoint: pixels become -1 to 1, then are scaled by the view's half extent
// at depth z. At 1920 x 1080 and 90 degrees, (960, 810, 10) gives ndcY 0.5 and the local point (0,
// 5, 10). A non-finite input returns the camera's position.
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Placement p = PlacementOf(*this);
    if (!Finite(screen)) {
        Debug::LogWarning("Camera.ScreenToWorldPoint: point not finite");
        return p.position;
    }
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * kDegToRad);
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const Vector3 local(ndcX * tanHalf * aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return p.position + p.rotation * local;
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Placement p = PlacementOf(*this);
    if (!p.finite) {
        Debug::LogWarning("Camera.ScreenPointToRay: the camera's placement is not finite");
        return Ray();  // no direction: it meets nothing
    }
    if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) {
        Debug::LogWarning("Camera.ScreenPointToRay: point not finite");
        Ray none;
        none.origin = p.position;
        return none;
    }
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * kDegToRad);
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    // The point on the near plane; the ray runs from the eye through it.
    const Vector3 local(ndcX * tanHalf * aspect() * near_, ndcY * tanHalf * near_, near_);
    // Turned but not yet moved, this offset serves twice: added to the eye it gives the ray's
    // origin on the near plane, and by itself it gives the direction.
    const Vector3 direction = p.rotation * local;
    return Ray(p.position + direction, direction);
}

void Camera::Render() { Rendering::RenderCamera(*this); }

// A null buffer is ignored. Nothing checks for duplicates, so a buffer attached twice is listed
// twice.
void Camera::AddCommandBuffer(CameraEvent event, std::shared_ptr<CommandBuffer> buffer) {
    if (!buffer) return;
    buffers_.push_back({event, std::move(buffer)});
}

// Takes out all attachments of this buffer under this event; the same buffer under another event
// stays.
void Camera::RemoveCommandBuffer(CameraEvent event, const std::shared_ptr<CommandBuffer>& buffer) {
    std::erase_if(buffers_, [&](const Attached& a) { return a.event == event && a.buffer == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent event) {
    std::erase_if(buffers_, [&](const Attached& a) { return a.event == event; });
}

void Camera::RemoveAllCommandBuffers() { buffers_.clear(); }

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent event) const {
    std::vector<std::shared_ptr<CommandBuffer>> out;
    for (const auto& a : buffers_) {
        if (a.event == event) out.push_back(a.buffer);
    }
    return out;
}

void Camera::LoadFields(const nlohmann::json& fields) {
    float fov = fieldOfView_, nearPlane = near_, farPlane = far_;
    UIFields::Read(fields, "fieldOfView", fov);
    UIFields::Read(fields, "nearClipPlane", nearPlane);
    UIFields::Read(fields, "farClipPlane", farPlane);
    // Loaded numbers pass through the setters, so a bad one is refused and the current value
    // stays. The planes go in together because one at a time could fail: from 0.3 and 1000, a near
    // plane of 2000 is refused unless its far plane of 5000 comes with it.
    SetFieldOfView(fov);
    SetClipPlanes(nearPlane, farPlane);
    UIFields::Read(fields, "cullingMask", cullingMask_);
    UIFields::Read(fields, "main", main_);
}

void Camera::OnEnable() {
    // shared_from_this needs the camera to be owned by a shared_ptr already.
    Rendering::AddCamera(std::static_pointer_cast<Camera>(shared_from_this()));
    RenderLog::Instance().EnsureHook();
}

void Camera::OnDisable() { Rendering::RemoveCamera(this); }

}  // namespace engine
