#include "features/tasks/ui/TasksUiHooks.h"

#include "platform/runtime/DroppedOnReset.h"

namespace features::tasks {

TasksUiHooks::TasksUiHooks()
    : sendGoto([](std::int32_t) {}),
      clearGotoTarget([] {}),
      arenaReturn([] {}),
      arenaStart([] {}),
      joystickPosition([] { return std::optional<engine::Vector3>(); }) {}

TasksUiHooks& TasksUiHooks::Current() {
    return platform::DroppedOnReset<TasksUiHooks>::Instance("features.tasks.TasksUiHooks");
}

}  // namespace features::tasks
