/*
 * Gathers what drawing a crowd model takes: the clip index gives the sub-mesh count, formatted
 * names give the meshes and textures, and clip records fill a table indexed by animation. Load
 * returns a usable record even for an unknown model.
 */
#include "crowd/CrowdModel.h"

#include <algorithm>

#include "app/resources/ResourceManager.h"
#include "app/util/CompositeFormat.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture.h"

namespace crowd {

std::string CrowdModel::MeshName(const std::string& model, std::int32_t k) {
    return app::CompositeFormat::Format("{0}.animMap_Mesh_{1}", {model, std::to_string(k)});
}

std::string CrowdModel::TextureName(const std::string& model, std::int32_t k) {
    return app::CompositeFormat::Format("{0}.animMap_{1}", {model, std::to_string(k)});
}

CrowdModel CrowdModel::Load(app::ResourceManager& resources, const std::string& model, std::int32_t clipSlots) {
    CrowdModel m;
    m.name = model;
    // Zero records come first, so the early return below still hands back a full-length table;
    // asking for 3 slots gives AnimationCount of them.
    m.acis.assign(static_cast<std::size_t>(std::max<std::int32_t>(clipSlots, AnimNameArray::AnimationCount)), {});
    const auto* clips = resources.GetAnimationClipMap(model);
    if (!clips) return m;
    // The index's reader drops models outside 0..8 sub-meshes; the clamp keeps the slots bounded anyway.
    m.subMeshCount = std::clamp<std::int32_t>(clips->submeshcount(), 0, kMaxSubMeshes);
    for (std::int32_t k = 0; k < m.subMeshCount; ++k) {
        // Pushed even when null, so position k stays sub-mesh k in both vectors.
        m.meshes.push_back(resources.LoadAsset<engine::Mesh>(MeshName(model, k)));
        m.textures.push_back(resources.LoadAsset<engine::Texture>(TextureName(model, k)));
    }
    for (std::int32_t a = 0; a < AnimNameArray::AnimationCount; ++a) {
        app::AnimationClipInfo info;
        resources.GetAnimationInfo(model, a, info);
        m.acis[static_cast<std::size_t>(a)] = {info.startFrame, info.animFrameCount, info.animLen};
    }
    return m;
}

}  // namespace crowd
