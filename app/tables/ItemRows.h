#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tables/item/Item.pb.h"
#include "tables/item/Item_type.pb.h"

namespace app {

// What the item, bag and market readers work out from Table_Item and Table_Item_type.
class ItemRows {
public:
    static constexpr std::int32_t kEnergyPotion = 41;
    static constexpr std::int32_t kHeroExpBook = 42;
    static constexpr std::int32_t kHeroSoul = 51;

    // The item's row; null for an id without one (logged once per id).
    static const ExcelToProtobuf::Item* Find(std::int32_t itemCfgId);
    // The fill-in of {0} in the item's name: the hero's name (through `heroName`, given the hero
    // config id) for a hero soul, the whole part of Func_value1 in decimal for an energy potion; none
    // for other items.
    static std::optional<std::string> NameArgument(const ExcelToProtobuf::Item& item,
                                                   const std::function<std::string(std::int32_t)>& heroName);
    // The diamonds that `missing` units cost: Dimond × missing in single precision, truncated; none
    // when the item cannot be bought with diamonds (Dimond 0 or below), which shows only the
    // not-enough tip.
    static std::optional<std::int64_t> DiamondCost(const ExcelToProtobuf::Item& item, std::int64_t missing);
    // The market's sell price: Price × the sell discount, truncated.
    static std::int64_t SellPrice(const ExcelToProtobuf::Item& item, float discount);
    // The whole part of Func_value1: the experience one hero book gives, a hero soul's hero id.
    static std::int32_t FunctionValue(const ExcelToProtobuf::Item& item);
    // The ids of every item of the function, in stored order (energy potions, experience books).
    static std::vector<std::int32_t> WithFunction(std::int32_t function);

    // The bag's tabs: the types with Tab_show, by ascending Tab_order (equal orders keep stored order).
    static std::vector<const ExcelToProtobuf::Item_type*> Tabs();
    // The tab that opens first: the first type in stored order whose Tab_order is 1; null when none.
    static const ExcelToProtobuf::Item_type* OpeningTab();
};

}  // namespace app
