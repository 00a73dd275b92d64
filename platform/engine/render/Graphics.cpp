#include "platform/engine/render/Graphics.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"

namespace engine {

bool Graphics::CheckInstancedDraw(const char* what, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                  const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                  int count, std::vector<Matrix4x4>& out) {
    out.clear();
    if (count < 1) return false;
    if (!mesh || !material) {
        Debug::LogError(std::string(what) + ": no mesh or no material; nothing drawn");
        Misses::Record(MissKind::Draw, what);
        return false;
    }
    if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
        Debug::LogError(std::string(what) + ": mesh " + mesh->GetName() + " has no sub-mesh " + std::to_string(subMesh));
        return false;
    }
    std::size_t n = static_cast<std::size_t>(count);
    if (n > matrices.size() || n > static_cast<std::size_t>(kMaxInstances)) {
        const std::size_t cut = std::min(matrices.size(), static_cast<std::size_t>(kMaxInstances));
        Debug::LogWarning(std::string(what) + ": " + std::to_string(count) + " instances asked, " + std::to_string(cut) + " drawn");
        n = cut;
    }
    out.reserve(n);
    bool skipped = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!matrices[i].IsFinite()) {
            skipped = true;
            continue;
        }
        out.push_back(matrices[i]);
    }
    if (skipped) Debug::LogWarning(std::string(what) + ": instances with a non-finite matrix left out");
    return !out.empty();
}

void Graphics::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh, const std::shared_ptr<Material>& material,
                                 std::span<const Matrix4x4> matrices, int count, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int layer, const Camera* camera) {
    // Kept between draws so that checking allocates nothing once it has grown (main thread only).
    static std::vector<Matrix4x4> checked;
    if (!CheckInstancedDraw("Graphics.DrawMeshInstanced", mesh, subMesh, material, matrices, count, checked)) return;
    DrawRecord* d = RenderLog::Instance().AddDraw(properties != nullptr);
    if (!d) return;
    d->source = DrawSource::Instanced;
    d->cameraId = camera ? camera->GetInstanceID() : 0;
    d->mesh = mesh;
    d->subMesh = subMesh;
    d->material = material;
    d->matrices.assign(checked.begin(), checked.end());
    if (properties) {
        d->properties = *properties;
        d->hasProperties = true;
    }
    d->castShadows = castShadows != ShadowCastingMode::Off;
    d->receiveShadows = receiveShadows;
    d->layer = layer;
}

}  // namespace engine
