#include "platform/engine/render/Mesh.h"

#include <cmath>

#include "platform/engine/Debug.h"

namespace engine {
namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Mesh::SetVertices(std::span<const Vector3> v) {
    for (const auto& p : v) {
        if (!Finite(p)) {
            Debug::LogError("Mesh " + GetName() + ": a vertex is not finite; vertices refused");
            return;
        }
    }
    vertices_.assign(v.begin(), v.end());
    // Triangles naming vertices that no longer exist go, so that every stored index stays valid.
    const auto count = static_cast<std::int64_t>(vertices_.size());
    for (auto& tris : subMeshes_) {
        for (std::int32_t i : tris) {
            if (i >= count) {
                tris.clear();
                break;
            }
        }
    }
}

void Mesh::SetSubMeshCount(int count) {
    if (count < 1 || count > 256) {
        Debug::LogError("Mesh " + GetName() + ": sub-mesh count " + std::to_string(count) + " refused");
        return;
    }
    subMeshes_.resize(static_cast<std::size_t>(count));
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<std::int32_t> empty;
    if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::span<const std::int32_t> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError("Mesh " + GetName() + ": no sub-mesh " + std::to_string(subMesh));
        return;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh " + GetName() + ": triangle list of " + std::to_string(indices.size()) + " indices refused");
        return;
    }
    const auto count = static_cast<std::int64_t>(vertices_.size());
    for (std::int32_t i : indices) {
        if (i < 0 || i >= count) {
            Debug::LogError("Mesh " + GetName() + ": index " + std::to_string(i) + " beyond " +
                            std::to_string(count) + " vertices; triangles refused");
            return;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)].assign(indices.begin(), indices.end());
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (const auto& tris : subMeshes_) {
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const auto a = static_cast<std::size_t>(tris[t]), b = static_cast<std::size_t>(tris[t + 1]),
                       c = static_cast<std::size_t>(tris[t + 2]);
            // The cross product's length is twice the area: larger faces weigh more.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
}

void Mesh::RecalculateTangents() {
    const std::size_t count = vertices_.size();
    std::vector<Vector3> tan(count), bit(count);
    if (uv_.size() == count) {
        for (const auto& tris : subMeshes_) {
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const auto a = static_cast<std::size_t>(tris[t]), b = static_cast<std::size_t>(tris[t + 1]),
                           c = static_cast<std::size_t>(tris[t + 2]);
                const Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
                const float du1 = uv_[b].x - uv_[a].x, dv1 = uv_[b].y - uv_[a].y;
                const float du2 = uv_[c].x - uv_[a].x, dv2 = uv_[c].y - uv_[a].y;
                const float det = du1 * dv2 - du2 * dv1;
                if (det == 0.0f || !std::isfinite(det)) continue;
                const float r = 1.0f / det;
                const Vector3 sdir = (e1 * dv2 - e2 * dv1) * r;
                const Vector3 tdir = (e2 * du1 - e1 * du2) * r;
                for (std::size_t i : {a, b, c}) {
                    tan[i] += sdir;
                    bit[i] += tdir;
                }
            }
        }
    }
    tangents_.assign(count, Vector4(1, 0, 0, 1));
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 n = i < normals_.size() ? normals_[i] : Vector3::zero();
        // Gram-Schmidt against the normal.
        Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        if (t.sqrMagnitude() == 0.0f) continue;
        const float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        tangents_[i] = Vector4(t.x, t.y, t.z, w);
    }
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    vertices_.clear();
    uv_.clear();
    normals_.clear();
    tangents_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
}

}  // namespace engine
