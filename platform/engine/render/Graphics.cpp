/*
 * Checks instanced draws and writes them into the render log's current frame. InstanceCount
 * settles how many instances are allowed, then CopyFiniteInstances copies that many matrices and
 * drops the non-finite ones. DrawMeshInstanced runs the two steps around the creation of a record,
 * so the matrices go straight into it, while CheckInstancedDraw joins them for callers with their
 * own list, such as CommandBuffer.
 */
#include "platform/engine/render/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/FiniteCopy.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderLog.h"
#include "platform/engine/ui/Material.h"

namespace engine {

std::size_t Graphics::InstanceCount(const char* what, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                    const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                    int count) {
    // Returns silently, and also makes the cast to an unsigned size below sound.
    if (count < 1) return 0;
    if (!mesh || !material) {
        Debug::LogError(std::string(what) + ": no mesh or no material; nothing drawn");
        Misses::Record(MissKind::Draw, what);
        return 0;
    }
    if (subMesh < 0 || subMesh >= mesh->subMeshCount()) {
        Debug::LogError(std::string(what) + ": mesh " + mesh->GetName() + " has no sub-mesh " + std::to_string(subMesh));
        return 0;
    }
    std::size_t n = static_cast<std::size_t>(count);
    if (n > matrices.size() || n > static_cast<std::size_t>(kMaxInstances)) {
        // The smaller limit wins: 2000 asked with 1500 matrices gives 1023, and 5 asked with 3
        // matrices gives 3. An empty span gives 0, so nothing is drawn.
        const std::size_t cut = std::min(matrices.size(), static_cast<std::size_t>(kMaxInstances));
        Debug::LogWarning(std::string(what) + ": " + std::to_string(count) + " instances asked, " + std::to_string(cut) + " drawn");
        n = cut;
    }
    return n;
}

// Needs n of at least 1 and at most matrices.size(), as InstanceCount ensures, because front() is
// taken on both lists. `out` must not be the storage behind `matrices`.
bool Graphics::CopyFiniteInstances(const char* what, std::span<const Matrix4x4> matrices, std::size_t n,
                                   std::vector<Matrix4x4>& out) {
    // The copy below treats n matrices as one run of n * 16 floats, which holds only if a matrix
    // has no padding.
    static_assert(sizeof(Matrix4x4) == 16 * sizeof(float));
    // The record's list may hold the matrices of an earlier frame: written over, not zeroed first.
    out.resize(n);
    const bool anyBad = CopyFloatsTestingFinite(matrices.front().m.data(), out.front().m.data(), n * 16);
    if (anyBad != 0) {
        // Matrices are examined one by one only after the bulk copy met a bad number. Those before
        // the first bad one stay put and the rest close up in order: A, bad, B becomes A, B.
        auto bad = std::find_if(out.begin(), out.end(), [](const Matrix4x4& m) { return !m.IsFinite(); });
        out.erase(std::remove_if(bad, out.end(), [](const Matrix4x4& m) { return !m.IsFinite(); }), out.end());
        Debug::LogWarning(std::string(what) + ": instances with a non-finite matrix left out");
    }
    return !out.empty();
}

bool Graphics::CheckInstancedDraw(const char* what, const std::shared_ptr<Mesh>& mesh, int subMesh,
                                  const std::shared_ptr<Material>& material, std::span<const Matrix4x4> matrices,
                                  int count, std::vector<Matrix4x4>& out) {
    // Cleared first so that a refused draw doesn't leave old matrices in the caller's list.
    out.clear();
    const std::size_t n = InstanceCount(what, mesh, subMesh, material, matrices, count);
    return n > 0 && CopyFiniteInstances(what, matrices, n, out);
}

void Graphics::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh, const std::shared_ptr<Material>& material,
                                 std::span<const Matrix4x4> matrices, int count, const MaterialPropertyBlock* properties,
                                 ShadowCastingMode castShadows, bool receiveShadows, int layer, const Camera* camera) {
    const char* what = "Graphics.DrawMeshInstanced";
    const std::size_t n = InstanceCount(what, mesh, subMesh, material, matrices, count);
    if (n == 0) return;
    auto& log = RenderLog::Instance();
    DrawRecord* d = log.AddDraw(properties != nullptr, true);
    if (!d) return;
    // The properties before the matrices: sharing a set takes a locked count, which would wait
    // for the stores of the whole matrix copy to drain.
    if (properties) {
        // The draw before it took the same values (the sub-meshes of one model): one set for both.
        const auto& draws = log.current().draws;
        // The new record is already in the list, so the previous draw is second from the end: with
        // 3 draws, index 1.
        const DrawRecord* before = draws.size() > 1 ? &draws[draws.size() - 2] : nullptr;
        // Equal stamps stand for equal values; a stamp of 0 is never matched, and such a block is
        // copied.
        if (before && before->hasProperties && properties->stamp() != 0 &&
            before->properties.stamp() == properties->stamp() && !before->properties.empty()) {
            d->properties.ShareValuesOf(before->properties);
        } else {
            d->properties = *properties;
        }
        d->hasProperties = true;
    }
    // Straight into the record: one copy of the matrices.
    if (!CopyFiniteInstances(what, matrices, n, d->matrices)) {
        // The record was added before the matrices were tested, so it has to be taken back when
        // none of them is finite.
        log.CancelLastDraw();
        return;
    }
    d->source = DrawSource::Instanced;
    d->cameraId = camera ? camera->GetInstanceID() : 0;
    d->mesh = mesh;
    d->subMesh = subMesh;
    d->material = material;
    // The record keeps a yes or no: TwoSided and ShadowsOnly are stored as true, like On.
    d->castShadows = castShadows != ShadowCastingMode::Off;
    d->receiveShadows = receiveShadows;
    d->layer = layer;
}

}  // namespace engine
