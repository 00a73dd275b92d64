#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/engine/EngineObject.h"

namespace engine {

// How the bytes of an index entry become an asset, by the entry's kind:
//   text (raw bytes, TextAsset), prefab (a JSON template, GameObject), scene (SceneAsset),
//   audio (AudioClip), font (Font), textsettings (TextSettings), navmesh (NavMeshData),
//   heightmap (TerrainData), mesh (Mesh), texture (Texture2D).
// Later layers add kinds of their own (materials, sprites).
class AssetLoaders {
public:
    // Makes the asset or returns none after logging why.
    using Loader = std::function<std::shared_ptr<EngineObject>(const std::string& name, const std::string& bytes)>;

    static AssetLoaders& Instance();

    void Register(const std::string& kind, Loader loader);
    bool Knows(const std::string& kind) const { return loaders_.count(kind) != 0; }
    std::shared_ptr<EngineObject> Load(const std::string& kind, const std::string& name, const std::string& bytes) const;

private:
    AssetLoaders();
    std::unordered_map<std::string, Loader> loaders_;
};

}  // namespace engine
