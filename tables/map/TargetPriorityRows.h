#pragma once

#include <cstdint>
#include <unordered_map>

#include "tables/Table.h"
#include "tables/map/Target_priority.pb.h"

namespace tables {

// The target-priority table: how strongly each kind of world object is preferred as the troop's
// context target (the lowest score wins).
class TargetPriorityRows {
public:
    using TableType = Table<ExcelToProtobuf::Table_Target_priority>;

    // Row keys of the world-object kinds.
    static constexpr std::int32_t kPlayerTroop = 1;
    static constexpr std::int32_t kPickup = 2;
    static constexpr std::int32_t kMonster = 3;
    static constexpr std::int32_t kCity = 4;

    // Empties `lookup` and fills it with every row's key and Priority, so that entering the map again
    // leaves one entry per key.
    static void FillLookup(const TableType& table, std::unordered_map<std::int32_t, std::int32_t>& lookup);

    // An object's score: its kind's priority plus its distance weighted by `weight`.
    static float Score(std::int32_t priority, float distance, float weight) {
        return static_cast<float>(priority) + distance * weight;
    }
};

}  // namespace tables
