#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One entry of an asset directory's index.
struct AssetEntry {
    std::string bundle;  // empty for the built-in resources
    std::string name;    // the name assets are asked for by
    std::string kind;    // how the bytes are read: "text", "prefab", "scene", "audio", "font", ...
    std::string path;    // relative to the directory
};

// An asset directory: files below a root and an index that names them, one entry a line,
//   bundle|name|kind|relative path
// Names (which may come from data) are only ever looked up in the index; only paths written by the
// index are opened, and only when they stay inside the root.
class AssetIndex {
public:
    static constexpr std::size_t kMaxIndexBytes = 64u << 20;
    static constexpr std::uintmax_t kMaxAssetBytes = 512u << 20;

    // Reads `root`/`indexFile`; none (with `error` set) when it is missing or unreadable. Malformed
    // lines are skipped with a log line.
    static std::shared_ptr<AssetIndex> Load(const std::filesystem::path& root, const std::string& indexFile,
                                            std::string* error = nullptr);
    // An index over entries given in code (tests).
    static std::shared_ptr<AssetIndex> FromEntries(const std::filesystem::path& root, std::vector<AssetEntry> entries);

    const AssetEntry* Find(const std::string& bundle, const std::string& name) const;
    // The first entry of the name in any bundle, of the kind when one is given.
    const AssetEntry* FindAny(const std::string& name, const std::string& kind = std::string()) const;
    bool HasBundle(const std::string& bundle) const { return bundles_.count(bundle) != 0; }
    std::vector<const AssetEntry*> EntriesOf(const std::string& bundle) const;
    std::size_t size() const { return entries_.size(); }

    // The file's bytes; none (with `error` set) for a file that is missing, too large or outside the root.
    std::optional<std::string> ReadBytes(const AssetEntry& entry, std::string* error = nullptr) const;

    const std::filesystem::path& root() const { return root_; }

private:
    void Add(AssetEntry e);

    std::filesystem::path root_;
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string, std::size_t> byKey_;                  // bundle + '\n' + name
    std::unordered_map<std::string, std::vector<std::size_t>> byName_;
    std::unordered_map<std::string, std::vector<std::size_t>> bundles_;
};

}  // namespace engine
