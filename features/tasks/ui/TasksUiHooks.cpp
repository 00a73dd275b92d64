/*
 * Fills each hook with a callable default, so a caller can invoke an entry without testing it for
 * empty; another part takes a hook over by assigning to it on the instance that Current returns.
 */
#include "features/tasks/ui/TasksUiHooks.h"

#include "features/tasks/GotoInstance.h"

#include "platform/engine/Random.h"
#include "platform/runtime/DroppedOnReset.h"

namespace features::tasks {

TasksUiHooks::TasksUiHooks()
    : sendGoto([](std::int32_t taskId) { GotoInstance::Instance().SendGoto(taskId); }),
      clearGotoTarget([] {
          auto& go = GotoInstance::Instance();
          go.TargetSpriteId_Show = 0;
          go.GotoTaskId = 0;
      }),
      arenaReturn([] {}),
      arenaStart([] {}),
      joystickPosition([] { return std::optional<engine::Vector3>(); }),
      dialogueRoll([] { return engine::Random::Range(0, 10000); }) {}

// Callers share this one instance.
TasksUiHooks& TasksUiHooks::Current() {
    return platform::DroppedOnReset<TasksUiHooks>::Instance("features.tasks.TasksUiHooks");
}

}  // namespace features::tasks
