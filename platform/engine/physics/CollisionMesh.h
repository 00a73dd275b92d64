#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {

class Mesh;

// Triangles for a mesh collider: vertices and int32 indices, three per triangle. Immutable once
// made, so colliders in any scene share it (and the search tree the world builds for it).
class CollisionMesh {
public:
    // None, with one log line, for non-finite vertices, an index count that is not a multiple of
    // three, or an index outside the vertices. Triangles without area (slivers, repeated corners)
    // are left out, so a mesh of only such triangles collides with nothing.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<Vector3> vertices, std::vector<std::int32_t> indices);
    // The triangles of every sub-mesh of a render mesh, in the mesh's own space; none (with one log
    // line) for a mesh without triangles.
    static std::shared_ptr<const CollisionMesh> FromMesh(const Mesh& mesh);

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<std::int32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

private:
    friend class PhysicsWorld;
    CollisionMesh() = default;

    std::vector<Vector3> vertices_;
    std::vector<std::int32_t> indices_;
    // The collision library's tree over the triangles, built on first use (main thread).
    mutable std::shared_ptr<void> tree_;
};

}  // namespace engine
