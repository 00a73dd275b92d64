#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "app/tables/TableAssetSource.h"

namespace engine {
class TextAsset;
}

namespace app {

// Table bytes from the asset pack, through ResourceManager's reference-counted cache.
class ResourceTableSource : public TableAssetSource {
public:
    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override;
    void Unload(const std::string& name) override;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::TextAsset>> held_;
};

}  // namespace app
