/*
 * Opens bundles of one pack, each sharing the pack's index, so a bundle stays usable after the
 * request is gone.
 */
#include "platform/engine/AssetPackRequest.h"

#include "platform/engine/Debug.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetPackRequest::LoadAssetBundle(const std::string& bundleName) {
    ++loads_[bundleName];
    // An index may hold entries with an empty bundle name, yet they cannot be opened here.
    if (bundleName.empty() || !index_->HasBundle(bundleName)) {
        Debug::LogError("asset pack " + packName_ + " has no bundle " + bundleName);
        return nullptr;
    }
    return std::make_shared<AssetBundle>(bundleName, index_);
}

int AssetPackRequest::bundleLoadCount(const std::string& bundleName) const {
    auto it = loads_.find(bundleName);
    return it == loads_.end() ? 0 : it->second;
}

}  // namespace engine
