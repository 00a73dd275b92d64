/*
 * Turns an asset's bytes into an object by looking up a loader function under the asset's kind.
 * The constructor fills the table with the built-in kinds, and Register can add to it later
 * through the one shared instance. Load hands back whatever the loader returns, without logging an
 * empty result, so a loader has to report its own failure; an exception derived from
 * std::exception is caught and logged here.
 */
#include "platform/engine/AssetLoaders.h"

#include <exception>

#include "nlohmann/json.hpp"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Font.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneAsset.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/TextSettings.h"
#include "platform/engine/nav/NavMeshData.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/terrain/TerrainData.h"

namespace engine {

AssetLoaders& AssetLoaders::Instance() {
    // Allocated and never deleted, so the table can still be used by code that runs during static
    // destruction.
    static AssetLoaders* instance = new AssetLoaders();
    return *instance;
}

AssetLoaders::AssetLoaders() {
    Register("text", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        return std::make_shared<TextAsset>(name, bytes);
    });
    Register("prefab", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        // Text first, then name: the reverse of the other calls here.
        return TemplateReader::BuildFromText(bytes, name);
    });
    Register("scene", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        // With exceptions turned off, malformed text comes back as a discarded value, so bad JSON
        // takes the same path as valid JSON of the wrong shape, such as "[1, 2]".
        auto j = nlohmann::json::parse(bytes, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Debug::LogError("scene " + name + " is not a scene template");
            return nullptr;
        }
        return std::make_shared<SceneAsset>(name, std::make_shared<const nlohmann::json>(std::move(j)));
    });
    Register("audio", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        return AudioClip::FromDescriptor(name, bytes);
    });
    Register("font", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        return Font::FromDescriptor(name, bytes);
    });
    Register("textsettings", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        return TextSettings::FromDescriptor(name, bytes);
    });
    Register("navmesh", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        return NavMeshData::FromBytes(name, bytes);
    });
    Register("heightmap", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        std::string why;
        // Read puts its reason in why; the loader adds the asset's name and logs it, and the empty
        // pointer goes on to the caller.
        auto data = TerrainData::Read(name, bytes, &why);
        if (!data) Debug::LogError("height map " + name + " is not readable: " + why);
        return data;
    });
    Register("mesh", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        std::string why;
        auto mesh = Mesh::Read(name, bytes, &why);
        if (!mesh) Debug::LogError("mesh " + name + " is not readable: " + why);
        return mesh;
    });
    Register("texture", [](const std::string& name, const std::string& bytes) -> std::shared_ptr<EngineObject> {
        std::string why;
        auto texture = Texture2D::Read(name, bytes, &why);
        if (!texture) Debug::LogError("texture " + name + " is not readable: " + why);
        return texture;
    });
}

// A kind already in the table gets the new loader in place of the old one, so the last
// registration counts, also for the built-in kinds.
void AssetLoaders::Register(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }

std::shared_ptr<EngineObject> AssetLoaders::Load(const std::string& kind, const std::string& name,
                                                 const std::string& bytes) const {
    auto it = loaders_.find(kind);
    if (it == loaders_.end()) {
        Debug::LogError("asset " + name + " is of an unknown kind " + kind);
        return nullptr;
    }
    try {
        return it->second(name, bytes);
    } catch (const std::exception& e) {
        Debug::LogError("asset " + name + " could not be read: " + e.what());
        return nullptr;
    }
}

}  // namespace engine
