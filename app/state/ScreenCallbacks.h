#pragma once

#include <memory>

#include "app/ui/UIManager.h"

namespace app {

// Callbacks for UIManager::ShowUIAsync shared by the scene modules and the global state.
class ScreenCallbacks {
public:
    // Hands the int32 0 to the opened screen's OnShow (screens opened without data of their own).
    static UIManager::Callback ShowWithNoData();
};

}  // namespace app
