/*
 * Finds one line of a dialogue by scanning for its group and order.
 */
#include "app/tables/DialogLines.h"

#include "app/tables/TableRows.h"

namespace app {

const ExcelToProtobuf::Dialog* DialogLines::Find(std::int32_t group, std::int32_t order) {
    // Checked before the scan, so a stored row with Order 0 is not returned.
    if (order < 1) return nullptr;
    const auto table = TableRows::TryGet<ExcelToProtobuf::Table_Dialog>();
    if (!table) return nullptr;
    return table.FindFirst(
        [group, order](const ExcelToProtobuf::Dialog& row) { return row.group() == group && row.order() == order; });
}

}  // namespace app
