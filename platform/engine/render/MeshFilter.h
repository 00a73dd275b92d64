#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's renderer draws. `mesh` gives the object a copy of its own (made on
// first use), `sharedMesh` the mesh as it is shared with other objects.
class MeshFilter : public Component {
public:
    MeshFilter() { ExcludeFromFramePasses(); }
    MeshFilter(const MeshFilter&) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // The object's own copy of its mesh (a new empty mesh when it has none).
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = true;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

}  // namespace engine
