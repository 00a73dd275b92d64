/*
 * Parses the fog cells of the regions and strips invalid indexes in place. Parse runs Validate
 * before handing out the record, so a record filled in another way needs its own Validate call
 * before its cells are used as indexes.
 */
#include "tables/data/AreaBlockFile.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"

namespace tables {

std::shared_ptr<AreaBlockFile::Record> AreaBlockFile::Parse(std::span<const std::uint8_t> bytes,
                                                            ClientDataReport& report) {
    auto record = std::make_shared<Record>();
    // ParseFromArray takes an int length, so a larger size must be refused before the cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !record->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        throw platform::FormatException("The area block file cannot be parsed.");
    }
    Validate(*record, report);
    return record;
}

void AreaBlockFile::Validate(Record& record, ClientDataReport& report) {
    std::vector<std::int32_t> regions;
    regions.reserve(record.areas().size());
    for (const auto& entry : record.areas()) regions.push_back(entry.first);
    // Sorted because map order is not fixed, which keeps the notes in region order.
    std::sort(regions.begin(), regions.end());
    for (std::int32_t region : regions) {
        Cells& cells = *(*record.mutable_areas())[region].mutable_indexs();
        int kept = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const std::int32_t cell = cells.Get(i);
            if (cell < 0 || cell >= kCellCount) {
                report.Note("region " + std::to_string(region) + " names cell " + std::to_string(cell));
                continue;
            }
            // Kept cells slide over dropped ones, and kept never passes i, so no unread cell is
            // overwritten: 5, -1, 9 becomes 5, 9, 9 and is then cut to 5, 9.
            cells.Set(kept++, cell);
        }
        // A region that loses all its cells keeps its entry, so RegionCells gives an empty list
        // for it, not null.
        cells.Truncate(kept);
    }
}

const AreaBlockFile::Cells* AreaBlockFile::RegionCells(const Record& record, std::int32_t regionId) {
    auto found = record.areas().find(regionId);
    return found == record.areas().end() ? nullptr : &found->second.indexs();
}

}  // namespace tables
