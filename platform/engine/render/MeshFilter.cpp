#include "platform/engine/render/MeshFilter.h"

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

}  // namespace engine
