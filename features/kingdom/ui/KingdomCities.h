#pragma once

#include <cstdint>

#include "tables/city/City.pb.h"

namespace features::kingdom {

// The cities a kingdom owns, from the city store's owner map, for the kingdom screens.
class KingdomCities {
public:
    // The city's City row, or none (logged once).
    static const ExcelToProtobuf::City* Row(std::int32_t cityId);
    // Owner-map entries owned by the kingdom.
    static std::int64_t OwnedCount(std::int64_t kingdomId);
    // Of those, the cities of one type (a city without a row has no type).
    static std::int64_t OwnedOfType(std::int64_t kingdomId, std::int32_t type);
    // Rebuilds the store's grouped territory map for the player's kingdom: rows of at most three
    // city ids per type, types highest first, in the owner map's order. A city without a row is
    // left out (logged).
    static void BuildGroups();
};

}  // namespace features::kingdom
