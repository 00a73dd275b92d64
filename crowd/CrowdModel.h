#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crowd/TroopManager.h"

namespace app {
class ResourceManager;
}

namespace crowd {

// What the crowd draws one model with, as the pack holds it: the model's sub-mesh count from the
// baked clip index, for each sub-mesh k the mesh "<model>.animMap_Mesh_<k>" and the animation
// texture "<model>.animMap_<k>", and the clip records of the six crowd animations. Main thread
// only (it loads through the resource manager, whose references it takes).
struct CrowdModel {
    // A world-map troop keeps room for this many sub-meshes per soldier type.
    static constexpr std::int32_t kMaxSubMeshes = 8;

    std::string name;
    // 0 when the clip index does not know the model.
    std::int32_t subMeshCount = 0;
    // One per sub-mesh; none where the pack lacks the asset.
    std::vector<std::shared_ptr<engine::Mesh>> meshes;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    // Clips Idle to Death, then zero records up to the slots asked for.
    std::vector<AnimationClipInfo> acis;

    // Loads the model; `clipSlots` (at least 6) is the length of `acis`.
    static CrowdModel Load(app::ResourceManager& resources, const std::string& model, std::int32_t clipSlots = 6);

    // The names of the assets of sub-mesh k.
    static std::string MeshName(const std::string& model, std::int32_t k);
    static std::string TextureName(const std::string& model, std::int32_t k);
};

}  // namespace crowd
