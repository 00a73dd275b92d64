#pragma once

#include <cstdint>
#include <functional>

#include "tables/task/Guide_button_path.pb.h"

namespace app {

// The unlock rule of a HUD feature button, from its Guide_button_path row.
class ButtonUnlock {
public:
    // What the rules compare with.
    struct Progress {
        std::int32_t arenaOrder = 0;   // Order of the current arena row
        std::int32_t playerLevel = 0;  // the player's level
        // Whether the chapter task's reward has been claimed (finished and waiting is not claimed).
        std::function<bool(std::int32_t chapterTaskId)> rewardClaimed;
    };

    // Unlock_type 1: arena order at least Unlock_param; 2: player level at least Unlock_param; 3: the
    // reward of chapter task Unlock_param claimed; any other type keeps the button locked.
    static bool IsUnlocked(const ExcelToProtobuf::Guide_button_path& button, const Progress& progress);
};

}  // namespace app
