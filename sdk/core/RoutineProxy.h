#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/LifeToken.h"
#include "platform/engine/Wait.h"
#include "sdk/core/IYieldObject.h"

namespace sdk {

// What a task step yields: an engine wait (time, end of frame, a condition) or an object whose
// IsDone gates the next step.
using YieldItem = std::variant<engine::Wait, std::shared_ptr<IYieldObject>>;
// A task: each call runs one step and gives the wait item it yields, or none when the task ends.
using RoutineEnumerator = std::function<std::optional<YieldItem>()>;

// One task of the runner.
struct RoutineProxy {
    RoutineEnumerator Enumerator;
    bool IsRunning = true;
    std::string m_Name;
    engine::LifeToken m_Owner;
    bool m_IsFinished = false;
    std::optional<YieldItem> current;  // the wait item of the last step
};

}  // namespace sdk
