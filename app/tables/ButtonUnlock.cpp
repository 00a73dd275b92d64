/*
 * Decides from a button row's unlock type which single progress value is compared with its
 * parameter.
 */
#include "app/tables/ButtonUnlock.h"

namespace app {

bool ButtonUnlock::IsUnlocked(const ExcelToProtobuf::Guide_button_path& button, const Progress& progress) {
    switch (button.unlock_type()) {
        case 1: return progress.arenaOrder >= button.unlock_param();
        case 2: return progress.playerLevel >= button.unlock_param();
        // An unset callback counts as unclaimed; calling it empty would throw.
        case 3: return progress.rewardClaimed && progress.rewardClaimed(button.unlock_param());
        default: return false;
    }
}

}  // namespace app
