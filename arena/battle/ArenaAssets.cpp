/*
 * Turns asset names into engine objects for the duel and completes the renderers of loaded
 * templates. LoadTemplate loads an object and hands it to ResolveRenderers, which walks its
 * hierarchy and loads the meshes and materials named there. Failed loads come back as null, so
 * callers must check.
 */
#include "arena/battle/ArenaAssets.h"

#include <exception>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Misses.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Material.h"

namespace arena::battle {

std::shared_ptr<engine::EngineObject> ArenaAssets::LoadObject(std::string_view name, bool builtIn) {
    const std::string key(name);
    std::shared_ptr<engine::EngineObject> asset;
    try {
        asset = app::ResourceManager::Instance().LoadAssetObject(key, builtIn);
    } catch (const std::exception& e) {
        engine::Debug::LogError("ArenaModule: the asset " + key + " cannot be loaded: " + e.what());
    }
    // A load that threw and one that returned nothing both end here and count as a miss. An asset
    // of the wrong type does not: the cast in Load turns it into null.
    if (!asset) {
        engine::Debug::LogError("ArenaModule: the asset " + key + " is missing");
        engine::Misses::Record(engine::MissKind::Asset, key);
    }
    return asset;
}

std::shared_ptr<engine::GameObject> ArenaAssets::LoadTemplate(std::string_view name) {
    auto go = Load<engine::GameObject>(name);
    if (go) ResolveRenderers(*go);
    return go;
}

void ArenaAssets::ResolveRenderers(engine::GameObject& go) {
    auto filter = go.GetComponent<engine::MeshFilter>();
    // Meshes already set are kept, and an empty name is not looked up.
    if (filter && !filter->sharedMesh() && !filter->meshName().empty())
        filter->SetSharedMesh(Load<engine::Mesh>(filter->meshName()));
    auto renderer = go.GetComponent<engine::MeshRenderer>();
    if (renderer && !renderer->sharedMaterial() && !renderer->materialNames().empty()) {
        std::vector<std::shared_ptr<engine::Material>> materials;
        // A missing material still takes its slot as null, so later materials keep their places.
        for (const auto& material : renderer->materialNames()) materials.push_back(Load<engine::Material>(material));
        renderer->SetSharedMaterials(std::move(materials));
    }
    const auto& t = go.transform();
    for (int i = 0; t && i < t->childCount(); ++i) {
        if (auto child = t->GetChild(i)) ResolveRenderers(*child->gameObject());
    }
}

}  // namespace arena::battle
