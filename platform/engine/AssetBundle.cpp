/*
 * Looks up, reads and decodes the assets of one bundle: the index finds the entry and its bytes,
 * and the loaders turn them into an object by the entry's kind.
 */
#include "platform/engine/AssetBundle.h"

#include "platform/engine/AssetLoaders.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Misses.h"

namespace engine {

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto* e : index_->EntriesOf(GetName())) out.push_back(e->name);
    return out;
}

std::shared_ptr<EngineObject> AssetBundle::LoadAsset(const std::string& assetName) const {
    const AssetEntry* e = index_->Find(GetName(), assetName);
    if (!e) return nullptr;
    // Counted once the entry is found, so a failed read counts but an unlisted name does not.
    ++loads_;
    std::string error;
    auto bytes = index_->ReadBytes(*e, &error);
    if (!bytes) {
        Debug::LogError("asset " + assetName + " of bundle " + GetName() + ": " + error);
        Misses::Record(MissKind::Asset, assetName);
        return nullptr;
    }
    return AssetLoaders::Instance().Load(e->kind, assetName, *bytes);
}

}  // namespace engine
