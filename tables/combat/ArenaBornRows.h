#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tables/Table.h"
#include "tables/combat/Arena_born.pb.h"

namespace tables {

// The start points of a duel's troops: the first eight rows in stored order; keys and Id are not read.
class ArenaBornRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Arena_born>;
    static constexpr std::size_t kStartPoints = 8;

    // (X, Z) of the first eight rows; fewer when the table has fewer rows.
    static std::vector<std::pair<std::int32_t, std::int32_t>> StartPoints(const TableType& table);
};

}  // namespace tables
