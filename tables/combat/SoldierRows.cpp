/*
 * Maps soldier classes to arena kinds, finds rows by class or level, and sums a troop's power per
 * kind. ArenaPower looks up each id by key, picks a total through ArenaKindOf and adds to it with
 * the saturating helpers. SoldierKind's values serve as array indexes there, so they must stay
 * below kSoldierKindCount.
 */
#include "tables/combat/SoldierRows.h"

#include <limits>

namespace tables {

namespace {

// Counts come from the server: sums saturate instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) {
        // A sum overflows only when both operands have the same sign, so the sign of b alone tells
        // which limit was passed.
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        // Neither factor of an overflowing product is zero, so differing signs mean the lower
        // limit and equal signs the upper.
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}

}  // namespace

SoldierKind SoldierRows::ArenaKindOf(std::int32_t type) {
    switch (type) {
        case 1: return SoldierKind::Infantry;
        case 2: return SoldierKind::Archers;
        case 3: return SoldierKind::Cavalry;
        case 4: return SoldierKind::Mage;
        default: return SoldierKind::Hero;
    }
}

const SoldierRows::Row* SoldierRows::FirstOfClassAtLevelOne(const TableType& table, std::int32_t type) {
    return table.FindFirst([type](const Row& row) { return row.type() == type && row.level() == 1; });
}

std::optional<std::int32_t> SoldierRows::RecruitUnlockLevel(const Table<ExcelToProtobuf::Table_Player_level>& levels,
                                                            std::int32_t soldierLevel) {
    // Takes the first match, not the smallest, so it relies on rows stored by rising
    // Soldier_level. If Ids 1 to 4 hold soldier levels 1, 1, 2 and 3, level 2 unlocks at Id 3.
    const auto* row = levels.FindFirst(
        [soldierLevel](const ExcelToProtobuf::Player_level& level) { return level.soldier_level() >= soldierLevel; });
    if (row == nullptr) return std::nullopt;
    return row->id();
}

SoldierRows::PowerByKind SoldierRows::ArenaPower(const TableType& table,
                                                 const std::vector<std::pair<std::int32_t, std::int64_t>>& idsAndCounts,
                                                 const std::function<void(std::int32_t)>& missing) {
    PowerByKind power{};
    for (const auto& [id, count] : idsAndCounts) {
        const Row* row = table.Find(id);
        if (row == nullptr) {
            // Calling an empty std::function throws, and the default argument is empty, hence the
            // test.
            if (missing) missing(id);
            continue;
        }
        // An id listed twice adds to its total twice.
        auto& total = power[static_cast<std::size_t>(ArenaKindOf(row->type()))];
        total = SaturatingAdd(total, SaturatingMultiply(row->power(), count));
    }
    return power;
}

}  // namespace tables
