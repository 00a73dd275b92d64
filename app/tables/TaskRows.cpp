/*
 * Reads optional values from task rows, turning a bad index, a missing type row or an unsuitable
 * panel into an empty result.
 */
#include "app/tables/TaskRows.h"

#include "app/tables/TableRows.h"
#include "tables/task/Task_type.pb.h"

namespace app {

std::optional<std::string> TaskRows::RequireDescAt(const ExcelToProtobuf::Task& task, int index) {
    if (index < 0 || index >= task.require_desc_size()) return std::nullopt;
    return task.require_desc(index);
}

std::optional<int> TaskRows::GuideChainOfType(std::int32_t taskTypeId) {
    const auto* type = TableRows::Find<ExcelToProtobuf::Table_Task_type>(taskTypeId);
    if (type == nullptr || type->assist_panel() < kFirstGuidePanel || type->assist_panel() > kLastGuidePanel) {
        return std::nullopt;
    }
    // The range check above keeps the result within 0 to 5; panel 8 gives 8 - 6 = 2.
    return type->assist_panel() - kFirstGuidePanel;
}

}  // namespace app
