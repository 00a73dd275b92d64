#pragma once

#include <cstdint>
#include <string>

namespace app {

// The plant store: what the plots read of Table_Plant. Created on first use.
class PlantInstance {
public:
    static PlantInstance& Instance();

    PlantInstance(const PlantInstance&) = delete;
    PlantInstance& operator=(const PlantInstance&) = delete;

    // The model of the plant's growth stage 1, 2 or 3; the empty text for any other stage, and for a
    // plant without a row (logged once per id).
    std::string GetPanelModelStr(std::int32_t plantId, std::int32_t stage) const;

private:
    PlantInstance() = default;
};

}  // namespace app
