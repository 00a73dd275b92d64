/*
 * Picks a plant's model text by growth stage, with the empty text standing for every failure.
 */
#include "app/tables/PlantInstance.h"

#include "app/tables/TableRows.h"
#include "tables/city/Plant.pb.h"

namespace app {

PlantInstance& PlantInstance::Instance() {
    static PlantInstance instance;  // holds no state
    return instance;
}

std::string PlantInstance::GetPanelModelStr(std::int32_t plantId, std::int32_t stage) const {
    // Checked before the lookup, so a bad stage never searches the table.
    if (stage < 1 || stage > 3) return std::string();
    const auto* plant = TableRows::Find<ExcelToProtobuf::Table_Plant>(plantId);
    if (plant == nullptr) return std::string();
    switch (stage) {
        case 1: return plant->asset_stage1();
        case 2: return plant->asset_stage2();
        // Only stage 3 gets here, as the range was checked above.
        default: return plant->asset_stage3();
    }
}

}  // namespace app
