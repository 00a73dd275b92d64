#pragma once

#include <cstdint>

namespace app {

// The kind of a connection; the manager keeps at most one of each.
enum class NetworkType : std::int32_t {
    GameServer = 0,
};

}  // namespace app
