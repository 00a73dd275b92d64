#include "platform/engine/physics/CollisionMesh.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vector3> vertices, std::vector<std::int32_t> indices) {
    if (indices.size() % 3 != 0) {
        Debug::LogWarning("physics: a collision mesh needs three indices a triangle");
        return nullptr;
    }
    for (const auto& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            Debug::LogWarning("physics: a collision mesh with a non-finite vertex is refused");
            return nullptr;
        }
    }
    for (const std::int32_t i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Debug::LogWarning("physics: a collision mesh index is outside its vertices");
            return nullptr;
        }
    }
    std::shared_ptr<CollisionMesh> mesh(new CollisionMesh());
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    return mesh;
}

std::shared_ptr<const CollisionMesh> CollisionMesh::FromMesh(const Mesh& mesh) {
    // The render mesh keeps only finite vertices and in-range indices, so Create's checks pass.
    std::vector<std::int32_t> indices;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    if (indices.empty()) {
        Debug::LogWarning("physics: a collision mesh from the mesh \"" + mesh.GetName() + "\", which has no triangles");
        return nullptr;
    }
    return Create(mesh.vertices(), std::move(indices));
}

}  // namespace engine
