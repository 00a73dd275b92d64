#pragma once

#include <cstdint>
#include <vector>

#include "tables/Table.h"
#include "tables/combat/Hero.pb.h"

namespace tables {

// Rules of the hero table beyond keyed lookup.
class HeroRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Hero>;
    using Row = ExcelToProtobuf::Hero;

    static constexpr std::int32_t kLimitedQuality = 5;

    // Grades above 4 get the orange backgrounds and lights.
    static bool HasOrangeLook(std::int32_t quality) { return quality > 4; }
    // A tavern's limited heroes: grade exactly 5, of no kingdom or of the city's kingdom, in stored order.
    static std::vector<const Row*> LimitedHeroes(const TableType& table, std::int64_t cityKingdom);
};

}  // namespace tables
