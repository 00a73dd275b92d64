/*
 * Answers city questions from Table_City, taking the first match in stored order where it scans,
 * and derives the panel buttons and the refresh price from the values passed in. Lookups give null
 * when no row fits. The state kept here is the set of kingdoms already reported as lacking a
 * capital.
 */
#include "app/tables/CityRows.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/tables/TableRows.h"
#include "platform/engine/Debug.h"
#include "platform/runtime/Numeric.h"
#include "platform/runtime/StateRegistry.h"

namespace app {

using ExcelToProtobuf::City;
using ExcelToProtobuf::Table_City;

namespace {

std::set<std::int32_t>& KingdomsWithoutCapital() {
    // The set is never deleted, so the pointer captured by the registered callback stays valid;
    // clearing the set lets a missing capital be logged again.
    static auto* reported = [] {
        auto* created = new std::set<std::int32_t>();
        platform::StateRegistry::Register("app::CityRows", [created] { created->clear(); });
        return created;
    }();
    return *reported;
}

bool Lists(const google::protobuf::RepeatedField<std::int32_t>& list, std::int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

const City* CityRows::Find(std::int32_t cityCfgId) { return TableRows::Find<Table_City>(cityCfgId); }

const City* CityRows::CapitalOf(std::int32_t kingdomId) {
    const auto table = TableRows::TryGet<Table_City>();
    if (!table) return nullptr;
    const City* capital = table.FindFirst(
        [kingdomId](const City& row) { return row.kingdom() == kingdomId && row.type() == kCapitalType; });
    // insert(...).second is true just for a kingdom not yet in the set, which limits the warning
    // to the first miss.
    if (capital == nullptr && KingdomsWithoutCapital().insert(kingdomId).second) {
        engine::Debug::LogWarning("Table_City has no capital of kingdom " + std::to_string(kingdomId) + ".");
    }
    return capital;
}

const City* CityRows::CityOfItem(std::int32_t itemCfgId) {
    const auto table = TableRows::TryGet<Table_City>();
    if (!table) return nullptr;
    return table.FindFirst([itemCfgId](const City& row) { return Lists(row.spec_show(), itemCfgId); });
}

std::array<CityRows::ServiceButton, 6> CityRows::ServiceButtons(const City& city) {
    constexpr std::int32_t kFortress = 10;  // its button exists and never shows
    std::array<ServiceButton, 6> buttons{};
    // The array order is the panel order, not ascending ids: 7 comes after the fortress.
    const std::int32_t ids[6] = {4, 6, 8, kFortress, 7, 11};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i].functionId = ids[i];
        buttons[i].shown = ids[i] != kFortress && Lists(city.building_type(), ids[i]);
    }
    return buttons;
}

std::int32_t CityRows::PaidRefreshPrice(float soldierParam, float basePrice, std::int32_t refreshNum,
                                        bool freeRefreshUsedToday) {
    if (!freeRefreshUsedToday) return 0;
    // The base price loses its fraction before multiplying: parameter 1.5, base 100.9 and
    // refreshNum 2 give 1.5 × 100 × 3 = 450.
    const auto base = static_cast<float>(platform::Numeric::TruncateToInt32(basePrice));
    // refreshNum + 1 without overflow, as a single-precision factor.
    const auto times = static_cast<float>(static_cast<std::int64_t>(refreshNum) + 1);
    return platform::Numeric::TruncateToInt32(soldierParam * base * times);
}

}  // namespace app
