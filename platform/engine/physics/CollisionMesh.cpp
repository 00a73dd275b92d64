/*
 * Turns vertex and index lists, or a render mesh, into an immutable CollisionMesh. FromMesh joins
 * the sub-meshes' triangles and hands them to Create, which checks the input, drops flat triangles
 * and only then builds the object. An empty index list passes Create and gives a mesh without
 * triangles, whereas FromMesh returns null for it.
 */
#include "platform/engine/physics/CollisionMesh.h"

#include <cmath>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/physics/ShapeGeometry.h"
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
    // Must run before the area test below, which looks vertices up without a bounds check. With 4
    // vertices, 0 to 3 are valid.
    for (const std::int32_t i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            Debug::LogWarning("physics: a collision mesh index is outside its vertices");
            return nullptr;
        }
    }
    // A triangle without area has no normal: a ray or a sweep on it would read a NaN one.
    std::size_t kept = 0;
    // Compacts in place: kept never exceeds i, so no unread index is overwritten. With 9 indices
    // and a flat middle triangle, the third moves from 6-8 to 3-5 and kept ends at 6.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto at = [&](std::size_t k) {
            const Vector3& v = vertices[static_cast<std::size_t>(indices[k])];
            return geometry::D3(v.x, v.y, v.z);
        };
        if (!geometry::HasArea(at(i), at(i + 1), at(i + 2))) continue;
        for (std::size_t k = 0; k < 3; ++k) indices[kept + k] = indices[i + k];
        kept += 3;
    }
    if (kept != indices.size()) {
        Debug::Log("physics: a collision mesh left out " + std::to_string((indices.size() - kept) / 3) +
                   " triangles without area");
        indices.resize(kept);
    }
    // The constructor is private, so std::make_shared could not call it.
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
        // Indices are joined without an offset, since they all refer to the mesh's one vertex
        // list.
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    if (indices.empty()) {
        Debug::LogWarning("physics: a collision mesh from the mesh \"" + mesh.GetName() + "\", which has no triangles");
        return nullptr;
    }
    return Create(mesh.vertices(), std::move(indices));
}

}  // namespace engine
