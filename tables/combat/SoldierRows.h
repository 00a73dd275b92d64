#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "tables/Table.h"
#include "tables/city/Player_level.pb.h"
#include "tables/combat/Soldier.pb.h"
#include "tables/combat/SoldierKind.h"

namespace tables {

// Rules of the soldier tables beyond keyed lookup.
class SoldierRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Soldier>;
    using Row = ExcelToProtobuf::Soldier;
    using PowerByKind = std::array<std::int64_t, kSoldierKindCount>;

    // Soldier classes as the arena battle reads them: 1 Infantry, 2 Archers, 3 Cavalry, 4 Mage;
    // any other class Hero.
    static SoldierKind ArenaKindOf(std::int32_t type);

    // The picture of a class the troop lacks: the first row of the class at level 1.
    static const Row* FirstOfClassAtLevelOne(const TableType& table, std::int32_t type);

    // A soldier stays locked for recruitment until the clan level reaches the Id of the first
    // player-level row whose Soldier_level is at least the soldier's Level; none when no row is.
    static std::optional<std::int32_t> RecruitUnlockLevel(const Table<ExcelToProtobuf::Table_Player_level>& levels,
                                                          std::int32_t soldierLevel);

    // The troop's soldier power per arena kind: Power times count, summed. Ids without a row add
    // nothing and are handed to `missing` when given.
    static PowerByKind ArenaPower(const TableType& table,
                                  const std::vector<std::pair<std::int32_t, std::int64_t>>& idsAndCounts,
                                  const std::function<void(std::int32_t)>& missing = {});
};

}  // namespace tables
