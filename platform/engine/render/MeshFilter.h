#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's renderer draws. `mesh` gives the object a copy of its own (made on
// first use), `sharedMesh` the mesh as it is shared with other objects. A template names its mesh
// asset ("mesh"); whoever loads the template through the asset store resolves the name.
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

    // The mesh asset a template named; empty when none.
    const std::string& meshName() const { return meshName_; }
    // "mesh": the mesh asset's name.
    void LoadFields(const nlohmann::json& fields) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::string meshName_;
    bool owned_ = false;
};

}  // namespace engine
