#pragma once

#include <cstdint>
#include <vector>

#include "tables/Table.h"
#include "tables/combat/Arena_soldier.pb.h"
#include "tables/combat/SoldierKind.h"

namespace tables {

// Searches of the arena soldier table; scans take the first row in stored order.
class ArenaSoldierRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Arena_soldier>;
    using Row = ExcelToProtobuf::Arena_soldier;

    // Every troop's hero is drawn with the first cavalry row of this level.
    static constexpr std::int32_t kHeroFigureType = 2;
    static constexpr std::int32_t kHeroFigureLevel = 10;

    // Type 1 Infantry, 2 Cavalry, 3 Archers, 4 Mage; every other code Hero.
    static SoldierKind KindOf(std::int32_t type);

    static const Row* FirstOf(const TableType& table, SoldierKind kind, std::int32_t level);
    static const Row* HeroFigure(const TableType& table);
    // Every row of the level, in stored order.
    static std::vector<const Row*> OfLevel(const TableType& table, std::int32_t level);

    // A loose soldier's star level: how far its row's Level lies above the duel's soldier level.
    static std::int32_t StarLevel(const Row& row, std::int32_t soldierLevel);
    // How many soldiers of the row a total power makes; 0 for a row without a positive Power.
    static std::int64_t SoldiersForPower(const Row& row, std::int64_t totalPower);
};

}  // namespace tables
