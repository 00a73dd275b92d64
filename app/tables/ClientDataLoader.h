#pragma once

#include <memory>
#include <string>

#include "tables/data/client.pb.h"

namespace app {

// Reads the client data files of the world map through ResourceManager. A file that is missing or does
// not parse gives an empty record (a scene without scenery, a map without painted regions) and one
// error line; entries that break a file's limits are skipped with one warning line per file. Main
// thread only.
class ClientDataLoader {
public:
    static constexpr const char* kWorldScenery = "WorldObjs";
    static constexpr const char* kArenaScenery = "ArenaObjs";
    static constexpr const char* kAreaBlock = "AreaBlock";

    // Loads the scenery asset, parses it into a new record with the streamer's fields reset, and
    // releases the asset.
    static std::shared_ptr<msg::client::TheWorldObjects> LoadScenery(const std::string& assetName);
    // Loads "AreaBlock" and parses it into a new record; the asset stays loaded.
    static std::shared_ptr<const msg::client::AreaBlock> LoadAreaBlock();
};

}  // namespace app
