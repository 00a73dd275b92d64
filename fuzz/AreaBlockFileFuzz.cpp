// The area block reader on any bytes: it either refuses them or gives regions whose every cell names a
// texel of the 256 x 256 fog texture.
#include <cstdint>
#include <span>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Exceptions.h"
#include "tables/data/AreaBlockFile.h"

using tables::AreaBlockFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tables::ClientDataReport report;
    std::shared_ptr<AreaBlockFile::Record> block;
    try {
        block = AreaBlockFile::Parse(std::span<const std::uint8_t>(data, size), report);
    } catch (const platform::FormatException&) {
        return 0;
    }
    for (const auto& [region, cells] : block->areas()) {
        const auto* found = AreaBlockFile::RegionCells(*block, region);
        FUZZ_CHECK(found == &cells.indexs());
        for (std::int32_t cell : cells.indexs()) {
            FUZZ_CHECK(cell >= 0 && cell < AreaBlockFile::kCellCount);
            const std::int32_t column = AreaBlockFile::CellColumn(cell);
            const std::int32_t row = AreaBlockFile::CellRow(cell);
            FUZZ_CHECK(column >= 0 && column < AreaBlockFile::kFogSide && row >= 0 && row < AreaBlockFile::kFogSide);
        }
    }
    return 0;
}
