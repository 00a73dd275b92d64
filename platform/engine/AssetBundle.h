#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetIndex.h"
#include "platform/engine/EngineObject.h"

namespace engine {

// An open bundle of an asset pack: the assets its index lists under the bundle's name.
class AssetBundle : public EngineObject {
public:
    AssetBundle(std::string name, std::shared_ptr<const AssetIndex> index)
        : EngineObject(std::move(name)), index_(std::move(index)) {}

    bool Contains(const std::string& assetName) const { return index_->Find(GetName(), assetName) != nullptr; }
    std::vector<std::string> GetAllAssetNames() const;

    // Reads the asset afresh; none when the bundle does not hold it or it cannot be read (logged).
    std::shared_ptr<EngineObject> LoadAsset(const std::string& assetName) const;
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) const {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }
    int assetLoadCount() const { return loads_; }

private:
    std::shared_ptr<const AssetIndex> index_;
    mutable int loads_ = 0;
};

}  // namespace engine
