#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "app/tables/TableAssetSource.h"

namespace app {

// Table assets held in memory by name, for programs that write their own tables (tests,
// benchmarks, fuzz targets). A name without bytes is missing. The bytes stay valid until the
// entry is replaced or removed.
class MemoryTableSource : public TableAssetSource {
public:
    std::map<std::string, std::string> assets;

    std::optional<std::span<const std::uint8_t>> Load(const std::string& name) override {
        auto found = assets.find(name);
        if (found == assets.end()) return std::nullopt;
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(found->second.data()),
                                             found->second.size());
    }
    void Unload(const std::string&) override {}
};

}  // namespace app
