/*
 * Formats the properties of an equipment piece as text, taking the name and number format of each
 * from the Property table. An empty property map gives an empty string.
 */
#include "features/items/ui/PropertyLines.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "protocol/public_structs.pb.h"
#include "tables/combat/Property.pb.h"

namespace features::itemsui {
namespace {

// A float truncated toward zero, held within int32 (NaN reads as 0).
std::int32_t Trunc32(float v) {
    if (std::isnan(v)) return 0;
    // INT32_MAX has no exact float; the nearest is 2147483648, so the test starts there, ahead of
    // a cast that would be undefined.
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

std::string PropertyLines(const msg::structs::EquipInfo& equip) {
    const std::map<std::int32_t, float> props(equip.props().begin(), equip.props().end());
    std::string out;
    auto& tables = app::TableManager::Instance();
    for (const auto& [id, value] : props) {
        const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Property>(id);
        if (row == nullptr) continue;
        const float hundred = value * 100.0f;  // single precision: 0.29 gives 29, not 28
        // A value of 0.125 becomes "12%", while a flat 35.9 becomes "35".
        const std::string amount = row->show_type() == 1 ? std::to_string(Trunc32(value)) : std::to_string(Trunc32(hundred)) + "%";
        out += tables.GetLocalString(row->desc()) + " +" + amount + "\n";
    }
    return out;
}

}  // namespace features::itemsui
