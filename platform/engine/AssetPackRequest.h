#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetIndex.h"
#include "platform/runtime/Object.h"

namespace engine {

// An open request for one asset pack; bundles are loaded through it.
class AssetPackRequest : public platform::Object {
public:
    AssetPackRequest(std::string packName, std::shared_ptr<const AssetIndex> index)
        : packName_(std::move(packName)), index_(std::move(index)) {}

    const std::string& packName() const { return packName_; }
    bool isDone() const { return true; }
    const AssetIndex& index() const { return *index_; }

    // Loads a bundle, waiting until it is open; none (with a log line) for a bundle the pack lacks.
    // Every call opens the bundle anew; callers keep what they opened.
    std::shared_ptr<AssetBundle> LoadAssetBundle(const std::string& bundleName);
    // How often a bundle was opened through this request.
    int bundleLoadCount(const std::string& bundleName) const;

private:
    std::string packName_;
    std::shared_ptr<const AssetIndex> index_;
    std::map<std::string, int> loads_;
};

}  // namespace engine
