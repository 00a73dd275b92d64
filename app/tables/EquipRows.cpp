/*
 * Reads equipment positions and attribute lines from their tables. Position lookups go through
 * FindPosition, which normalises the number first, so callers may pass the short or the long form.
 */
#include "app/tables/EquipRows.h"

#include "app/tables/TableRows.h"
#include "platform/runtime/Numeric.h"
#include "tables/item/Equip_attacher.pb.h"

namespace app {

using ExcelToProtobuf::Equip_position;

// 0 becomes 20 and 10 becomes 30, while 11 stays 11. Normalising twice is harmless from 0 upward
// but not below: -15 gives 5, then 25.
std::int32_t EquipRows::NormalisePosition(std::int32_t position) {
    // Far below zero nothing matches; keep the sum inside int32.
    return position < 11 && position > -1000 ? position + 20 : position;
}

const Equip_position* EquipRows::FindPosition(std::int32_t position) {
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Equip_position>();
    if (!table) return nullptr;
    const std::int32_t wanted = NormalisePosition(position);
    return table.FindFirst([wanted](const Equip_position& row) { return row.item_function() == wanted; });
}

std::string EquipRows::PositionIcon(std::int32_t position) {
    const Equip_position* row = FindPosition(position);
    return row == nullptr ? std::string() : row->icon();
}

std::string EquipRows::PositionNameKey(std::int32_t position) {
    const Equip_position* row = FindPosition(position);
    return row == nullptr ? std::string() : row->name();
}

std::optional<EquipRows::AttributeLine> EquipRows::Attribute(std::int32_t attacherId, float value) {
    const auto* row = TableRows::Find<ExcelToProtobuf::Table_Equip_attacher>(attacherId);
    if (row == nullptr) return std::nullopt;
    // The name is copied out of the row; a value of 12.9 shows as 12.
    return AttributeLine{row->name(), platform::Numeric::TruncateToInt32(value)};
}

}  // namespace app
