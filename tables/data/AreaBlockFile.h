#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include <google/protobuf/repeated_field.h>

#include "tables/data/ClientDataReport.h"
#include "tables/data/client.pb.h"

namespace tables {

// The area block file ("AreaBlock"): the fog cells of every region, one msg::client::AreaBlock.
//
// The fog divides the 2048 x 2048 map into 256 x 256 cells of 8 units; cell (column c, row r) has the
// index r * 256 + c. The reader parses a whole file into a fresh record and drops every cell index
// outside 0 to 65535 (noted in the report), so that an index always names a texel of the fog texture.
// Pure functions; any thread.
class AreaBlockFile {
public:
    using Record = msg::client::AreaBlock;
    using Cells = google::protobuf::RepeatedField<std::int32_t>;

    static constexpr std::int32_t kFogSide = 256;
    static constexpr std::int32_t kCellCount = kFogSide * kFogSide;
    static constexpr std::int32_t kCellSize = 8;

    // Throws platform::FormatException when the bytes are not a valid encoding of the record.
    static std::shared_ptr<Record> Parse(std::span<const std::uint8_t> bytes, ClientDataReport& report);
    static void Validate(Record& record, ClientDataReport& report);

    // The cells of a region; null when the file has no entry for it.
    static const Cells* RegionCells(const Record& record, std::int32_t regionId);

    static constexpr std::int32_t CellIndex(std::int32_t column, std::int32_t row) { return row * kFogSide + column; }
    static constexpr std::int32_t CellColumn(std::int32_t index) { return index % kFogSide; }
    static constexpr std::int32_t CellRow(std::int32_t index) { return index / kFogSide; }
};

}  // namespace tables
