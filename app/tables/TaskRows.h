#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tables/task/Task.pb.h"

namespace app {

// Lookups on the city task orders (Table_Task) and the task types (Table_Task_type).
class TaskRows {
public:
    // The first and last Assist_panel values that start a button-guide chain.
    static constexpr std::int32_t kFirstGuidePanel = 6;
    static constexpr std::int32_t kLastGuidePanel = 11;

    // The localisation key of the format of requirement line `index`; none when Require_desc has no
    // such entry (the data should hold one per Require entry).
    static std::optional<std::string> RequireDescAt(const ExcelToProtobuf::Task& task, int index);
    // Which of the six button-guide chains the task type starts (0 for panel 6 ... 5 for panel 11);
    // none for any other panel, or a type without a row (logged once).
    static std::optional<int> GuideChainOfType(std::int32_t taskTypeId);
};

}  // namespace app
