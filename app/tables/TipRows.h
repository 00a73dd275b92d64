#pragma once

#include <cstdint>

#include "tables/system/Tips.pb.h"

namespace app {

// The Table_Tips lookup made to show a tip (result codes and the server's tips notice): tolerant and
// silent to the player everywhere. A code without a row shows no tip and writes one log line.
class TipRows {
public:
    static const ExcelToProtobuf::Tips* FindForTip(std::int32_t code);
};

}  // namespace app
