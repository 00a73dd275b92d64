#pragma once

#include <array>

#include "tables/Table.h"
#include "tables/system/Const.pb.h"

namespace world {

// The reach values of the map HUD, read by the context target, the module and the command handler.
// The HUD fills them when it starts; until then (and outside the map) they stay 0, so nothing is
// within reach. Main thread only.
struct MapDistances {
    float cMoveableTargetRadius = 0.0f;   // Const 38
    float cCityTargetRadius = 0.0f;       // Const 39
    float player_search_distance = 0.0f;  // Const 35
    float player_collect_distance = 0.0f; // Const 33
    // [0] collect + movable radius, [1] collect + city radius, [2] collect + city radius + 2.
    std::array<float, 3> player_collect_distances{};

    // Sets the four values and derives player_collect_distances from them.
    void Set(float collect, float search, float moveableRadius, float cityRadius);
    // Set with the Float_value of Const rows 33, 35, 38 and 39; a missing row counts as 0.
    void FillFromConst(const tables::Table<ExcelToProtobuf::Table_Const>& table);

    // The process-wide values (reset with the world objects' state).
    static MapDistances& Current();
};

}  // namespace world
