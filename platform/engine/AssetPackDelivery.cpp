/*
 * Finds asset packs on disk and opens them by name. FindRootNear searches upwards for a folder
 * that holds the pack; such a folder can serve as the root, below which RequestPack loads the
 * pack's index. Only the last pack opened is remembered.
 */
#include "platform/engine/AssetPackDelivery.h"

#include <system_error>

#include "platform/engine/AssetPackRequest.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/StateRegistry.h"

namespace engine {
namespace {

// Letters, digits, "_" and "-" only, so a name can hold no separator or dot and stays one folder
// directly below the root.
bool PlainName(const std::string& s) {
    if (s.empty() || s.size() > 128) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

AssetPackDelivery& AssetPackDelivery::Instance() {
    static AssetPackDelivery* instance = [] {
        auto* d = new AssetPackDelivery();
        platform::StateRegistry::Register("engine.AssetPackDelivery", [] { AssetPackDelivery::Instance().Reset(); });
        return d;
    }();
    return *instance;
}

std::shared_ptr<AssetPackRequest> AssetPackDelivery::RequestPack(const std::string& packName) {
    if (!PlainName(packName)) {
        Debug::LogError("asset pack name " + packName + " is not a plain name");
        return nullptr;
    }
    if (open_ && open_->packName() == packName) return open_;
    std::string error;
    auto index = AssetIndex::Load(root_ / packName, kIndexFile, &error);
    if (!index) {
        Debug::LogError("asset pack " + packName + " is not available: " + error);
        return nullptr;
    }
    open_ = std::make_shared<AssetPackRequest>(packName, index);
    return open_;
}

std::optional<std::filesystem::path> AssetPackDelivery::FindRootNear(const std::filesystem::path& start,
                                                                     const std::string& packName, int levels) {
    if (!PlainName(packName)) return std::nullopt;
    std::error_code ec;
    auto dir = std::filesystem::absolute(start, ec);
    if (ec) return std::nullopt;
    // The start folder counts as level 0, so levels = 4 checks up to five folders.
    for (int i = 0; i <= levels; ++i) {
        if (std::filesystem::is_regular_file(dir / packName / kIndexFile, ec)) return dir;
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

// RequestPack can answer from open_ without looking at root_, so both are dropped together.
void AssetPackDelivery::Reset() {
    root_.clear();
    open_.reset();
}

}  // namespace engine
