#pragma once

#include <cstdint>

#include "tables/item/Shop.pb.h"

namespace app {

// The market's readings of a Table_Shop goods row.
class ShopRows {
public:
    static constexpr std::int32_t kSpecialType = 3;

    // The goods row of a stock entry the server names; null without one (logged once per id).
    static const ExcelToProtobuf::Shop* Find(std::int32_t shopId);
    // How many are still for sale: Num − buyCount, as a 64-bit whole number (saturated, never wrapping).
    static std::int64_t Remaining(const ExcelToProtobuf::Shop& goods, std::int64_t buyCount);
    static bool IsSoldOut(const ExcelToProtobuf::Shop& goods, std::int64_t buyCount) {
        return Remaining(goods, buyCount) < 1;
    }
    static bool IsSpecial(const ExcelToProtobuf::Shop& goods) { return goods.type() == kSpecialType; }
};

}  // namespace app
