/*
 * Picks arena soldier rows by kind and level, and turns a row's Level and Power into star levels
 * and soldier counts. FirstOf compares kinds through KindOf, while HeroFigure compares the raw
 * type code. Both give null when no row matches.
 */
#include "tables/combat/ArenaSoldierRows.h"

#include <algorithm>
#include <limits>

namespace tables {

// Codes 2 and 3 mean the reverse of what they mean in SoldierRows::ArenaKindOf, so a type must go
// through the mapping of its own table.
SoldierKind ArenaSoldierRows::KindOf(std::int32_t type) {
    switch (type) {
        case 1: return SoldierKind::Infantry;
        case 2: return SoldierKind::Cavalry;
        case 3: return SoldierKind::Archers;
        case 4: return SoldierKind::Mage;
        default: return SoldierKind::Hero;
    }
}

const ArenaSoldierRows::Row* ArenaSoldierRows::FirstOf(const TableType& table, SoldierKind kind, std::int32_t level) {
    return table.FindFirst([&](const Row& row) { return KindOf(row.type()) == kind && row.level() == level; });
}

const ArenaSoldierRows::Row* ArenaSoldierRows::HeroFigure(const TableType& table) {
    return table.FindFirst(
        [](const Row& row) { return row.type() == kHeroFigureType && row.level() == kHeroFigureLevel; });
}

std::vector<const ArenaSoldierRows::Row*> ArenaSoldierRows::OfLevel(const TableType& table, std::int32_t level) {
    std::vector<const Row*> rows;
    for (const Row& row : table.Rows()) {
        if (row.level() == level) rows.push_back(&row);
    }
    return rows;
}

std::int32_t ArenaSoldierRows::StarLevel(const Row& row, std::int32_t soldierLevel) {
    // Row level 12 against soldier level 10 gives 2, and row level 8 gives 0. The 64-bit
    // difference cannot overflow before it is clamped.
    const std::int64_t above = static_cast<std::int64_t>(row.level()) - soldierLevel;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(above, 0, std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ArenaSoldierRows::SoldiersForPower(const Row& row, std::int64_t totalPower) {
    if (row.power() <= 0) return 0;
    // The division drops the remainder: a total of 1000 at Power 300 makes 3 soldiers.
    return totalPower / row.power();
}

}  // namespace tables
