/*
 * Works out a kingdom's cities by scanning the city store's DicCityOwner on each call, with no
 * cache. The counts only read, while BuildGroups replaces the player's territory map in
 * KingdomInstance, which therefore reflects ownership as of the last call.
 */
#include "features/kingdom/ui/KingdomCities.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/tables/TableRows.h"
#include "features/city/CityInstance.h"
#include "features/kingdom/KingdomInstance.h"
#include "platform/engine/Debug.h"

namespace features::kingdom {

const ExcelToProtobuf::City* KingdomCities::Row(std::int32_t cityId) {
    return app::TableRows::Find<ExcelToProtobuf::Table_City>(cityId);
}

std::int64_t KingdomCities::OwnedCount(std::int64_t kingdomId) {
    std::int64_t n = 0;
    // Cities without a City row count here too, so the total can exceed the sum over all types.
    for (const auto& [city, owner] : CityInstance::Instance().DicCityOwner) n += owner == kingdomId ? 1 : 0;
    return n;
}

std::int64_t KingdomCities::OwnedOfType(std::int64_t kingdomId, std::int32_t type) {
    std::int64_t n = 0;
    for (const auto& [city, owner] : CityInstance::Instance().DicCityOwner) {
        if (owner != kingdomId) continue;
        const auto* row = Row(city);
        n += row && row->type() == type ? 1 : 0;
    }
    return n;
}

void KingdomCities::BuildGroups() {
    auto& store = KingdomInstance::Instance();
    tsl::ordered_map<std::int32_t, KingdomInstance::CityGroups> grouped;
    for (const auto& [city, owner] : CityInstance::Instance().DicCityOwner) {
        if (owner != store.PlayerKingdomId) continue;
        const auto* row = Row(city);
        if (!row) {
            engine::Debug::LogError("kingdom territory: owned city " + std::to_string(city) + " has no City row; left out");
            continue;
        }
        auto& rows = grouped[row->type()];
        // std::prev is invalid on an empty map, so end() stands for "no row yet".
        auto last = rows.empty() ? rows.end() : std::prev(rows.end());
        if (last == rows.end() || last->second.size() >= KingdomInstance::kCitiesPerGroup) {
            // Row keys are size + 1: seven cities of one type become rows 1, 2 and 3 holding 3, 3
            // and 1.
            rows.emplace(static_cast<std::int32_t>(rows.size() + 1), std::vector<std::int32_t>{city});
        } else {
            // The ordered map's iterator gives only const access through ->second; value() allows
            // the change.
            last.value().push_back(city);
        }
    }
    std::vector<std::int32_t> types;
    for (const auto& [type, rows] : grouped) types.push_back(type);
    // The ordered map keeps insertion order and does not sort, so the types are sorted first and
    // then inserted from highest to lowest.
    std::stable_sort(types.begin(), types.end(), std::greater<>());
    store.DicKingdomCityInfoForShow.clear();
    for (std::int32_t type : types) store.DicKingdomCityInfoForShow.emplace(type, std::move(grouped.find(type).value()));
}

}  // namespace features::kingdom
