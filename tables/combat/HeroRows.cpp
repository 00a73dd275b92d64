/*
 * Filters the hero table in one pass and returns pointers to the matching rows, which must not
 * outlive the table.
 */
#include "tables/combat/HeroRows.h"

namespace tables {

std::vector<const HeroRows::Row*> HeroRows::LimitedHeroes(const TableType& table, std::int64_t cityKingdom) {
    std::vector<const Row*> heroes;
    for (const Row& row : table.Rows()) {
        if (row.quality() == kLimitedQuality && (row.country() == 0 || row.country() == cityKingdom)) {
            heroes.push_back(&row);
        }
    }
    return heroes;
}

}  // namespace tables
