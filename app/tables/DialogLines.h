#pragma once

#include <cstdint>

#include "tables/task/Dialog.pb.h"

namespace app {

// Lines of a dialogue group: the Table_Dialog rows of one Group, played from Order 1 upward.
class DialogLines {
public:
    // The line of the group with that Order: the first such row in stored order; none for an Order
    // below 1, which is never shown.
    static const ExcelToProtobuf::Dialog* Find(std::int32_t group, std::int32_t order);
    // Whether the group has an opening line (Order 1).
    static bool HasOpening(std::int32_t group) { return Find(group, 1) != nullptr; }
};

}  // namespace app
