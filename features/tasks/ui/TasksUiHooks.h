#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/Vector3.h"

namespace features::tasks {

// What the task screens reach of parts above them or not built yet: the goto store, the arena
// lobby and the world HUD. The goto entries go to the goto store by default; the others are filled
// by their parts at start-up and until then do nothing and find nothing. Main thread only; a process reset restores the defaults.
struct TasksUiHooks {
    // GotoInstance.SendGoto: lead the troop to a chapter task.
    std::function<void(std::int32_t taskId)> sendGoto;
    // GotoInstance.TargetSpriteId_Show = 0 and GotoTaskId = 0: the locator hides.
    std::function<void()> clearGotoTarget;
    // The open arena lobby's return button, and the start button of its game page.
    std::function<void()> arenaReturn;
    std::function<void()> arenaStart;
    // The world position of the world HUD's joystick; none while there is no HUD.
    std::function<std::optional<engine::Vector3>()> joystickPosition;
    // The dialogue's chance roll: a uniform integer from 0 to 9999 (the engine's random source).
    std::function<std::int32_t()> dialogueRoll;

    TasksUiHooks();

    static TasksUiHooks& Current();
};

}  // namespace features::tasks
