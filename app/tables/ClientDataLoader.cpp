#include "app/tables/ClientDataLoader.h"

#include <cstdint>
#include <exception>
#include <span>

#include "app/resources/ResourceManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TextAsset.h"
#include "tables/data/AreaBlockFile.h"
#include "tables/data/SceneryFile.h"

namespace app {

namespace {

std::span<const std::uint8_t> BytesOf(const engine::TextAsset& asset) {
    return {reinterpret_cast<const std::uint8_t*>(asset.bytes().data()), asset.bytes().size()};
}

// Parses the asset's bytes with `parse`; an empty record, with one error line, when they cannot be read.
template <class Record, class Parse>
std::shared_ptr<Record> ParseAsset(const std::string& name, const std::shared_ptr<engine::TextAsset>& asset,
                                   Parse parse) {
    if (asset == nullptr) return std::make_shared<Record>();  // logged by LoadData
    tables::ClientDataReport report;
    try {
        auto record = parse(BytesOf(*asset), report);
        if (!report.Clean()) engine::Debug::LogWarning(report.Summary(name));
        return record;
    } catch (const std::exception& e) {
        engine::Debug::LogError(name + " cannot be read (" + e.what() + "); it reads as empty.");
        return std::make_shared<Record>();
    }
}

// The raw data asset of the name, or null with one error line.
std::shared_ptr<engine::TextAsset> LoadData(const std::string& name) {
    try {
        auto asset = ResourceManager::Instance().LoadAsset<engine::TextAsset>(name);
        if (asset == nullptr) engine::Debug::LogError(name + " is not in the asset pack; it reads as empty.");
        return asset;
    } catch (const std::exception& e) {
        engine::Debug::LogError(name + " cannot be loaded (" + e.what() + "); it reads as empty.");
        return nullptr;
    }
}

}  // namespace

std::shared_ptr<msg::client::TheWorldObjects> ClientDataLoader::LoadScenery(const std::string& assetName) {
    auto asset = LoadData(assetName);
    auto record = ParseAsset<msg::client::TheWorldObjects>(assetName, asset, tables::SceneryFile::Parse);
    if (asset != nullptr) ResourceManager::Instance().UnloadAsset(assetName);
    return record;
}

std::shared_ptr<const msg::client::AreaBlock> ClientDataLoader::LoadAreaBlock() {
    // The reference taken here is kept for the stay on the map.
    return ParseAsset<msg::client::AreaBlock>(kAreaBlock, LoadData(kAreaBlock), tables::AreaBlockFile::Parse);
}

}  // namespace app
