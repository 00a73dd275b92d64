#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/item/Equip_position.pb.h"

namespace app {

// Equipment positions and attached properties, as the item cells, the forge and the detail panel
// read them from Table_Equip_position and Table_Equip_attacher.
class EquipRows {
public:
    // A position below 11 is the short form of position + 20 (5 is 25); others stay as they are.
    static std::int32_t NormalisePosition(std::int32_t position);
    // The first Table_Equip_position row in stored order whose Item_function is the (normalised)
    // position; null when none carries it.
    static const ExcelToProtobuf::Equip_position* FindPosition(std::int32_t position);
    // Icon sprite name and name key of the position; empty when no row carries it.
    static std::string PositionIcon(std::int32_t position);
    static std::string PositionNameKey(std::int32_t position);

    // One attribute line of the detail panel: the attacher's name key and the value's whole part;
    // none when the attacher has no row (logged once per id).
    struct AttributeLine {
        std::string nameKey;
        std::int32_t value = 0;
    };
    static std::optional<AttributeLine> Attribute(std::int32_t attacherId, float value);
};

}  // namespace app
