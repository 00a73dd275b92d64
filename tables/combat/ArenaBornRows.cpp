/*
 * Copies x and z of the leading rows into a vector of its own, so an empty table simply gives an
 * empty list.
 */
#include "tables/combat/ArenaBornRows.h"

#include <algorithm>

namespace tables {

std::vector<std::pair<std::int32_t, std::int32_t>> ArenaBornRows::StartPoints(const TableType& table) {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    const std::size_t count = std::min(table.Count(), kStartPoints);
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) points.emplace_back(table.RowAt(i).x(), table.RowAt(i).z());
    return points;
}

}  // namespace tables
