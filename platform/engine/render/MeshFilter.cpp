/*
 * Loads the mesh name and gives the object its own mesh: the first mesh() call copies a shared
 * one, later calls return that copy.
 */
#include "platform/engine/render/MeshFilter.h"

#include "platform/engine/ui/UIFields.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
    } else if (!owned_) {
        mesh_ = std::make_shared<Mesh>(*mesh_);
    }
    owned_ = true;
    return mesh_;
}

void MeshFilter::LoadFields(const nlohmann::json& fields) { UIFields::Read(fields, "mesh", meshName_); }

}  // namespace engine
