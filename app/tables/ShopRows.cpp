/*
 * Looks up shop rows and computes remaining stock without signed overflow.
 */
#include "app/tables/ShopRows.h"

#include <limits>

#include "app/tables/TableRows.h"

namespace app {

const ExcelToProtobuf::Shop* ShopRows::Find(std::int32_t shopId) {
    return TableRows::Find<ExcelToProtobuf::Table_Shop>(shopId);
}

std::int64_t ShopRows::Remaining(const ExcelToProtobuf::Shop& goods, std::int64_t buyCount) {
    std::int64_t remaining = 0;
    if (__builtin_sub_overflow(static_cast<std::int64_t>(goods.num()), buyCount, &remaining)) {
        // Only a negative buyCount can overflow upwards: Num 5 minus the lowest int64 gives the
        // highest, which counts as in stock.
        return buyCount < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return remaining;
}

}  // namespace app
