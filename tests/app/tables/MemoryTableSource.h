/*
 * Serves table bytes from a map and counts loads and references, so a test can see whether a table
 * was read again and whether its asset was given back.
 */
#pragma once

#include <map>
#include <string>

#include "app/tables/TableAssetSource.h"

namespace tables_test {

// Table assets held in memory, with the reference each name currently holds.
class MemoryTableSource : public app::TableAssetSource {
public:
    std::map<std::string, std::string> assets;
    std::map<std::string, int> references;
    int loads = 0;

    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        auto found = assets.find(name);
        if (found == assets.end()) return std::nullopt;
        ++loads;
        ++references[name];
        // The span views the string inside the map, so it stays valid only until that entry is
        // changed or erased.
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(found->second.data()),
                                             found->second.size());
    }

    void Unload(const std::string& name) override { --references[name]; }
};

}  // namespace tables_test
