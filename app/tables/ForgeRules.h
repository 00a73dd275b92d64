#pragma once

#include <cstdint>
#include <optional>

#include "tables/item/Forge_goods.pb.h"

namespace app {

// The forge's readings of Table_Forge_queue, Table_Forge_goods and the equipment tables: the goods a
// slot makes, their cost and the power range of an order.
class ForgeRules {
public:
    struct PowerRange {
        std::int32_t lowPower = 0;
        std::int32_t highPower = 0;
        std::int32_t lowAttachers = 0;
        std::int32_t highAttachers = 0;
    };

    // The level an order names its goods by: the chosen level with its last digit dropped, 1 for
    // levels below 10 (7 gives 1, 35 gives 30, 100 gives 100).
    static std::int32_t LevelKey(std::int32_t chosenLevel);
    // The first goods row in stored order of that position (21 to 26) and level; null when none.
    static const ExcelToProtobuf::Forge_goods* GoodsAt(std::int32_t position, std::int32_t level);
    // The cost of forging the part (1 to 6) at the chosen level, as chosen: the Price of the goods'
    // item; 0 when no goods match.
    static std::int32_t Cost(std::int32_t part, std::int32_t chosenLevel);
    // The goods key an order names for a slot: the goods of the part's position (its
    // Table_Equip_position Item_function) at the level key; none leaves the slot out of the order.
    static std::optional<std::int32_t> OrderGoods(std::int32_t part, std::int32_t chosenLevel);
    // The preview of an order in the slot, in single precision: base = part Ratio × level Power_ratio;
    // each bound = base × quality Ratio × prefix Ratio, truncated; the attacher counts of the two
    // qualities. None when a row it needs is missing (logged once per id).
    static std::optional<PowerRange> Preview(std::int32_t slotId, std::int32_t chosenLevel, std::int32_t part);
};

}  // namespace app
