/*
 * Converts growth times to speed-up steps and a price, and picks a plant's model for its stage.
 * Both conversions go through Steps, so count and price follow the same rounding.
 */
#include "features/city/PlantInstance.h"

#include <cmath>
#include <memory>

#include "app/tables/TableManager.h"
#include "app/tables/TableRows.h"
#include "platform/runtime/DroppedOnReset.h"
#include "platform/runtime/Numeric.h"
#include "tables/city/Plant.pb.h"
#include "tables/system/Const.pb.h"

namespace features {
namespace {

constexpr std::int32_t kSpeedUpCostConst = 71;

// Whole minutes plus one, so a step is due even at zero: 0 s and 59 s give 1, 60 s gives 2, 125 s
// gives 3.
double Steps(double seconds) { return std::floor(seconds / 60.0 + 1.0); }

}  // namespace

PlantInstance& PlantInstance::Instance() { return platform::DroppedOnReset<PlantInstance>::Instance("features.PlantInstance"); }

std::string PlantInstance::GetPanelModelStr(std::int32_t seedId, std::int32_t level) const {
    const auto table = app::TableManager::Instance().GetTable<ExcelToProtobuf::Table_Plant>();
    // Fetched before the level is looked at, so an unknown seed throws even for a level outside
    // 1..3.
    const auto& row = table.Get(seedId);
    switch (level) {
        case 1: return row.asset_stage1();
        case 2: return row.asset_stage2();
        case 3: return row.asset_stage3();
        default: return {};
    }
}

std::int32_t PlantInstance::SecondToSpeed(float seconds) { return platform::Numeric::TruncateToInt32(Steps(seconds)); }

std::int32_t PlantInstance::SecondToCost(std::int32_t seconds) {
    const auto* row = app::TableRows::Find<ExcelToProtobuf::Table_Const>(kSpeedUpCostConst);
    const double price = row == nullptr ? 0.0 : static_cast<double>(row->float_value());
    // Rounded up after the multiplication: 125 s at a price of 0.5 is 3 steps, 1.5, so 2.
    return platform::Numeric::TruncateToInt32(std::ceil(Steps(seconds) * price));
}

}  // namespace features
