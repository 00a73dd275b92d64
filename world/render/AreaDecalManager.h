#pragma once

#include <cstdint>
#include <map>

namespace world {

struct AreaDecal {};

// The area decals by id; nothing fills it yet. Made on first use; reset with the process state.
class AreaDecalManager {
public:
    static AreaDecalManager& Instance();
    std::map<std::int32_t, AreaDecal> areaDecalDic;
};

}  // namespace world
