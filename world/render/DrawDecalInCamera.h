#pragma once

#include <memory>
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/ui/Material.h"

namespace world {

// Renders single frames of its object's camera from above a point into a target: the decal
// layers as the camera sees them, or only a set of mesh instances. The camera stays off between
// such frames. Main thread only.
class DrawDecalInCamera : public engine::Component {
public:
    // One frame with the object at (p.x, 600, p.z) into `rt`; the camera's target is cleared after.
    void RenderSingleFrame_OnlyDecalLayer(const engine::Vector3& cameraPos, const std::shared_ptr<engine::RenderTexture>& rt);
    // The same with every scene layer masked out and a one-off buffer drawing `count` instances of
    // `mesh` (sub-mesh 0) after the opaque geometry; every buffer is taken off the camera after.
    void RenderSingleFrame_MeshInstance(const engine::Vector3& cameraPos, const std::shared_ptr<engine::RenderTexture>& rt,
                                        const std::shared_ptr<engine::Mesh>& mesh,
                                        const std::shared_ptr<engine::Material>& mat,
                                        std::span<const engine::Matrix4x4> matrices, int count);

    std::shared_ptr<engine::Camera> camera;

protected:
    void Start() override;

private:
    // The camera of the object, taken on first need when the frame pass has not started it yet.
    bool TakeCamera();
    void RenderOnce(const engine::Vector3& cameraPos, const std::shared_ptr<engine::RenderTexture>& rt);
};

}  // namespace world
