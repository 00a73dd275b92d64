#pragma once

#include <cstdint>
#include <string>

namespace features {

// Planting rules: growth times as speed-up steps and their cost, and the model of a plant's growth
// stage. Holds nothing else. Main thread only.
class PlantInstance {
public:
    static PlantInstance& Instance();

    std::int32_t ChoosePlantSeed = 0;

    // Asset_stage1..3 of the seed's Plant row for level 1..3; empty for any other level. A seed
    // without a row throws KeyNotFoundException.
    std::string GetPanelModelStr(std::int32_t seedId, std::int32_t level) const;
    // floor(seconds / 60 + 1); NaN and values beyond int32 give INT32_MIN, as every checked
    // float-to-int conversion does.
    static std::int32_t SecondToSpeed(float seconds);
    // ceil(SecondToSpeed(seconds) * Const row 71 Float_value), converted likewise; a
    // missing Const row counts as 0 (logged).
    static std::int32_t SecondToCost(std::int32_t seconds);
};

}  // namespace features
