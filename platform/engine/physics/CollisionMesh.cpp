#include "platform/engine/physics/CollisionMesh.h"

#include <cmath>

#include "platform/engine/Debug.h"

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

}  // namespace engine
