#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AssetPackRequest;

// The platform's asset pack delivery: packs are folders below one root, each with its index
//   <root>/<pack>/pack_index.txt
// The client finds the root next to itself (its own folder or a folder above it).
class AssetPackDelivery {
public:
    static constexpr const char* kIndexFile = "pack_index.txt";

    static AssetPackDelivery& Instance();

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    // Opens the pack; none (with a log line) when the name is not a plain pack name or the pack is missing.
    // A pack is opened once; later requests get the same request.
    std::shared_ptr<AssetPackRequest> RequestPack(const std::string& packName);

    // The nearest folder, from `start` up to `levels` folders above it, that holds the pack.
    static std::optional<std::filesystem::path> FindRootNear(const std::filesystem::path& start,
                                                             const std::string& packName, int levels = 4);

    void Reset();

private:
    AssetPackDelivery() = default;
    std::filesystem::path root_;
    std::shared_ptr<AssetPackRequest> open_;
};

}  // namespace engine
