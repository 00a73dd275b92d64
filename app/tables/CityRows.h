#pragma once

#include <array>
#include <cstdint>

#include "tables/city/City.pb.h"

namespace app {

// The lookups that the world cities' readers make on Table_City and Table_City_function, in the
// table's stored order.
class CityRows {
public:
    // One of the six service buttons of the HUD's city panel: its Table_City_function row and whether
    // the city shows it.
    struct ServiceButton {
        std::int32_t functionId = 0;
        bool shown = false;
    };
    static constexpr std::int32_t kCapitalType = 5;

    // The row of a city the server names; null when the table lacks it (logged once per id).
    static const ExcelToProtobuf::City* Find(std::int32_t cityCfgId);
    // The kingdom's capital: the first row of Type 5 with that Kingdom; null when there is none
    // (logged once per kingdom).
    static const ExcelToProtobuf::City* CapitalOf(std::int32_t kingdomId);
    // The city the item is known for: the first row whose Spec_show lists it; null when none does.
    static const ExcelToProtobuf::City* CityOfItem(std::int32_t itemCfgId);
    // The panel's buttons in their fixed order (services 4, 6, 8, 10, 7, 11); service 10 is never shown.
    static std::array<ServiceButton, 6> ServiceButtons(const ExcelToProtobuf::City& city);
    // The price of a paid refresh of the soldier list: Soldier_param × the whole part of the base price
    // × (refreshNum + 1), in single precision, truncated; 0 while the day's free refresh is unused.
    static std::int32_t PaidRefreshPrice(float soldierParam, float basePrice, std::int32_t refreshNum,
                                         bool freeRefreshUsedToday);
};

}  // namespace app
