#pragma once

#include <cstdint>
#include <optional>

#include "tables/Table.h"
#include "tables/combat/Hero_level.pb.h"

namespace tables {

class HeroLevelRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Hero_level>;

    // The highest hero level: the key of the last row in stored order, whatever the other keys;
    // none for an empty table.
    static std::optional<std::int32_t> HighestLevel(const TableType& table) {
        if (table.Count() == 0) return std::nullopt;
        return table.KeyAt(table.Count() - 1);
    }
};

}  // namespace tables
