#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Object.h"

namespace app {

// The argument of GetServerEntance (31002): the resolved addresses of the entrance's gate host
// (none is published as a null reference).
class EntranceAddresses : public platform::Object {
public:
    std::vector<std::string> addresses;
};

}  // namespace app
