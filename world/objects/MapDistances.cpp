/*
 * Derives the three approach limits from the configured distances: collect 3, movable radius 1 and
 * city radius 2 give 4, 5 and 7.
 */
#include "world/objects/MapDistances.h"

#include "world/objects/WorldObjects.h"

namespace world {

void MapDistances::Set(float collect, float search, float moveableRadius, float cityRadius) {
    player_collect_distance = collect;
    player_search_distance = search;
    cMoveableTargetRadius = moveableRadius;
    cCityTargetRadius = cityRadius;
    // The fixed 2 is added even when every row is missing, which gives 0, 0 and 2.
    player_collect_distances = {collect + moveableRadius, collect + cityRadius, collect + cityRadius + 2.0f};
}

void MapDistances::FillFromConst(const tables::Table<ExcelToProtobuf::Table_Const>& table) {
    auto value = [&](std::int32_t id) {
        const auto* row = table.Find(id);
        return row ? row->float_value() : 0.0f;
    };
    Set(value(33), value(35), value(38), value(39));
}

}  // namespace world
