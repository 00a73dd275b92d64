/*
 * Renders single frames on demand through the camera of the component's own object, which rests
 * disabled between them. Both public calls first secure the camera through TakeCamera, then share
 * RenderOnce, which places the object, renders into the target and puts the camera back to rest.
 */
#include "world/render/DrawDecalInCamera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/CommandBuffer.h"

namespace world {

// The built-in decal tool's template carries it.
ENGINE_REGISTER_COMPONENT(DrawDecalInCamera);

void DrawDecalInCamera::Start() {
    TakeCamera();
    if (camera) camera->SetEnabled(false);
}

// Looks the camera up only while the field is empty, so a render asked for before Start still
// works. Without a camera the callers return and the target is left untouched.
bool DrawDecalInCamera::TakeCamera() {
    if (!camera) {
        if (auto go = gameObject()) camera = go->GetComponent<engine::Camera>();
    }
    if (!camera) engine::Debug::LogWarning("DrawDecalInCamera: no camera on its object");
    return camera != nullptr;
}

// Needs a non-null camera, which both callers check first. The y of the point is ignored.
void DrawDecalInCamera::RenderOnce(const engine::Vector3& p, const std::shared_ptr<engine::RenderTexture>& rt) {
    if (auto t = transform()) t->SetPosition(engine::Vector3(p.x, 600.0f, p.z));
    camera->SetEnabled(true);
    camera->SetTargetTexture(rt);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    camera->SetEnabled(false);
}

void DrawDecalInCamera::RenderSingleFrame_OnlyDecalLayer(const engine::Vector3& cameraPos,
                                                          const std::shared_ptr<engine::RenderTexture>& rt) {
    if (!TakeCamera()) return;
    RenderOnce(cameraPos, rt);
}

void DrawDecalInCamera::RenderSingleFrame_MeshInstance(const engine::Vector3& cameraPos,
                                                        const std::shared_ptr<engine::RenderTexture>& rt,
                                                        const std::shared_ptr<engine::Mesh>& mesh,
                                                        const std::shared_ptr<engine::Material>& mat,
                                                        std::span<const engine::Matrix4x4> matrices, int count) {
    if (!TakeCamera()) return;
    camera->SetCullingMask(0);
    auto buffer = std::make_shared<engine::CommandBuffer>("DrawDecalInCamera");
    buffer->DrawMeshInstanced(mesh, 0, mat, 0, matrices, count);
    camera->AddCommandBuffer(engine::CameraEvent::AfterForwardOpaque, buffer);
    RenderOnce(cameraPos, rt);
    // A buffer left attached would be drawn again by the next render of this camera.
    camera->RemoveAllCommandBuffers();
}

}  // namespace world
