/*
 * Turns the target-priority table into a key-to-priority map; a repeated key keeps its last row's
 * priority.
 */
#include "tables/map/TargetPriorityRows.h"

namespace tables {

void TargetPriorityRows::FillLookup(const TableType& table, std::unordered_map<std::int32_t, std::int32_t>& lookup) {
    lookup.clear();
    for (std::size_t i = 0; i < table.Count(); ++i) lookup[table.KeyAt(i)] = table.RowAt(i).priority();
}

}  // namespace tables
