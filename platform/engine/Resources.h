#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/AssetIndex.h"
#include "platform/engine/EngineObject.h"

namespace engine {

// The built-in resources shipped with the application: an asset directory with its index
//   <root>/builtin_index.txt   (the bundle column is empty; names are paths such as "Materials/X")
// Each resource is read once; later loads return the same object.
class Resources {
public:
    static constexpr const char* kIndexFile = "builtin_index.txt";
    static constexpr const char* kFolder = "builtin";

    // Points the built-in resources at a folder; false (with a log line) when it has no index.
    static bool SetRoot(const std::filesystem::path& root);
    // Installs an index made in code (tests).
    static void SetIndex(std::shared_ptr<const AssetIndex> index);
    static const AssetIndex* index();

    static std::shared_ptr<EngineObject> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    // The entry of a name of the given kind, when there is one.
    static const AssetEntry* Find(const std::string& path, const std::string& kind = std::string());

    // Releases loaded assets that nothing references any more; returns how many went.
    static int UnloadUnusedAssets();
    static int unloadUnusedCalls();

    static void Reset();
};

}  // namespace engine
