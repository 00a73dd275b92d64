/*
 * Loads table bytes as text assets and keeps each asset in held_ until Unload, because the
 * returned span points into the asset and owns nothing.
 */
#include "app/tables/ResourceTableSource.h"

#include "app/resources/ResourceManager.h"
#include "platform/engine/TextAsset.h"

namespace app {

std::optional<std::span<const std::uint8_t>> ResourceTableSource::Load(const std::string& name) {
    auto& resources = ResourceManager::Instance();
    std::shared_ptr<engine::TextAsset> asset = resources.LoadAsset<engine::TextAsset>(name);
    if (asset == nullptr) {
        // A name its bundle lacks is cached empty with a reference; give it back.
        resources.UnloadAsset(name);
        return std::nullopt;
    }
    // Refers into the asset object itself, so moving the shared pointer into held_ on the next
    // line leaves it valid.
    const std::string& bytes = asset->bytes();
    held_[name] = std::move(asset);
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void ResourceTableSource::Unload(const std::string& name) {
    held_.erase(name);
    ResourceManager::Instance().UnloadAsset(name);
}

}  // namespace app
