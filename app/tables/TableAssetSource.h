#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace app {

// Where the table loader fetches a table's asset bytes. Load takes one reference on the asset; the bytes
// stay valid until the matching Unload.
class TableAssetSource {
public:
    virtual ~TableAssetSource() = default;

    // The bytes of the asset of that name, or none when the pack has no such asset.
    virtual std::optional<std::span<const std::uint8_t>> Load(const std::string& name) = 0;
    // Drops the reference that Load took.
    virtual void Unload(const std::string& name) = 0;
};

}  // namespace app
