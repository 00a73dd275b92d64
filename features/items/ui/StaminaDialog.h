#pragma once

namespace features::itemsui {

// Opens the stamina dialog "UIAddPhysical" by name and shows it with the int32 0 once it is ready.
void OpenStaminaDialog();

}  // namespace features::itemsui
